/*
 * Checks the list of findings a listing gets before it is rendered: what triggers each one, its
 * wording, its severity and its place in the list. Most tests start from a fixture project that
 * yields no findings, change one thing in the project or the store, and compare the titles run()
 * returns. Rules that need only numbers or image sizes are called directly with tables. The
 * missing-file test also runs the render's own check, so that both name the same files in the same
 * words. The last tests cover ComplianceResolver, which picks a project's compliance bodies and
 * the label they are shown under.
 */
#include "Services/Preflight/ComplianceResolver.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/Preflight/PreflightChecker.h"
#include "Services/Preflight/PreflightMedia.h"
#include "support/MediaFixtures.h"
#include "support/BrandedStoreFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

using Severity = PreflightFinding::Severity;

namespace {

// Keeps the order of the findings, so comparing titles also checks the order of the rules and that
// no extra finding slipped in.
QStringList titlesOf(const QList<PreflightFinding>& findings)
{
    QStringList titles;
    for (const PreflightFinding& finding : findings)
        titles.append(finding.title);
    return titles;
}

// Leaves name unset, so the label has only shortName to go by unless a test fills name in. The
// tests tell bodies apart by the id each one is created with.
ComplianceBody body(const QString& shortName, QList<MandatedDisclosure> disclosures = {}, bool unbranded = false)
{
    ComplianceBody made;
    made.shortName = shortName;
    made.disclosures = std::move(disclosures);
    made.requiresUnbranded = unbranded;
    return made;
}

MandatedDisclosure disclosure(const QString& title, const QString& text, DisclosureScope scope,
                              const QString& citation)
{
    MandatedDisclosure made;
    made.title = title;
    made.requiredText = text;
    made.appliesWhen = scope;
    made.sourceCitation = citation;
    return made;
}

// SetUp builds a listing without findings, so whatever a test sees comes from its own change. Some
// tests call SetUp again between cases, so it has to restore everything a case may alter.
class PreflightCheckerTest : public BrandedStoreFixture {
protected:
    void SetUp() override
    {
        // Must run first: it provides the store and the profiles, among them ana, whose id is used
        // below.
        BrandedStoreFixture::SetUp();
        project.photos = {ProjectPhoto::make(media(QStringLiteral("a.jpg")), MediaKind::still)};
        // An unset cut falls back to the project's photos, so tests can simply change photos. An
        // empty list is different: it is a cut that shows nothing.
        project.horizontalCut = project.verticalCut = project.ririvCut = std::nullopt;
        project.renderFormats = {RenderFormat::horizontal16x9};
        project.agentProfileID = ana.id;  // through her team, brokerage X
    }
    QList<PreflightFinding> run() const { return PreflightChecker::run(project, store); }
    // A file that is there: the render refuses a listing whose files are not.
    QString media(const QString& name) const { return root.writeFile(QStringLiteral("l/") + name, "media"); }
};

}  // namespace

TEST_F(PreflightCheckerTest, AnEmptyListingGetsMediaAddressAndBrandingInRuleOrder)
{
    // An address of blanks and line breaks counts as no address. The new project also replaces the
    // fixture's agent, which is why the branding finding appears.
    project = Project::make(QStringLiteral("Bare"), QStringLiteral(" \n "));
    // Makes sure the vertical film is really switched on, so the missing length finding below
    // means that an empty film earns none.
    ASSERT_TRUE(project.renderFormats.contains(RenderFormat::vertical9x16));
    const QList<PreflightFinding> findings = run();
    EXPECT_EQ(titlesOf(findings), (QStringList{"No photos or clips", "No address set", "No branding selected"}));
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0].severity, Severity::error);
    EXPECT_FALSE(findings[0].suggestion);
    EXPECT_EQ(findings[1].detail, QStringLiteral("The intro card will read \u201CJUST LISTED\u201D."));
    EXPECT_EQ(findings[1].suggestion, QStringLiteral("Set the address on the Property tab."));
    EXPECT_EQ(findings[1].fixTab, PreflightFinding::Tab::property);
    EXPECT_EQ(findings[2].severity, Severity::warning);
    EXPECT_NE(findings[0].id, findings[1].id);
    // Ids cannot be used to recognise a finding from an earlier run; only its content can.
    EXPECT_NE(run()[0].id, findings[0].id);  // a fresh id on every run
}

TEST_F(PreflightCheckerTest, ASoundListingHasNoFindings)
{
    EXPECT_EQ(titlesOf(run()), QStringList());
}

TEST_F(PreflightCheckerTest, BrandingRulesByWhatResolves)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList titles;
    };
    // Branding is judged by what the ids lead to in the store, not by whether they are set. An
    // agent id that leads nowhere counts as no branding at all, an agent without a brokerage
    // counts as branding with its brokerage missing, and a brokerage alone is enough.
    const QList<Case> cases = {
        {"agent without brokerage", [this] { project.agentProfileID = ben.id; }, {"No brokerage identified"}},
        {"blank brokerage name",
         [this] {
             x.brokerageName = QStringLiteral("   ");
             // x is the fixture's own copy, so the blank name reaches the rules only once it is
             // put back into the store.
             store.setBrokerageProfiles({x});
         },
         {"No brokerage identified"}},
        {"agent gone from the store",
         [this] { project.agentProfileID = QUuid::createUuid(); },
         {"No branding selected"}},
        {"brokerage alone",
         [this] {
             project.agentProfileID.reset();
             project.brokerageProfileID = x.id;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds project, store and profiles for each case. Without it the blank brokerage name
        // would carry over and spoil the last case, which needs x to have a name.
        SetUp();
        c.change();
        EXPECT_EQ(titlesOf(run()), c.titles);
    }
}

TEST_F(PreflightCheckerTest, DisclaimerRulesByBrokerageAndAIMotion)
{
    // The two items share the same engine and differ only in kind, so the video case shows that
    // the kind decides.
    ProjectPhoto ai = ProjectPhoto::make(media(QStringLiteral("ai.jpg")), MediaKind::still);
    ai.clipEngine = MotionEngine::aiCinematic;
    ProjectPhoto aiVideo = ProjectPhoto::make(media(QStringLiteral("ai.mp4")), MediaKind::video);
    aiVideo.clipEngine = MotionEngine::aiCinematic;
    const QString brokerageRule = QStringLiteral("Brokerage requires the AI disclaimer");
    const QString motionRule = QStringLiteral("AI motion on, disclaimer off");
    struct Case {
        const char* name;
        bool mandates, showDisclaimer;
        std::function<void(Project&)> change;
        QStringList titles;
    };
    // The titles pin two rules and their order: the brokerage's demand comes before the AI motion
    // warning, and switching the disclaimer on silences both. The first case meets both conditions
    // at once.
    const QList<Case> cases = {
        {"both, brokerage first", true, false, [&](Project& p) { p.photos = {ai}; }, {brokerageRule, motionRule}},
        {"disclaimer on silences both", true, true, [&](Project& p) { p.photos = {ai}; }, {}},
        {"an AI video is no AI motion", false, false, [&](Project& p) { p.photos = {aiVideo}; }, {}},
        {"a plain still counts under walkthrough", false, false, [](Project& p) { p.walkthroughMode = true; },
         {motionRule}},
        {"a studio still never counts",
         false, false,
         [](Project& p) {
             // The fixture's plain still would count as AI motion under walkthrough, as in the
             // case before. An engine chosen on the photo itself takes precedence over the mode.
             p.walkthroughMode = true;
             p.photos[0].clipEngine = MotionEngine::studioMotion;
         },
         {}},
        {"the vertical lane counts with its own walkthrough flag", false, false,
         [](Project& p) {
             p.renderFormats.append(RenderFormat::vertical9x16);
             // walkthroughMode stays untouched, so only the vertical film's own flag can have
             // raised the finding.
             p.verticalWalkthrough = true;
         },
         {motionRule}},
        {"a Ririv-paced vertical lane is never examined", false, false,
         [&](Project& p) {
             // An empty cut, unlike an unset one, keeps the AI still out of the horizontal film,
             // which therefore cannot raise the rule.
             p.horizontalCut = QList<QUuid>();
             p.photos = {ai};
             p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The order matters: SetUp resets x and project, so the flags are set after it, and x has
        // to be written back to the store before run() reads it.
        x.mandatesDisclaimer = c.mandates;
        store.setBrokerageProfiles({x});
        project.showDisclaimer = c.showDisclaimer;
        c.change(project);
        QStringList titles = titlesOf(run());
        // Length findings are not the subject here, so they are dropped before the comparison.
        titles.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("Vertical video")); });
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(PreflightCheckerTest, OneVoiceFindingForTracksWithoutScripts)
{
    project.horizontalVoiceover.trackPath = QString();
    project.verticalVoiceover.trackPath = QStringLiteral("/vo.m4a");
    // A script of blanks counts as no script.
    project.verticalVoiceover.script = QStringLiteral("  ");
    EXPECT_EQ(titlesOf(run()), QStringList{"Voice track without a script"});

    // Starts afresh, so the voiceover paths set above cannot raise the finding in the second half.
    SetUp();
    VOSection untracked;
    untracked.script.clear();
    VOSection tracked;
    tracked.trackPath = QStringLiteral("/s.m4a");
    tracked.script = QStringLiteral("Hello");
    // One section has no script but no track either, the other has both, so nothing is wrong.
    // Blanking the script of the tracked section then brings the finding, which shows that
    // sections are checked one by one.
    project.horizontalVoiceover.sections = {untracked, tracked};
    EXPECT_EQ(titlesOf(run()), QStringList());
    project.horizontalVoiceover.sections[1].script = QStringLiteral("\n");
    EXPECT_EQ(titlesOf(run()), QStringList{"Voice track without a script"});
}

TEST(PreflightVerticalLength, ThresholdsAreStrictOnTheUnroundedEstimate)
{
    struct Case {
        double seconds;
        std::optional<Severity> severity;
        QString title;
    };
    // Above 180 seconds is a warning, above 90 an info, and the limits themselves fall to the
    // milder side. The comparison uses the exact value and only the title is rounded: 180.4 and
    // 180.0 both read "3:00" yet differ in severity, and 90.2 is reported although it reads
    // "1:30".
    const QList<Case> cases = {
        {180.4, Severity::warning, "Vertical video is long (~3:00)"},
        {180.0, Severity::info, "Vertical video runs ~3:00"},
        {200.0, Severity::warning, "Vertical video is long (~3:20)"},
        {90.2, Severity::info, "Vertical video runs ~1:30"},
        {90.0, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::optional<PreflightFinding> finding = PreflightChecker::verticalLength(c.seconds);
        // Checks first that both agree on whether there is a finding, so the lines after the
        // continue can read both optionals.
        ASSERT_EQ(finding.has_value(), c.severity.has_value());
        if (!finding)
            continue;
        EXPECT_EQ(finding->severity, *c.severity);
        EXPECT_EQ(finding->title, c.title);
        EXPECT_EQ(finding->category, QStringLiteral("Length"));
    }
    EXPECT_EQ(PreflightChecker::verticalLength(200)->detail,
              QStringLiteral("Reels, TikTok, and Shorts cap around 3:00 and engagement drops well before that. This "
                             "vertical export is about 3:20."));
}

TEST_F(PreflightCheckerTest, ALongVerticalCutIsMeasuredByTheEstimator)
{
    project.renderFormats = {RenderFormat::vertical9x16};
    // Together with the fixture's photo this makes 81 stills in the vertical film, as its cut is
    // unset.
    for (int i = 0; i < 80; ++i)
        project.photos.append(ProjectPhoto::make(media(QStringLiteral("%1.jpg").arg(i)), MediaKind::still));
    const QStringList titles = titlesOf(run());
    // One finding and no more, but either wording is accepted: the exact length depends on the
    // estimator, which this test does not pin.
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles[0].startsWith(QStringLiteral("Vertical video "))) << titles[0].toStdString();
}

TEST_F(PreflightCheckerTest, DisclosuresFollowTheStoresOrderAndComeBeforeUnbrandedCuts)
{
    ComplianceBody a = body(QStringLiteral("AAR"), {disclosure("Fair housing", "Equal opportunity.", DisclosureScope::always, "")},
                            true);
    // Everything that can be blank is blank here, so this body shows the fallback for its label,
    // the disclosure title, the wording and the citation.
    ComplianceBody nameless = body(QString(), {disclosure("", " \n", DisclosureScope::always, "  ")});
    // The scope adds "(unbranded (mls) only)" to the title, which the always-scoped disclosures
    // above do not get. The spaces around the citation are there to be trimmed.
    ComplianceBody m = body(QStringLiteral("MLS-X"),
                            {disclosure("Courtesy", "Listing courtesy of X.", DisclosureScope::unbranded, "  Rule 7.1 ")},
                            true);
    // Stored but not picked for the project, so neither its disclosure nor its demand for an
    // unbranded cut may show up.
    ComplianceBody unselected = body(QStringLiteral("NOPE"), {disclosure("Never", "x", DisclosureScope::always, "")}, true);
    store.setComplianceBodies({a, nameless, m, unselected});
    // Picked in another order, one twice, one unknown.
    project.complianceBodyIDs = {m.id, a.id, nameless.id, m.id, QUuid::createUuid()};

    const QList<PreflightFinding> findings = run();
    // The store's order a, nameless, m wins over the picked order m, a, nameless. The body picked
    // twice is listed once and the unknown id is ignored. The disclosures of all bodies come
    // first, and only then the demands for an unbranded cut.
    EXPECT_EQ(titlesOf(findings), (QStringList{"AAR: Fair housing", "Untitled body: Required disclosure",
                                               "MLS-X: Courtesy (unbranded (mls) only)", "AAR requires an unbranded cut",
                                               "MLS-X requires an unbranded cut"}));
    ASSERT_EQ(findings.size(), 5);
    EXPECT_EQ(findings[0].detail, QStringLiteral("Equal opportunity."));
    EXPECT_EQ(findings[0].suggestion, QStringLiteral("Confirm this appears as required."));
    EXPECT_EQ(findings[1].detail, QStringLiteral("No wording entered yet for this disclosure \u2014 add it on the "
                                                 "compliance body in the Branding tab."));
    // A citation made of spaces is left out together with its dash, so the sentence ends as it
    // does for the body without a citation.
    EXPECT_EQ(findings[1].suggestion, QStringLiteral("Confirm this appears as required."));
    EXPECT_EQ(findings[2].suggestion, QStringLiteral("Confirm this appears as required \u2014 Rule 7.1."));
    EXPECT_EQ(findings[2].severity, Severity::info);
    EXPECT_EQ(findings[3].severity, Severity::warning);
    EXPECT_EQ(findings[3].category, QStringLiteral("MLS"));
}

TEST_F(PreflightCheckerTest, EveryFileTheRenderWouldRefuseIsNamedOnceAsTheRenderNamesIt)
{
    // All four files exist at first, and three are removed further down once the project is set
    // up. That leaves two missing files that films show and one that no film shows.
    const ProjectPhoto there = ProjectPhoto::make(media(QStringLiteral("there.jpg")), MediaKind::still);
    const ProjectPhoto gone = ProjectPhoto::make(media(QStringLiteral("IMG_0002.jpg")), MediaKind::still);
    const ProjectPhoto clip = ProjectPhoto::make(media(QStringLiteral("hall.mp4")), MediaKind::video);
    const ProjectPhoto unused = ProjectPhoto::make(media(QStringLiteral("unused.jpg")), MediaKind::still);
    project.photos = {there, gone, clip, unused};
    project.renderFormats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16};
    // Both films show the gone photo and the clip; neither shows the last photo.
    project.horizontalCut = QList<QUuid>{there.id, gone.id, clip.id};
    project.verticalCut = QList<QUuid>{clip.id, gone.id};
    for (const ProjectPhoto& item : {gone, clip, unused})
        ASSERT_TRUE(QFile::remove(item.path));

    const QList<PreflightFinding> findings = run();
    ASSERT_FALSE(findings.isEmpty());
    const PreflightFinding& missing = findings.first();
    EXPECT_EQ(missing.severity, Severity::error);
    // The photo and the clip are each in both cuts but count once. The unused photo is gone as
    // well and is not counted.
    EXPECT_EQ(missing.title, QStringLiteral("2 files of the film are missing"));
    EXPECT_EQ(missing.fixTab, PreflightFinding::Tab::inventory);

    // The render of each film refuses with the same words, naming what the review names.
    for (const RenderFormat format : project.renderFormats) {
        SCOPED_TRACE(enumStored(format).toStdString());
        // Only the file check is filled in and the other renderers stay empty, so the refusal has
        // to come before any of them would be needed.
        RenderPipeline::Renderers checksOnly;
        checksOnly.missingFiles = &RenderPipeline::missingFiles;
        // Relies on films() listing the horizontal film first and the vertical one second,
        // whatever the order in which the formats are handled here.
        const RenderPipeline::Result refused = RenderPipeline(checksOnly).render(
            PreflightMedia::films(project, store)[format == RenderFormat::horizontal16x9 ? 0 : 1].job, format, nullptr, {});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, RenderPipelineError::Kind::filesMissing);
        // Compared as sets because the vertical cut shows the clip before the photo, so the two
        // films may name the files in a different order.
        EXPECT_EQ(QSet<QString>(refused.error().files.cbegin(), refused.error().files.cend()),
                  (QSet<QString>{QStringLiteral("IMG_0002.jpg"), QStringLiteral("hall.mp4")}));
    }
    // Comparing with the render error's own description ties the two texts together: a change of
    // wording on one side alone fails here. The order is that of the horizontal cut.
    EXPECT_EQ(missing.detail,
              RenderPipelineError::filesMissing({QStringLiteral("IMG_0002.jpg"), QStringLiteral("hall.mp4")}).description());

    // A film that plays stills only never opens the clip, so a Ririv-paced reel alone does not need it.
    project.renderFormats = {RenderFormat::vertical9x16};
    project.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    // Taken as a copy, since run() returns a temporary list that is gone after this line; a
    // reference into it would dangle. The title switches to the singular now that a single file is
    // left.
    const PreflightFinding stillsOnly = run().first();
    EXPECT_EQ(stillsOnly.title, QStringLiteral("A file of the film is missing"));
    EXPECT_TRUE(stillsOnly.detail.startsWith(QStringLiteral("IMG_0002.jpg is missing"))) << stillsOnly.detail.toStdString();
    EXPECT_EQ(stillsOnly.suggestion, QStringLiteral("Find it on the Inventory tab, where its tile is marked missing."));

    QFile::copy(there.path, gone.path);
    // The clip's path receives the bytes of a photo, which is enough because the rule asks only
    // whether the file exists. QFile::copy does not overwrite; it works here because both targets
    // were removed above.
    QFile::copy(there.path, clip.path);
    EXPECT_EQ(titlesOf(run()), QStringList()) << "nothing is said of a file no film shows";
}

TEST_F(PreflightCheckerTest, ABlankAddressSaysWhatTheIntroCardReadsInstead)
{
    project.address = QStringLiteral("  ");
    struct Case {
        const char* name;
        std::function<void(Project&)> change;
        QString detail;
    };
    // Only the eyebrow is put in capitals: "Coming soon" becomes "COMING SOON" while the tagline
    // keeps its case. Parts that are set are joined with a middle dot, and with the eyebrow
    // cleared too the sentence changes to say that no text is shown.
    const QList<Case> cases = {
        {"the eyebrow alone", [](Project&) {}, QStringLiteral("The intro card will read \u201CJUST LISTED\u201D.")},
        {"its own eyebrow, tagline and price",
         [](Project& p) {
             p.headlineLabel = QStringLiteral("Coming soon");
             p.tagline = QStringLiteral("Lakefront calm");
             p.price = QStringLiteral("$1,200,000");
         },
         QStringLiteral("The intro card will read \u201CCOMING SOON \u00B7 Lakefront calm \u00B7 $1,200,000\u201D.")},
        {"nothing at all", [](Project& p) { p.headlineLabel.clear(); }, QStringLiteral("The intro card will show no text.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so no case sees another's headline or price and SetUp
        // need not run again.
        Project listing = project;
        c.change(listing);
        const QList<PreflightFinding> findings = PreflightChecker::run(listing, store);
        // Looks the finding up by title because its position is not the point here. The check
        // below has to come before the iterator is used.
        const auto address = std::ranges::find(findings, QStringLiteral("No address set"), &PreflightFinding::title);
        ASSERT_NE(address, findings.end());
        EXPECT_EQ(address->detail, c.detail);
    }
}

TEST(PreflightSmallStills, APhotoEnlargedMoreThanTwiceToFillItsFrameIsNamedOnceWhereItIsWorst)
{
    using PreflightMedia::Still;
    const QSize wide(1920, 1080);
    const QSize tall(1080, 1920);
    const QHash<QString, QSizeF> sizes{{"/p/tiny.jpg", {320, 240}},   {"/p/even.jpg", {960, 540}},
                                       {"/p/hd.jpg", {1280, 720}},    {"/p/big.jpg", {4032, 3024}},
                                       {"/p/flat.jpg", {0, 0}}};
    // Stands in for reading image files, so the paths need not exist. It answers nothing for an
    // unknown path, like a file that cannot be read, while flat.jpg has a size of zero, which must
    // not lead to a division by zero.
    const PreflightMedia::Measure measure = [&](const QString& path) -> std::optional<QSizeF> {
        if (!sizes.contains(path))
            return std::nullopt;
        return sizes.value(path);
    };
    struct Case {
        const char* name;
        QList<Still> stills;
        QString title;  // empty: no finding
        QString detail;
    };
    // To fill the frame a photo is enlarged by the larger of the two side ratios. For tiny.jpg in
    // the wide frame that is 1920/320 = 6 against 1080/240 = 4.5, and in the tall one 1920/240 =
    // 8. For hd.jpg it is 1.5 in the wide frame and 1920/720, about 2.7, in the tall one, so only
    // the tall film is named.
    const QList<Case> cases = {
        {"a photo a sixth of the frame",
         {{"/p/tiny.jpg", RenderFormat::horizontal16x9, wide}},
         "tiny.jpg is too small for the film",
         QStringLiteral("It is 320\u00D7240 pixels and fills the 1920\u00D71080 frame of the 16:9 film, 6 times its size: "
                        "it will look soft.")},
        {"exactly twice is still fine", {{"/p/even.jpg", RenderFormat::horizontal16x9, wide}}, "", ""},
        {"fine in the wide film, soft in the tall one",
         {{"/p/hd.jpg", RenderFormat::horizontal16x9, wide}, {"/p/hd.jpg", RenderFormat::vertical9x16, tall}},
         "hd.jpg is too small for the film",
         QStringLiteral("It is 1280\u00D7720 pixels and fills the 1080\u00D71920 frame of the 9:16 film, 2.7 times its "
                        "size: it will look soft.")},
        {"several, each once",
         {{"/p/tiny.jpg", RenderFormat::horizontal16x9, wide}, {"/p/big.jpg", RenderFormat::horizontal16x9, wide},
          {"/p/hd.jpg", RenderFormat::vertical9x16, tall}, {"/p/tiny.jpg", RenderFormat::vertical9x16, tall}},
         "2 photos are too small for the film",
         QStringLiteral("Each fills its film's frame at more than twice its size and will look soft: tiny.jpg "
                        "(320\u00D7240, 8 times in the 9:16 film), hd.jpg (1280\u00D7720, 2.7 times in the 9:16 film).")},
        {"unreadable or sizeless files say nothing",
         {{"/p/unknown.jpg", RenderFormat::horizontal16x9, wide}, {"/p/flat.jpg", RenderFormat::horizontal16x9, wide}},
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PreflightFinding> found = PreflightMedia::smallStills(c.stills, measure);
        // An empty title in the table means that no finding is expected, and the case ends after
        // this check.
        ASSERT_EQ(found.has_value(), !c.title.isEmpty());
        if (!found)
            continue;
        EXPECT_EQ(found->title, c.title);
        EXPECT_EQ(found->detail, c.detail);
        EXPECT_EQ(found->severity, Severity::warning);
        EXPECT_EQ(found->fixTab, PreflightFinding::Tab::inventory);
    }
}

TEST_F(PreflightCheckerTest, TheFilmsStillsAreMeasuredFromTheirOwnFiles)
{
    // A real JPEG is needed here, because the size is read from the file and not supplied by the
    // test.
    const ProjectPhoto small =
        ProjectPhoto::make(MediaFixtures::writeJpeg(root.filePath(QStringLiteral("l/small.jpg")), {320, 240}), MediaKind::still);
    const ProjectPhoto clip = ProjectPhoto::make(media(QStringLiteral("hall.mp4")), MediaKind::video);
    // The last photo's file is never written, so it has to drop out of the stills and not be
    // measured.
    project.photos = {small, clip, ProjectPhoto::make(root.filePath(QStringLiteral("l/gone.jpg")), MediaKind::still)};
    const QList<PreflightMedia::Still> stills = PreflightMedia::stills(PreflightMedia::films(project, store));
    // The clip is no still, and a file that is gone is the missing-file rule's.
    ASSERT_EQ(stills, (QList<PreflightMedia::Still>{{small.path, RenderFormat::horizontal16x9, QSize(1920, 1080)}}));
    // Called without a measure function, so the sizes come from the files themselves. At 320 by
    // 240 the photo would be enlarged six times to fill the wide frame.
    const std::optional<PreflightFinding> found = PreflightMedia::smallStills(stills);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, QStringLiteral("small.jpg is too small for the film"));
}

TEST(ComplianceResolverTest, KeepsTheGivenListsOrderAndDuplicates)
{
    ComplianceBody a = body(QStringLiteral("A"));
    ComplianceBody b = body(QStringLiteral("B"), {}, true);
    Project project = Project::make(QStringLiteral("L"), QString());
    // The project names b first and twice, the given list has a twice. The result is a, b, a: the
    // project's ids only decide who belongs, while order and repeats come from the given list.
    project.complianceBodyIDs = {b.id, a.id, b.id};
    const QList<ComplianceBody> given = {a, b, a};
    const QList<ComplianceBody> applicable = ComplianceResolver::applicable(project, given);
    ASSERT_EQ(applicable.size(), 3);
    EXPECT_EQ(applicable[0].id, a.id);
    EXPECT_EQ(applicable[1].id, b.id);
    EXPECT_EQ(applicable[2].id, a.id);
    // Only b demands an unbranded cut, and it appears once in the given list even though the
    // project picked it twice.
    EXPECT_EQ(ComplianceResolver::unbrandedRequirers(project, given).size(), 1);
    project.complianceBodyIDs.clear();
    EXPECT_TRUE(ComplianceResolver::applicable(project, given).isEmpty());
}

TEST(ComplianceResolverTest, ABlankShortNameGivesWayToTheDisplayName)
{
    // A short name with any visible character is used exactly as typed, so " AAR " keeps its
    // spaces, whereas the display name is trimmed. Blanks, tabs and line breaks alone count as
    // empty, and if both names are empty the label reads "Untitled body".
    const struct {
        const char* shortName;
        const char* name;
        const char* label;
    } cases[] = {
        {"AAR", "Austin Board", "AAR"},
        {" AAR ", "", " AAR "},
        {"", "  Austin Board ", "Austin Board"},
        {"  ", "  ", "Untitled body"},
        {" \n\t", "", "Untitled body"},
        {"\n", "Austin Board", "Austin Board"},
    };
    for (const auto& c : cases) {
        ComplianceBody made = body(QString::fromUtf8(c.shortName));
        made.name = QString::fromUtf8(c.name);
        EXPECT_EQ(ComplianceResolver::label(made), QString::fromUtf8(c.label)) << c.shortName << "|" << c.name;
    }
}
