#include "Services/Preflight/ComplianceResolver.h"
#include "Services/Preflight/PreflightChecker.h"
#include "support/BrandedStoreFixture.h"

#include <gtest/gtest.h>

#include <QSet>

using Severity = PreflightFinding::Severity;

namespace {

QStringList titlesOf(const QList<PreflightFinding>& findings)
{
    QStringList titles;
    for (const PreflightFinding& finding : findings)
        titles.append(finding.title);
    return titles;
}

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

class PreflightCheckerTest : public BrandedStoreFixture {
protected:
    void SetUp() override
    {
        BrandedStoreFixture::SetUp();
        project.photos = {ProjectPhoto::make(QStringLiteral("/l/a.jpg"), MediaKind::still)};
        project.horizontalCut = project.verticalCut = project.ririvCut = std::nullopt;
        project.renderFormats = {RenderFormat::horizontal16x9};
        project.agentProfileID = ana.id;  // through her team, brokerage X
    }
    QList<PreflightFinding> run() const { return PreflightChecker::run(project, store); }
};

}  // namespace

TEST_F(PreflightCheckerTest, AnEmptyListingGetsMediaAddressAndBrandingInRuleOrder)
{
    project = Project::make(QStringLiteral("Bare"), QStringLiteral(" \n "));
    ASSERT_TRUE(project.renderFormats.contains(RenderFormat::vertical9x16));
    const QList<PreflightFinding> findings = run();
    EXPECT_EQ(titlesOf(findings), (QStringList{"No photos or clips", "No address set", "No branding selected"}));
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0].severity, Severity::error);
    EXPECT_FALSE(findings[0].suggestion);
    EXPECT_EQ(findings[1].detail, QStringLiteral("The intro card will read \u201CListing Address\u201D."));
    EXPECT_EQ(findings[2].severity, Severity::warning);
    EXPECT_NE(findings[0].id, findings[1].id);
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
    const QList<Case> cases = {
        {"agent without brokerage", [this] { project.agentProfileID = ben.id; }, {"No brokerage identified"}},
        {"blank brokerage name",
         [this] {
             x.brokerageName = QStringLiteral("   ");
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
        SetUp();
        c.change();
        EXPECT_EQ(titlesOf(run()), c.titles);
    }
}

TEST_F(PreflightCheckerTest, DisclaimerRulesByBrokerageAndAIMotion)
{
    ProjectPhoto ai = ProjectPhoto::make(QStringLiteral("/l/ai.jpg"), MediaKind::still);
    ai.clipEngine = MotionEngine::aiCinematic;
    ProjectPhoto aiVideo = ProjectPhoto::make(QStringLiteral("/l/ai.mp4"), MediaKind::video);
    aiVideo.clipEngine = MotionEngine::aiCinematic;
    const QString brokerageRule = QStringLiteral("Brokerage requires the AI disclaimer");
    const QString motionRule = QStringLiteral("AI motion on, disclaimer off");
    struct Case {
        const char* name;
        bool mandates, showDisclaimer;
        std::function<void(Project&)> change;
        QStringList titles;
    };
    const QList<Case> cases = {
        {"both, brokerage first", true, false, [&](Project& p) { p.photos = {ai}; }, {brokerageRule, motionRule}},
        {"disclaimer on silences both", true, true, [&](Project& p) { p.photos = {ai}; }, {}},
        {"an AI video is no AI motion", false, false, [&](Project& p) { p.photos = {aiVideo}; }, {}},
        {"a plain still counts under walkthrough", false, false, [](Project& p) { p.walkthroughMode = true; },
         {motionRule}},
        {"a studio still never counts",
         false, false,
         [](Project& p) {
             p.walkthroughMode = true;
             p.photos[0].clipEngine = MotionEngine::studioMotion;
         },
         {}},
        {"the vertical lane counts with its own walkthrough flag", false, false,
         [](Project& p) {
             p.renderFormats.append(RenderFormat::vertical9x16);
             p.verticalWalkthrough = true;
         },
         {motionRule}},
        {"a Ririv-paced vertical lane is never examined", false, false,
         [&](Project& p) {
             p.horizontalCut = QList<QUuid>();
             p.photos = {ai};
             p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        x.mandatesDisclaimer = c.mandates;
        store.setBrokerageProfiles({x});
        project.showDisclaimer = c.showDisclaimer;
        c.change(project);
        QStringList titles = titlesOf(run());
        titles.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("Vertical video")); });
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(PreflightCheckerTest, OneVoiceFindingForTracksWithoutScripts)
{
    project.horizontalVoiceover.trackPath = QString();
    project.verticalVoiceover.trackPath = QStringLiteral("/vo.m4a");
    project.verticalVoiceover.script = QStringLiteral("  ");
    EXPECT_EQ(titlesOf(run()), QStringList{"Voice track without a script"});

    SetUp();
    VOSection untracked;
    untracked.script.clear();
    VOSection tracked;
    tracked.trackPath = QStringLiteral("/s.m4a");
    tracked.script = QStringLiteral("Hello");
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
    for (int i = 0; i < 80; ++i)
        project.photos.append(ProjectPhoto::make(QStringLiteral("/l/%1.jpg").arg(i), MediaKind::still));
    const QStringList titles = titlesOf(run());
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles[0].startsWith(QStringLiteral("Vertical video "))) << titles[0].toStdString();
}

TEST_F(PreflightCheckerTest, DisclosuresFollowTheStoresOrderAndComeBeforeUnbrandedCuts)
{
    ComplianceBody a = body(QStringLiteral("AAR"), {disclosure("Fair housing", "Equal opportunity.", DisclosureScope::always, "")},
                            true);
    ComplianceBody nameless = body(QString(), {disclosure("", " \n", DisclosureScope::always, "  ")});
    ComplianceBody m = body(QStringLiteral("MLS-X"),
                            {disclosure("Courtesy", "Listing courtesy of X.", DisclosureScope::unbranded, "  Rule 7.1 ")},
                            true);
    ComplianceBody unselected = body(QStringLiteral("NOPE"), {disclosure("Never", "x", DisclosureScope::always, "")}, true);
    store.setComplianceBodies({a, nameless, m, unselected});
    // Picked in another order, one twice, one unknown.
    project.complianceBodyIDs = {m.id, a.id, nameless.id, m.id, QUuid::createUuid()};

    const QList<PreflightFinding> findings = run();
    EXPECT_EQ(titlesOf(findings), (QStringList{"AAR: Fair housing", "Untitled body: Required disclosure",
                                               "MLS-X: Courtesy (unbranded (mls) only)", "AAR requires an unbranded cut",
                                               "MLS-X requires an unbranded cut"}));
    ASSERT_EQ(findings.size(), 5);
    EXPECT_EQ(findings[0].detail, QStringLiteral("Equal opportunity."));
    EXPECT_EQ(findings[0].suggestion, QStringLiteral("Confirm this appears as required."));
    EXPECT_EQ(findings[1].detail, QStringLiteral("No wording entered yet for this disclosure \u2014 add it on the "
                                                 "compliance body in the Branding tab."));
    EXPECT_EQ(findings[1].suggestion, QStringLiteral("Confirm this appears as required."));
    EXPECT_EQ(findings[2].suggestion, QStringLiteral("Confirm this appears as required \u2014 Rule 7.1."));
    EXPECT_EQ(findings[2].severity, Severity::info);
    EXPECT_EQ(findings[3].severity, Severity::warning);
    EXPECT_EQ(findings[3].category, QStringLiteral("MLS"));
}

TEST(ComplianceResolverTest, KeepsTheGivenListsOrderAndDuplicates)
{
    ComplianceBody a = body(QStringLiteral("A"));
    ComplianceBody b = body(QStringLiteral("B"), {}, true);
    Project project = Project::make(QStringLiteral("L"), QString());
    project.complianceBodyIDs = {b.id, a.id, b.id};
    const QList<ComplianceBody> given = {a, b, a};
    const QList<ComplianceBody> applicable = ComplianceResolver::applicable(project, given);
    ASSERT_EQ(applicable.size(), 3);
    EXPECT_EQ(applicable[0].id, a.id);
    EXPECT_EQ(applicable[1].id, b.id);
    EXPECT_EQ(applicable[2].id, a.id);
    EXPECT_EQ(ComplianceResolver::unbrandedRequirers(project, given).size(), 1);
    project.complianceBodyIDs.clear();
    EXPECT_TRUE(ComplianceResolver::applicable(project, given).isEmpty());
}

TEST(ComplianceResolverTest, ABlankShortNameGivesWayToTheDisplayName)
{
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
