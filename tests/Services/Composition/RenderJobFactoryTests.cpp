/*
 * Checks how a listing, the stored brand profiles and a deliverable's package settings turn into a
 * render job. The fixture tests start from one prepared listing, change it or a profile, call a
 * make helper and compare fields of the resulting job, with its shots read as a word of letters.
 * The project goes to the factory directly, while profiles reach it through the store and have to
 * be saved after a change. The plain tests need no branded store: they apply package settings to
 * small jobs built by hand, or look up which deliverable stands for a format.
 */
#include "Services/Composition/RenderJobFactory.h"

#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"
#include "support/BrandFixtures.h"
#include "support/BrandedStoreFixture.h"
#include "support/LaneFixtures.h"
#include "support/PhotoFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <functional>

using BrandFixtures::ref;
using LaneFixtures::id;

namespace {

// Sends the shots' ids through LaneFixtures::letters in playing order, so an expected word such as
// "abdfa" shows at once which shots were left out, where the others stand and that the first one
// returns at the end.
std::string shotLetters(const RenderJob& job)
{
    QList<QUuid> ids;
    for (const RenderJob::Photo& shot : job.photos)
        ids.append(shot.id);
    return LaneFixtures::letters(ids);
}

// Lists of paths as one readable line, so a failure shows which file is out of place.
std::string joined(const QList<QString>& paths) { return QStringList(paths).join(QStringLiteral(", ")).toStdString(); }

// Reduces the references to their paths and leaves the joining to the overload above, so they can
// be compared with a plain list of paths. Whatever else a FileRef holds takes no part in the
// comparison.
std::string joined(const QList<FileRef>& refs)
{
    QStringList out;
    for (const FileRef& r : refs)
        out.append(r.path);
    return joined(out);
}

// Dereferences the row without a check, so the id must be one that standardRow knows;
// everyBuiltInDeliverable asks it for "ping" too. The row is returned by value, which lets a test
// change its own Output freely.
Output deliverable(const QString& deliverableID)
{
    return *Output::standardRow(deliverableID);
}

// Shots for the package settings, one per kind letter and named a, b, c…, so a film reads as a
// short word; each still has the motion, caption and AI wish that a seamless loop must drop.
RenderJob jobOf(const char* kinds)
{
    RenderJob job;
    char letter = 'a';
    // The terminating zero ends the loop, so "" gives a job without shots. 'v' makes a video and
    // any other letter a still: "svs" gives still a, video b and still c.
    for (const char* kind = kinds; *kind; ++kind, ++letter) {
        RenderJob::Photo shot = RenderJob::Photo::make(id(letter), QStringLiteral("/m/") + QChar(letter),
                                                       *kind == 'v' ? MediaKind::video : MediaKind::still,
                                                       QStringLiteral("prompt"));
        shot.overlayText = QStringLiteral("caption");
        shot.cameraMove = CameraMove{{0.2, 0.5, 1}, {0.8, 0.5, 1.2}, MoveEasing::smooth};
        shot.parallax = true;
        shot.useGenerator = true;
        job.photos.append(shot);
    }
    return job;
}

}  // namespace

// The branded store (brokerage X under national brand N, team T holding X, agent Ana in T,
// agent Ben with no team) with a listing of six items a…f, stills and clips "ssvsvs", whose
// lanes differ: 16:9 leaves e out, 9:16 and 4:5 play the cut "fedcb", Ririv leaves c out and
// Ping plays everything. Each lane has its own music file and clip length, and where a format
// forces its pacing the lane style asks for the other one.
class RenderJobFactoryTest : public BrandedStoreFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the lines below build on its store and on its
        // profiles x, ana and ben.
        BrandedStoreFixture::SetUp();
        // The letters make a, b, d and f stills and c and e clips. The expected words of the loop,
        // the teaser and Ping depend on this split, as those films play stills alone.
        project = LaneFixtures::listing("ssvsvs");
        project.name = QStringLiteral("Elm");
        project.address = QStringLiteral("12 Elm Street, Springfield");
        project.price = QStringLiteral("$450,000");
        project.brokerageProfileID = x.id;
        project.agentProfileID = ana.id;
        project.coAgentProfileID = ben.id;
        project.folderRef = ref(QStringLiteral("/listing"));
        // Leaves "abcdf" for 16:9, "fedcb" for the vertical lane, where both the order and the
        // missing a come from the cut, and "abdef" for Ririv. As the three words differ, a film
        // made from the wrong lane can't pass for the right one.
        project.horizontalExcluded = {id('e')};
        project.verticalCut = LaneFixtures::ids("fedcb");
        project.ririvExcluded = {id('c')};
        // The 16:9 films must come out with standard pacing and the Ririv films with ririv pacing
        // in spite of what their styles say here. The vertical films are expected to get the
        // pacing their style asks for.
        project.horizontalStyle.pacingRecipe = PacingRecipe::ririv;
        project.verticalStyle.pacingRecipe = PacingRecipe::ririv;
        project.ririvStyle.pacingRecipe = PacingRecipe::standard;
        project.pingStyle.pacingRecipe = PacingRecipe::ririv;
        project.ririvStyle.clipDuration = 2.25;
        project.horizontalMusicTrackPath = QStringLiteral("/music/h.m4a");
        project.verticalMusicTrackPath = QStringLiteral("/music/v.m4a");
        project.ririvMusicTrackPath = QStringLiteral("/music/r.m4a");
        project.pingMusicTrackPath = QStringLiteral("/music/p.m4a");
        project.horizontalVoiceover.trackPath = QStringLiteral("/vo/h.m4a");
        // The two voiceovers start at different shots, 1 here and 2 in the vertical lane, so a
        // job's voStartShot also tells which lane it was read from.
        project.horizontalVoiceover.startAtShot = 1;
        project.horizontalVoiceover.sections = {section(QStringLiteral("/vo/h-close.m4a"), 3)};
        project.verticalVoiceover.trackPath = QStringLiteral("/vo/v.m4a");
        project.verticalVoiceover.startAtShot = 2;
        // The section without a track must not reach the job: the vertical films are expected to
        // list /vo/v-close.m4a alone. Its start of -2 lies before the first shot, a case whose
        // result wordTimingsAreReadBesideEachTrack checks with -3.
        project.verticalVoiceover.sections = {section(std::nullopt, 0), section(QStringLiteral("/vo/v-close.m4a"), -2)};
        project.ririvHits = QList<QString>{QStringLiteral("Light"), QStringLiteral("Space")};
        for (ProjectPhoto& item : project.photos) {
            // Two different captions show which lane a shot's text was taken from: branded 16:9
            // films must open with "H", and the vertical, Ririv and Ping films with "V".
            item.horizontalOverlayText = QStringLiteral("H");
            item.verticalOverlayText = QStringLiteral("V");
        }

        ana.agentName = QStringLiteral("Ana Ruiz");
        ana.phone = QStringLiteral("555-0100");
        ana.agentPhotoRef = ref(QStringLiteral("/ana.jpg"));
        ben.agentName = QStringLiteral("Ben Ode");
        ben.phone = QStringLiteral("555-0199");
        saveProfiles();

        UserProfile user;
        user.fullName = QStringLiteral("Quinn");
        user.creatorTag.isEnabled = true;
        user.markRef = ref(QStringLiteral("/mark.png"));
        user.logoRef = ref(QStringLiteral("/user-logo.png"));
        store.setUserProfile(user);
    }

    // A path of nullopt stands for a section that has no recording yet its place in the list.
    static VOSection section(const std::optional<QString>& path, int startAtShot)
    {
        VOSection s;
        s.trackPath = path;
        s.startAtShot = startAtShot;
        return s;
    }

    // After a test changes a profile.
    void saveProfiles()
    {
        // Replaces the four stored lists with the fixture's own members, so an edit to national,
        // x, team, ana or ben counts from the next make after this call. Without it the factory
        // would still see the earlier values, and a test could pass or fail for the wrong reason.
        store.setNationalBrands({national});
        store.setBrokerageProfiles({x});
        store.setTeamProfiles({team});
        store.setAgentProfiles({ana, ben});
    }

    // As the render sheet asks for a deliverable.
    RenderJob make(const Output& output)
    {
        // Hands the deliverable over in two ways: its variant, format, music choice and tag fill
        // the request's own fields, and the whole row goes along so that settings such as the
        // photo cap, the length scale and the name can reach the job.
        return RenderJobFactory::make(project, store, {output.variant, output.format, output.includeMusic, output.fileTag, output, false});
    }

    // Names no deliverable, so the film follows the lane and its style without package settings.
    // Tests that look at brand, intro or disclosure use this form to keep those settings out of
    // the result.
    static RenderJobFactory::Request request(RenderFormat format, RenderVariant variant = RenderVariant::branded,
                                             bool includeMusic = true)
    {
        return {variant, format, includeMusic, QStringLiteral("tag"), std::nullopt, false};
    }

    RenderJob make(RenderFormat format, RenderVariant variant = RenderVariant::branded, bool includeMusic = true)
    {
        return RenderJobFactory::make(project, store, request(format, variant, includeMusic));
    }

    // The text stays in the defaults until it is replaced or removed, so a test that runs through
    // several cases has to clear it for a case that needs none.
    void setCustomDisclaimer(const QString& text) { root.defaults().setString(QStringLiteral("disclaimerDefaultText"), text); }
};

// Every deliverable a listing starts with, made as the render sheet makes it: the shots of the
// right lane after the package settings, the right style's timing, and the tracks each may have.
TEST_F(RenderJobFactoryTest, everyBuiltInDeliverable)
{
    const QString animated = QStringLiteral("Animated from supplied photos · Quintara");
    struct Case {
        const char* id;
        std::string shots;
        double clipDuration;
        PacingRecipe pacing;
        std::optional<QString> music;
        std::optional<QString> voiceover;
        // Keeps the lane's number in the "mls" and "loop" rows although no voiceover is left
        // there, and is empty for Ririv, the teaser and Ping.
        std::optional<int> voStartShot;
        QStringList sectionPaths;
        std::optional<QString> overlay;  // of the first shot
        std::optional<QString> ririvStyle;
        std::optional<double> sizeCap;
        bool pingTexts;
        QString disclaimer;
    };
    using PR = PacingRecipe;
    const QString h = QStringLiteral("H"), v = QStringLiteral("V");
    // The loop takes the 16:9 lane "abcdf", loses clip c and returns to its first shot: "abdfa".
    // The teaser takes "abdef" without clip e, and Ping takes all six without c and e, so both
    // read "abdf". The "mls" row shows an unbranded film, which keeps its music but loses
    // voiceover, sections and caption. "reels" differs from "shorts" in having no music.
    const QList<Case> cases = {
        {"youtube", "abcdf", 4.5, PR::standard, "/music/h.m4a", "/vo/h.m4a", 1, {"/vo/h-close.m4a"}, h, {}, {}, false, animated},
        {"mls", "abcdf", 4.5, PR::standard, "/music/h.m4a", {}, 1, {}, {}, {}, {}, false, animated},
        {"loop", "abdfa", 2.6, PR::standard, {}, {}, 1, {}, {}, {}, {}, false, ""},
        {"shorts", "fedcb", 2.0, PR::ririv, "/music/v.m4a", "/vo/v.m4a", 2, {"/vo/v-close.m4a"}, v, {}, {}, false, animated},
        {"reels", "fedcb", 2.0, PR::ririv, {}, "/vo/v.m4a", 2, {"/vo/v-close.m4a"}, v, {}, {}, false, animated},
        {"feed45", "fedcb", 2.0, PR::ririv, "/music/v.m4a", "/vo/v.m4a", 2, {"/vo/v-close.m4a"}, v, {}, {}, false, animated},
        {"feature1", "fedcb", 2.0, PR::ririv, "/music/v.m4a", "/vo/v.m4a", 2, {"/vo/v-close.m4a"}, v, {}, {}, false, animated},
        {"feature2", "fedcb", 2.0, PR::ririv, "/music/v.m4a", "/vo/v.m4a", 2, {"/vo/v-close.m4a"}, v, {}, {}, false, animated},
        {"ririv", "abdef", 2.25, PR::ririv, "/music/r.m4a", "/vo/v.m4a", {}, {}, v, "ririv", {}, false, animated},
        {"teaser", "abdf", 2.25, PR::ririv, "/music/r.m4a", "/vo/v.m4a", {}, {}, v, "teaser", {}, false, animated},
        {"ping", "abdf", 1.0, PR::ririv, {}, {}, {}, {}, v, {}, 12.0, true, animated},
    };
    QStringList covered;
    for (const Case& c : cases) {
        const Output output = deliverable(QString::fromLatin1(c.id));
        covered << output.id;
        const RenderJob job = make(output);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(shotLetters(job), c.shots);
        for (const RenderJob::Photo& shot : job.photos) {
            // Finds the item by id and not by position, since lanes reorder and drop shots and a
            // loop plays one item twice. The ASSERT leaves the test before an unknown id would
            // have the end iterator dereferenced.
            const auto item = std::ranges::find(project.photos, shot.id, &ProjectPhoto::id);
            ASSERT_NE(item, project.photos.end());
            EXPECT_EQ(shot.kind, item->kind);
            EXPECT_EQ(shot.path, item->path);
        }
        EXPECT_DOUBLE_EQ(job.clipDuration, c.clipDuration);
        EXPECT_EQ(job.pacingRecipe, c.pacing);
        EXPECT_EQ(job.musicPath, c.music);
        EXPECT_EQ(job.voiceoverPath, c.voiceover);
        EXPECT_EQ(job.voStartShot, c.voStartShot);
        QStringList sections;
        for (const RenderJob::VOTrack& track : job.voSections)
            sections << track.path;
        EXPECT_EQ(joined(sections), joined(c.sectionPaths));
        // The next line calls first(), which needs at least one shot, so an empty film has to stop
        // the test here.
        ASSERT_FALSE(job.photos.isEmpty());
        EXPECT_EQ(job.photos.first().overlayText, c.overlay);
        EXPECT_EQ(job.ririvStyle ? std::optional<QString>(job.ririvStyle->id) : std::nullopt, c.ririvStyle);
        // SetUp gives the listing its hits once for all formats, so a missing value means that the
        // factory left them out because of the format.
        EXPECT_EQ(job.ririvHits.has_value(), output.format == RenderFormat::ririv9x16);
        EXPECT_EQ(job.fileSizeCapMB, c.sizeCap);
        EXPECT_EQ(job.pingTexts.has_value(), c.pingTexts);
        EXPECT_EQ(job.disclaimerText, c.disclaimer);
        EXPECT_FALSE(job.walkthrough);
        EXPECT_EQ(job.variant, output.variant);
        EXPECT_EQ(job.affiliationDisclaimer.isEmpty(), output.variant == RenderVariant::unbranded);
        EXPECT_EQ(job.fileTag, output.fileTag);
        EXPECT_EQ(job.deliverableName, output.name);
        // The folder follows the address and not the name. SetUp sets "Elm" as the name and the
        // full street address beside it, so a mix-up of the two would show.
        EXPECT_EQ(job.outputFolder, AppPaths::outputFolder(project.address));
        EXPECT_EQ(job.horizontalPairSeconds.has_value(), output.format != RenderFormat::horizontal16x9);
        EXPECT_EQ(job.agents.size(), 2);
    }
    // Compares ids and order with the built-in deliverables plus Ping. Adding, removing or moving
    // one of those makes this fail until the table above has a matching row in the same place.
    QStringList all;
    for (const Output& output : Output::standard() + QList<Output>{Output::defaultPing()})
        all << output.id;
    EXPECT_EQ(covered, all);
}

// Makes both variants from the same listing for the three film formats. The branded half first
// proves that caption, voiceover, sections, credit and mark are there to lose, so their absence
// from the second job can come from the variant alone.
TEST_F(RenderJobFactoryTest, unbrandedFilmsCarryNoBrandButKeepTheirTimingAndDisclosure)
{
    for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5}) {
        SCOPED_TRACE(enumStored(format).toStdString());
        const RenderJob branded = make(format, RenderVariant::branded);
        EXPECT_TRUE(branded.photos.first().overlayText.has_value());
        EXPECT_TRUE(branded.voiceoverPath.has_value());
        EXPECT_FALSE(branded.voSections.isEmpty());
        EXPECT_EQ(branded.affiliationDisclaimer,
                  QStringLiteral("Brokered by X Realty Group  ·  Each office independently owned."));
        EXPECT_EQ(branded.creatorCredit, QStringLiteral("Produced by Quinn"));
        EXPECT_EQ(branded.creatorMarkPath, QStringLiteral("/mark.png"));
        EXPECT_TRUE(branded.showsEqualHousing);

        const RenderJob unbranded = make(format, RenderVariant::unbranded);
        EXPECT_TRUE(std::ranges::none_of(unbranded.photos, [](const RenderJob::Photo& p) {
            return p.overlayText || p.overlaySubtitle;
        }));
        EXPECT_FALSE(unbranded.voiceoverPath);
        EXPECT_FALSE(unbranded.voiceWords);
        EXPECT_TRUE(unbranded.voSections.isEmpty());
        EXPECT_TRUE(unbranded.affiliationDisclaimer.isEmpty());
        EXPECT_TRUE(unbranded.creatorCredit.isEmpty());
        EXPECT_FALSE(unbranded.creatorMarkPath);
        EXPECT_FALSE(unbranded.showsEqualHousing);
        // Compared with the branded job and not with fixed numbers, because these values have to
        // stay equal between the variants: the voice is gone, but the shot at which it would start
        // remains.
        EXPECT_EQ(unbranded.voStartShot, branded.voStartShot);
        EXPECT_EQ(unbranded.disclaimerText, branded.disclaimerText);
        EXPECT_FALSE(unbranded.disclaimerText.isEmpty());
        EXPECT_TRUE(unbranded.affiliationProminent);  // a team resolves, whatever the variant
        EXPECT_EQ(unbranded.theme, team.theme);
    }
}

// Walks down the choices for the mark. Without a mark of their own the user's logo stands in; with
// the creator tag switched off, both the credit line and the mark go, although the logo is still
// set.
TEST_F(RenderJobFactoryTest, creditMarkFallsBackToTheUserLogo)
{
    UserProfile user = store.userProfile();
    user.markRef.reset();
    store.setUserProfile(user);
    EXPECT_EQ(make(RenderFormat::horizontal16x9).creatorMarkPath, QStringLiteral("/user-logo.png"));
    user.creatorTag.isEnabled = false;
    store.setUserProfile(user);
    const RenderJob job = make(RenderFormat::horizontal16x9);
    EXPECT_TRUE(job.creatorCredit.isEmpty());
    EXPECT_FALSE(job.creatorMarkPath);
}

// Only the three film formats place the intro by their style; the montage and the teaser open
// with the card.
TEST_F(RenderJobFactoryTest, introPlacement)
{
    // All four styles get the same unusual values. A Ririv or Ping film that still reports shot 0,
    // a card and a scrim has therefore ignored its own style for the intro.
    for (FormatStyle* style : {&project.horizontalStyle, &project.verticalStyle, &project.ririvStyle, &project.pingStyle}) {
        style->introAfterShot = 2;
        style->introPresentation = IntroPresentation::overTitle;
        style->introBackdrop = IntroBackdrop::blur;
    }
    // A position before the film must come out as 0. Both formats of the vertical lane show this,
    // and they still take presentation and backdrop from the style, so the correction touches the
    // position alone.
    project.verticalStyle.introAfterShot = -1;
    struct Case {
        RenderFormat format;
        int afterShot;
        IntroPresentation presentation;
        IntroBackdrop backdrop;
    };
    const QList<Case> cases = {
        {RenderFormat::horizontal16x9, 2, IntroPresentation::overTitle, IntroBackdrop::blur},
        {RenderFormat::vertical9x16, 0, IntroPresentation::overTitle, IntroBackdrop::blur},
        {RenderFormat::portrait4x5, 0, IntroPresentation::overTitle, IntroBackdrop::blur},
        {RenderFormat::ririv9x16, 0, IntroPresentation::card, IntroBackdrop::scrim},
        {RenderFormat::ping9x16, 0, IntroPresentation::card, IntroBackdrop::scrim},
    };
    for (const Case& c : cases) {
        const RenderJob job = make(c.format);
        SCOPED_TRACE(enumStored(c.format).toStdString());
        EXPECT_EQ(job.introAfterShot, c.afterShot);
        EXPECT_EQ(job.introPresentation, c.presentation);
        EXPECT_EQ(job.introBackdrop, c.backdrop);
    }
}

// Music in a Ping film takes two things: the request must name a deliverable, and that deliverable
// must want music. The first request wants music but names none, the second names the default
// Ping, which gets none, and the third turns the setting on and receives the lane's track.
TEST_F(RenderJobFactoryTest, pingMusicNeedsADeliverableThatWantsIt)
{
    Output ping = Output::defaultPing();
    EXPECT_FALSE(make(RenderFormat::ping9x16, RenderVariant::branded, true).musicPath);
    EXPECT_FALSE(make(ping).musicPath);
    ping.includeMusic = true;
    EXPECT_EQ(make(ping).musicPath, QStringLiteral("/music/p.m4a"));
    // The listing's own Ping wanting music does not reach a request that names no deliverable.
    project.outputs.append(ping);
    EXPECT_FALSE(make(RenderFormat::ping9x16, RenderVariant::branded, true).musicPath);
    const RenderJob job = make(ping);
    // The voice stays out even when music is allowed. A Ririv film borrows the vertical lane's
    // voiceover, as everyBuiltInDeliverable shows, and this makes sure that Ping does not.
    EXPECT_FALSE(job.voiceoverPath);
    EXPECT_FALSE(job.voStartShot);
    EXPECT_TRUE(job.voSections.isEmpty());
    EXPECT_EQ(job.introAfterShot, 0);
}

TEST_F(RenderJobFactoryTest, pingTexts)
{
    struct Case {
        const char* name;
        QString anaPhone;
        bool withAgent;
        QString close;
    };
    // The closing line follows the first agent alone. A phone is inserted as stored, so " 555-0100
    // " after "Call or text " gives two spaces in the middle and one at the end. Without a phone
    // the text falls back to the tour message, even though Ben, the co-agent, has a number.
    const QList<Case> cases = {
        {"the first agent's phone as stored", QStringLiteral(" 555-0100 "), true, QStringLiteral("Call or text  555-0100 ")},
        {"first agent without a phone, even with a co-agent who has one", QString(), true,
         QStringLiteral("Message me for a tour")},
        {"no agent", QStringLiteral("555-0100"), false, QStringLiteral("Message me for a tour")},
    };
    // Covers both outcomes for a typed text: this one has words and must arrive trimmed, while the
    // next two hold nothing but white space and count as not set, so the automatic texts replace
    // them.
    project.pingTextOpen = QStringLiteral("\n  Open house  \n");
    project.pingTextMid = QStringLiteral(" \t ");
    project.pingTextClose = QStringLiteral("   ");
    for (const Case& c : cases) {
        ana.phone = c.anaPhone;
        saveProfiles();
        // Works on a copy, so that taking the agents away for one case leaves the project as it
        // was for the next one and for the checks after the loop.
        Project listing = project;
        if (!c.withAgent) {
            listing.agentProfileID.reset();
            listing.coAgentProfileID.reset();
        }
        const RenderJob job = RenderJobFactory::make(listing, store, request(RenderFormat::ping9x16));
        const QList<QString> expected{QStringLiteral("Open house"), listing.pingMidAuto(), c.close};
        EXPECT_EQ(job.pingTexts, expected) << c.name;
    }
    project.pingTextClose = QStringLiteral(" Book now ");
    // A typed closing line wins over the agent's phone and, unlike that phone, is trimmed.
    EXPECT_EQ(make(RenderFormat::ping9x16).pingTexts->at(2), QStringLiteral("Book now"));
    EXPECT_FALSE(make(RenderFormat::vertical9x16).pingTexts);
}

TEST_F(RenderJobFactoryTest, seamlessLoopOfAVideosOnlyCutPlaysTheLaneStills)
{
    Output loop = deliverable(QStringLiteral("loop"));
    // The cut holds clips e and c alone, so it offers a loop nothing to play. The expected film
    // goes back to the lane "abcdf" and takes its stills: a, b, d, f and a again.
    project.horizontalCut = LaneFixtures::ids("ec");
    EXPECT_EQ(shotLetters(make(loop)), "abdfa");

    // No still anywhere in the lane: the videos stay, with or without a photo cap (a cap that
    // kept only the stills would leave the loop nothing to play).
    for (ProjectPhoto& item : project.photos)
        item.kind = MediaKind::video;
    // With videos everywhere the fallback has no stills to offer either, so the cut "ec" is kept
    // in its own order and closed with its first shot: "ece".
    EXPECT_EQ(shotLetters(make(loop)), "ece");
    loop.photoCap.reset();
    const RenderJob job = make(loop);
    EXPECT_EQ(shotLetters(job), "ece");
    // Videos that stay in a loop for want of stills lose motion, caption, AI wish and parallax
    // just as stills do.
    EXPECT_TRUE(std::ranges::all_of(job.photos, [](const RenderJob::Photo& p) {
        return p.cameraMove == CameraMove::still() && !p.overlayText && !p.useGenerator && !p.parallax;
    }));
}

// On a walkthrough only the lane timing stretches: the AI clips' own lengths are fixed.
TEST_F(RenderJobFactoryTest, lengthScale)
{
    // Two different lengths, 2 and 3 seconds, so that the checks below can tell the trim from the
    // clip's own length after scaling.
    for (ProjectPhoto& item : project.photos) {
        item.clip.trimLength = 2;
        item.clipSeconds = 3;
    }
    Output output = deliverable(QStringLiteral("youtube"));
    output.lengthScale = 1.5;
    for (const bool walkthrough : {true, false}) {
        project.walkthroughMode = walkthrough;
        const RenderJob job = make(output);
        SCOPED_TRACE(walkthrough ? "walkthrough" : "stills");
        EXPECT_EQ(job.walkthrough, walkthrough);
        // The lane values grow by 1.5 in both modes: 4.5 becomes 6.75, and a pair of 10 seconds
        // becomes 15. The shots follow when the film is no walkthrough, from 2 to 3 and from 3 to
        // 4.5, and keep 2 and 3 when it is one.
        EXPECT_DOUBLE_EQ(job.clipDuration, 6.75);
        EXPECT_DOUBLE_EQ(job.pairSeconds, 15);
        for (const RenderJob::Photo& shot : job.photos) {
            EXPECT_DOUBLE_EQ(*shot.clip.trimLength, walkthrough ? 2 : 3);
            EXPECT_DOUBLE_EQ(*shot.clipSeconds, walkthrough ? 3 : 4.5);
        }
    }
    output.lengthScale = 1;
    EXPECT_DOUBLE_EQ(make(output).clipDuration, 4.5);
}

TEST(PackageSettingsTest, shotsKept)
{
    TempAppRoot root;  // a named Ririv style is looked up among the installed packs
    struct Case {
        const char* name;
        const char* kinds;
        std::function<void(Output&)> set;
        std::string expected;
    };
    // firstN counts stills and drops videos: "vssvss" with 3 gives b, c and e. A photo cap spreads
    // its picks evenly: 4 of 10 stills are those at 0, 2.5, 5 and 7.5 rounded down, hence a, c, f,
    // h. In "svsvsvsvs" the five stills are a, c, e, g, i, and 3 of them fall at 0, 1 and 3, hence
    // a, c, g. Where 12 shots meet a cap of 12, nothing is dropped, videos included.
    const QList<Case> cases = {
        {"no knobs", "vssvss", [](Output&) {}, "abcdef"},
        {"firstN 3", "vssvss", [](Output& o) { o.firstN = 3; }, "bce"},
        {"firstN 0 does nothing", "vssvss", [](Output& o) { o.firstN = 0; }, "abcdef"},
        {"photoCap 4 of 10 stills", "ssssssssss", [](Output& o) { o.photoCap = 4; }, "acfh"},
        {"photoCap 3 of stills among videos", "svsvsvsvs", [](Output& o) { o.photoCap = 3; }, "acg"},
        {"photoCap 12 of 10 stills and 2 videos", "ssvsssssvsss", [](Output& o) { o.photoCap = 12; }, "abcdefghijkl"},
        {"photoCap 12 with a Ririv style", "ssvsssssvsss",
         [](Output& o) {
             // The same twelve shots that passed whole in the row above lose videos c and i once a
             // Ririv style is named, although the cap alone would let them stay.
             o.photoCap = 12;
             o.ririvStyleID = QStringLiteral("punch");
         },
         "abdefghjkl"},
        {"photoCap 12 in a loop", "ssvsssssvsss",
         [](Output& o) {
             // A loop also leaves out videos c and i, and its closing a is added on top of the
             // cap's picks.
             o.photoCap = 12;
             o.seamlessLoop = true;
         },
         "abdefghjkla"},
        // The cap picks the stills first; the loop's return to its first shot comes after it.
        {"photoCap 2 in a loop still wraps", "ssss",
         [](Output& o) {
             o.photoCap = 2;
             o.seamlessLoop = true;
         },
         "aca"},
        {"photoCap 0 does nothing", "ssvs", [](Output& o) { o.photoCap = 0; }, "abcd"},
        {"loop of 5 stills", "sssss", [](Output& o) { o.seamlessLoop = true; }, "abcdea"},
        {"loop of nothing", "", [](Output& o) { o.seamlessLoop = true; }, ""},
        {"firstN before photoCap", "ssssssss",
         [](Output& o) {
             // The order shows in the result. The first six stills a to f, thinned to three, give
             // a, c, e; thinning all eight first would pick a, c, f, and firstN would then have
             // nothing left to cut.
             o.firstN = 6;
             o.photoCap = 3;
         },
         "ace"},
    };
    for (const Case& c : cases) {
        // Starts from a default Output, whose settings leave a film as it is, which the row "no
        // knobs" proves. A case therefore shows the effect of what its function sets and nothing
        // else.
        Output output;
        c.set(output);
        RenderJob job = jobOf(c.kinds);
        RenderJobFactory::applyPackageKnobs(job, output);
        EXPECT_EQ(shotLetters(job), c.expected) << c.name;
    }

    // Without a deliverable the job's shots must stay as they were. The mixed kinds and the trim
    // of 2 seconds give an unwanted change something to show up in.
    RenderJob untouched = jobOf("svs");
    untouched.photos[0].clip.trimLength = 2;
    RenderJob job = untouched;
    RenderJobFactory::applyPackageKnobs(job, std::nullopt);
    EXPECT_EQ(job.photos, untouched.photos);
}

TEST(PackageSettingsTest, seamlessLoop)
{
    Output output;
    output.seamlessLoop = true;
    output.maxFileMB = 8;
    RenderJob job = jobOf("sssss");
    // From here the job gets what a loop must lose or replace, so the checks below can't succeed
    // merely because a field was empty from the start.
    job.walkthrough = true;
    job.musicPath = QStringLiteral("/m.m4a");
    job.voiceoverPath = QStringLiteral("/vo.m4a");
    job.voiceWords = QList<WordTiming>{{QStringLiteral("Hi"), 0, 0.4}};
    job.voSections = {RenderJob::VOTrack{QStringLiteral("/s.m4a"), std::nullopt, 1}};
    job.cutOnBeats = true;
    job.transitionStyle = TransitionStyle::flash;
    job.alsoCleanCopy = true;
    job.disclaimerText = QStringLiteral("Disclosed");
    RenderJobFactory::applyPackageKnobs(job, output);

    // Five stills and the return to the first make six. The ASSERT also protects the calls to
    // first() and last() that follow.
    ASSERT_EQ(job.photos.size(), 6);
    // The whole shot is compared, not just its id: the film can run from its end into its start
    // unnoticed when both ends show the same picture in the same way.
    EXPECT_EQ(job.photos.last(), job.photos.first());
    for (const RenderJob::Photo& shot : job.photos) {
        EXPECT_EQ(shot.cameraMove, CameraMove::still());
        EXPECT_FALSE(shot.overlayText);
        EXPECT_FALSE(shot.useGenerator);
        EXPECT_FALSE(shot.parallax);
    }
    EXPECT_FALSE(job.walkthrough);
    EXPECT_FALSE(job.musicPath);
    EXPECT_FALSE(job.voiceoverPath);
    EXPECT_FALSE(job.voiceWords);
    EXPECT_TRUE(job.voSections.isEmpty());
    EXPECT_FALSE(job.cutOnBeats);
    // The loop brings its own timing: shots of 2.6 seconds that cross over for 0.8, in place of
    // the flash and the beat cuts asked for above.
    EXPECT_EQ(job.transitionStyle, TransitionStyle::crossfade);
    EXPECT_DOUBLE_EQ(job.clipDuration, 2.6);
    EXPECT_DOUBLE_EQ(job.transitionDuration, 0.8);
    EXPECT_FALSE(job.alsoCleanCopy);
    // jobOf marks no shot as AI-generated, so the caption goes. aiWordingFollowsTheFilmsOwnMedia
    // has the loop that keeps one.
    EXPECT_TRUE(job.disclaimerText.isEmpty());
    EXPECT_EQ(job.fileSizeCapMB, 8);
}

// The listing's brand logos, best first, each file once, and the same files held open.
TEST_F(RenderJobFactoryTest, logoCandidatesAndAccessScopes)
{
    // The brokerage's reversed logo is the same file as its single logo.
    x.logos = LogoSet{ref(QStringLiteral("/x-wide.png")), ref(QStringLiteral("/x-sq.png")), ref(QStringLiteral("/x.png"))};
    team.logoRef = ref(QStringLiteral("/t.png"));
    OutputSettings::setCustomFolderRef(ref(QStringLiteral("/films")));
    struct Case {
        const char* name;
        RenderFormat format;
        QString primary;
        bool linked;  // the listing names the brokerage itself, not only through its agent's team
        QStringList candidates;
        std::optional<QString> listingLogo;
    };
    // The team's primary colour decides whether the film counts as dark or light, and with it
    // whether the brokerage's reversed logo leads the list.
    const QString dark = QStringLiteral("#101114"), light = QStringLiteral("#FFFFFF");
    // On dark the reversed /x.png comes first and is not listed again as the single logo; on light
    // the team's logo leads. A linked brokerage next offers the shape that suits the format, wide
    // for 16:9 and square for 9:16, and that file is also the listing logo. Reached through the
    // team alone, the brokerage still adds its files, single logo first, but gives no listing
    // logo. The national brand's two files close the list in all four rows.
    const QList<Case> cases = {
        {"dark 16:9", RenderFormat::horizontal16x9, dark, true,
         {"/x.png", "/t.png", "/x-wide.png", "/x-sq.png", "/n-wide.png", "/n-square.png"}, QStringLiteral("/x-wide.png")},
        {"dark 9:16", RenderFormat::vertical9x16, dark, true,
         {"/x.png", "/t.png", "/x-sq.png", "/x-wide.png", "/n-wide.png", "/n-square.png"}, QStringLiteral("/x-sq.png")},
        {"light 16:9", RenderFormat::horizontal16x9, light, true,
         {"/t.png", "/x-wide.png", "/x.png", "/x-sq.png", "/n-wide.png", "/n-square.png"}, QStringLiteral("/x-wide.png")},
        {"light, brokerage through the team", RenderFormat::horizontal16x9, light, false,
         {"/t.png", "/x.png", "/x-wide.png", "/x-sq.png", "/n-wide.png", "/n-square.png"}, std::nullopt},
    };
    for (const Case& c : cases) {
        team.theme.primaryColorHex = c.primary;
        saveProfiles();
        project.brokerageProfileID = c.linked ? std::optional<QUuid>(x.id) : std::nullopt;
        const RenderJob job = make(c.format);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(job.agents.size(), 2);
        // Ben belongs to no team, yet his card must offer the same files as Ana's, with the team's
        // logo among them: the candidates are those of the listing, not of the person on the card.
        for (const RenderJob::AgentCard& card : job.agents) {
            EXPECT_EQ(joined(card.logoCandidates), joined(c.candidates));
            EXPECT_EQ(card.logoPath, c.listingLogo);
        }
        // The order is fixed: the listing's folder, the logos in their order of preference, the
        // agent photo and last the custom output folder. Ben adds nothing, as he has no photo.
        const QStringList expected = QStringList{"/listing"} + c.candidates + QStringList{"/ana.jpg", "/films"};
        EXPECT_EQ(joined(job.accessScopes), joined(expected));
    }
}

TEST_F(RenderJobFactoryTest, aListingWithoutLogosSaysSoAndRendersAnyway)
{
    national.logos.reset();
    x.logoRef.reset();
    saveProfiles();
    // The capture has to exist before make runs, because the message is written while the job is
    // being put together.
    Log::Capture log;
    const RenderJob job = make(RenderFormat::horizontal16x9);
    ASSERT_FALSE(job.agents.isEmpty());
    EXPECT_TRUE(job.agents.first().logoCandidates.isEmpty());
    EXPECT_FALSE(job.agents.first().logoPath);
    // The message spells the brokerage's id without braces and in capitals, so the expected text
    // has to convert it the same way.
    EXPECT_TRUE(log.contains(QStringLiteral("⚠️ Quintara render: NO brokerage logo resolved — listing brokerage = ")
                             + x.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(". The logo will be blank.")));

    // The warning must also work for a listing that names no brokerage, where "none" takes the
    // place of the id.
    project.brokerageProfileID.reset();
    Log::Capture unlinked;
    make(RenderFormat::horizontal16x9);
    EXPECT_TRUE(unlinked.contains(QStringLiteral("listing brokerage = none. The logo will be blank.")));
}

TEST_F(RenderJobFactoryTest, disclaimerText)
{
    struct Case {
        const char* name;
        bool show;
        QString brokerage;
        std::optional<QString> custom;
        QString expected;
    };
    const QString automatic = QStringLiteral("Animated from supplied photos · Quintara");
    // The rows go down the order of choice: a hidden disclaimer is empty whatever is set, then the
    // brokerage's words count, then the user's, then the automatic text. Text of spaces alone
    // counts as unset at both levels. What differs is the trimming: " Broker words \n" loses its
    // edges, while "  Mine  " keeps them.
    const QList<Case> cases = {
        {"hidden", false, QStringLiteral("Broker"), QStringLiteral("Mine"), QString()},
        {"brokerage's, trimmed", true, QStringLiteral(" Broker words \n"), QStringLiteral("Mine"), QStringLiteral("Broker words")},
        {"spaces give way to the user's, untrimmed", true, QStringLiteral("   "), QStringLiteral("  Mine  "), QStringLiteral("  Mine  ")},
        {"a user's wording of spaces is none", true, QStringLiteral("   "), QStringLiteral("   "), automatic},
        {"nothing set", true, QString(), std::nullopt, automatic},
    };
    for (const Case& c : cases) {
        project.showDisclaimer = c.show;
        x.disclaimerText = c.brokerage;
        saveProfiles();
        // The defaults outlive a pass through the loop, so a case without its own wording has to
        // remove the key, or it would read the text left by the case before it.
        if (c.custom)
            setCustomDisclaimer(*c.custom);
        else
            root.defaults().remove(QStringLiteral("disclaimerDefaultText"));
        EXPECT_EQ(make(RenderFormat::vertical9x16).disclaimerText, c.expected) << c.name;
    }
}

// Only this film's own media decide the automatic wording, and a loop keeps its caption when
// it plays generated media.
TEST_F(RenderJobFactoryTest, aiWordingFollowsTheFilmsOwnMedia)
{
    const QString ai = QStringLiteral("AI-generated motion · Quintara");
    const QString animated = QStringLiteral("Animated from supplied photos · Quintara");
    project.photos[4].aiProvenance = QStringLiteral("kling");  // clip e: out of the 16:9 film, in the vertical cut
    EXPECT_EQ(make(RenderFormat::horizontal16x9).disclaimerText, animated);
    EXPECT_EQ(make(RenderFormat::vertical9x16).disclaimerText, ai);

    // Clip e is still not part of the 16:9 film, yet the AI wording is expected, so walkthrough
    // mode is enough by itself. It is switched off again so that the loop below depends on its
    // media alone.
    project.walkthroughMode = true;
    EXPECT_EQ(make(RenderFormat::horizontal16x9).disclaimerText, ai);
    project.walkthroughMode = false;

    const Output loop = deliverable(QStringLiteral("loop"));
    EXPECT_TRUE(make(loop).disclaimerText.isEmpty());
    project.photos[1].aiProvenance = QStringLiteral("staged");  // still b, played by the loop
    // The loop plays "abdfa", which puts b at index 1. The flag belongs to the shot made from
    // generated media and must not spread to its neighbour a.
    const RenderJob job = make(loop);
    EXPECT_EQ(job.disclaimerText, ai);
    EXPECT_TRUE(job.photos[1].aiGenerated);
    EXPECT_FALSE(job.photos[0].aiGenerated);
}

TEST_F(RenderJobFactoryTest, agentCards)
{
    struct Case {
        QString title;
        std::optional<QList<QString>> designations;
        std::optional<QString> licence;
        QString expected;
    };
    // Title, designations and licence are joined with " · ", and the designations among themselves
    // with a comma. A part that is missing or empty leaves no separator behind: "CRS" alone stays
    // "CRS", and an empty list with an empty licence gives an empty title.
    const QList<Case> cases = {
        {QStringLiteral("Broker"), std::nullopt, QStringLiteral("L-1"), QStringLiteral("Broker · L-1")},
        {QString(), std::nullopt, std::nullopt, QString()},
        {QString(), QList<QString>{}, QString(), QString()},
        {QStringLiteral("Broker"), QList<QString>{QStringLiteral("CRS"), QStringLiteral("GRI")}, QStringLiteral("L-1"),
         QStringLiteral("Broker · CRS, GRI · L-1")},
        {QString(), QList<QString>{QStringLiteral("CRS")}, std::nullopt, QStringLiteral("CRS")},
    };
    for (const Case& c : cases) {
        ana.agentTitle = c.title;
        ana.designations = c.designations;
        ana.licenseNumber = c.licence;
        saveProfiles();
        EXPECT_EQ(make(RenderFormat::horizontal16x9).agents.first().title, c.expected) << c.expected.toStdString();
    }

    ana.email = QStringLiteral("ana@t.example");
    saveProfiles();
    const RenderJob job = make(RenderFormat::horizontal16x9);
    ASSERT_EQ(job.agents.size(), 2);
    const RenderJob::AgentCard& first = job.agents[0];
    EXPECT_EQ(first.name, QStringLiteral("Ana Ruiz"));
    // The card's brokerage line shows the team's name for an agent who has a team; Ben's card
    // further down shows the brokerage itself.
    EXPECT_EQ(first.brokerage, QStringLiteral("The T Team"));
    EXPECT_EQ(first.phone, QStringLiteral("555-0100"));
    EXPECT_EQ(first.email, QStringLiteral("ana@t.example"));
    EXPECT_EQ(first.photoPath, QStringLiteral("/ana.jpg"));
    EXPECT_EQ(first.accentHex, QStringLiteral("#00FF00"));
    EXPECT_EQ(first.contactItems, ana.cardContactItems());
    EXPECT_EQ(job.agents[1].name, QStringLiteral("Ben Ode"));
    EXPECT_FALSE(job.agents[1].photoPath);

    // Without a team the brokerage names the card, and an unknown co-agent gives no card.
    project.agentProfileID = ben.id;
    // A fresh random id matches no stored profile. The job must then hold one card, not a second
    // blank one.
    project.coAgentProfileID = QUuid::createUuid();
    const RenderJob solo = make(RenderFormat::horizontal16x9);
    ASSERT_EQ(solo.agents.size(), 1);
    EXPECT_EQ(solo.agents[0].brokerage, QStringLiteral("X Realty Group"));
    // With Ben as first agent no team resolves, so the affiliation loses its prominence and the
    // theme comes from the brokerage instead of the team.
    EXPECT_FALSE(solo.affiliationProminent);
    EXPECT_EQ(solo.theme, x.theme);
}

TEST_F(RenderJobFactoryTest, wordTimingsAreReadBesideEachTrack)
{
    const QByteArray words = R"([{"text":"Welcome","start":0.5,"end":0.9},{"text":"home.","start":1,"end":1.4}])";
    const QList<WordTiming> expected{{QStringLiteral("Welcome"), 0.5, 0.9}, {QStringLiteral("home."), 1, 1.4}};
    struct Case {
        const char* name;
        std::optional<QByteArray> sidecar;
        bool spokenCaptions;
        std::optional<QList<WordTiming>> words;
    };
    // Timings are taken whole or not at all. A broken file and a single word without times both
    // give nullopt, the same as no file, and the job is still made. With captions off, a good file
    // is left unused as well.
    const QList<Case> cases = {
        {"present", words, true, expected},
        {"missing", std::nullopt, true, std::nullopt},
        {"malformed", QByteArray("[{\"text\":\"Welcome\"}"), true, std::nullopt},
        {"a word without times", QByteArray(R"([{"text":"Welcome"}])"), true, std::nullopt},
        {"captions off", words, false, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case keeps the timings file of an earlier one away from "missing",
        // which must find none.
        const QString folder = QStringLiteral("vo%1/").arg(++n);
        const QString main = root.writeFile(folder + QStringLiteral("main.m4a"), "audio");
        const QString part = root.writeFile(folder + QStringLiteral("close.v2.m4a"), "audio");
        if (c.sidecar) {
            // The timings file takes the track's full name, extension included, with
            // ".timings.json" added. "close.v2.m4a" checks that an earlier dot in the name doesn't
            // shorten it.
            root.writeFile(folder + QStringLiteral("main.m4a.timings.json"), *c.sidecar);
            root.writeFile(folder + QStringLiteral("close.v2.m4a.timings.json"), *c.sidecar);
        }
        project.verticalVoiceover.trackPath = main;
        project.verticalVoiceover.spokenCaptions = c.spokenCaptions;
        project.verticalVoiceover.sections = {section(part, 4)};
        const RenderJob job = make(RenderFormat::vertical9x16);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(job.voiceWords, c.words);
        ASSERT_EQ(job.voSections.size(), 1);
        // A section finds its words by the same rule as the main track and obeys the same caption
        // switch, so one expected value serves both.
        EXPECT_EQ(job.voSections[0], (RenderJob::VOTrack{part, c.words, 4}));
    }
    // Sections start at the shot they name, never before the first.
    project.verticalVoiceover.sections = {section(QStringLiteral("/vo/a.m4a"), -3)};
    EXPECT_EQ(make(RenderFormat::vertical9x16).voSections.first().startShot, 0);
}

TEST_F(RenderJobFactoryTest, studioRecipes)
{
    // This and proxy below are references into the listing, so later changes through them reach
    // the next make. Nothing may be added to project.photos while they are in use, since that can
    // move the items.
    ProjectPhoto& still = project.photos[0];
    still.path = QStringLiteral("/stills/a.jpg");
    // The two moves differ so that the test can tell them apart: the recipe must carry the
    // horizontal one even when the film made is vertical.
    still.horizontalMove = CameraMove{{0.4, 0.5, 1}, {0.6, 0.5, 1.25}, MoveEasing::settle};
    still.verticalMove = CameraMove{{0.1, 0.5, 1}, {0.9, 0.5, 1}, MoveEasing::linear};
    still.parallax = true;
    still.clip.verticalCropCenterX = 0.35;
    ProjectPhoto& proxy = project.photos[2];  // clip c, in the 16:9 and vertical films
    proxy.isStudioProxy = true;
    proxy.sourceStillIDs = QList<QUuid>{id('a'), id('b')};

    const RenderJob job = make(RenderFormat::vertical9x16);  // "fedcb": c is the fourth shot
    // Path, move, parallax and crop centre come from a, the first source still. The clip has no
    // length of its own yet, so the duration is the vertical lane's 2.0 seconds; once clipSeconds
    // is 5.5, that value replaces it.
    const RenderJob::StudioRecipe expected{QStringLiteral("/stills/a.jpg"), still.horizontalMove, true, 0.35, 2.0};
    EXPECT_EQ(job.photos[3].studioRecipe, expected);
    EXPECT_EQ(std::ranges::count_if(job.photos, [](const RenderJob::Photo& p) { return p.studioRecipe.has_value(); }), 1);

    proxy.clipSeconds = 5.5;
    EXPECT_DOUBLE_EQ(make(RenderFormat::horizontal16x9).photos[2].studioRecipe->duration, 5.5);

    // The first source id decides. When it matches no item there is no recipe, even though a valid
    // id follows, and an empty list gives none either. In the 16:9 film "abcdf" the clip is at
    // index 2.
    proxy.sourceStillIDs = QList<QUuid>{QUuid::createUuid(), id('a')};
    EXPECT_FALSE(make(RenderFormat::horizontal16x9).photos[2].studioRecipe);
    proxy.sourceStillIDs = QList<QUuid>{};
    EXPECT_FALSE(make(RenderFormat::horizontal16x9).photos[2].studioRecipe);
}

// A factory shot carries the item's clip settings (the lens correction too), never asks for an
// AI clip of its own, and shows captions only in a branded film.
TEST_F(RenderJobFactoryTest, shotOfAMediaItem)
{
    const ProjectPhoto item = PhotoFixtures::everyFieldSet();
    struct Case {
        RenderFormat format;
        RenderVariant variant;
        std::optional<QString> overlay;
        std::optional<CameraMove> move;
        std::optional<bool> reframe;
    };
    const CameraMove horizontal{{0.5, 0.5, 1.0}, {0.5, 0.5, 1.2}, MoveEasing::linear};
    const CameraMove vertical{{0.2, 0.4, 1.1}, {0.8, 0.6, 1.3}, MoveEasing::settle};
    const QList<Case> cases = {
        {RenderFormat::horizontal16x9, RenderVariant::branded, QStringLiteral("Chef’s kitchen"), horizontal, false},
        {RenderFormat::portrait4x5, RenderVariant::branded, QStringLiteral("Kitchen"), vertical, true},
        {RenderFormat::vertical9x16, RenderVariant::unbranded, std::nullopt, vertical, true},
    };
    for (const Case& c : cases) {
        const RenderJob::Photo shot = RenderJobFactory::jobPhoto(item, c.format, c.variant);
        // Starts from what fromItem yields for the format and then sets the fields in which the
        // factory's shot is laid down separately, so any further difference between the two makes
        // the comparison fail.
        RenderJob::Photo expected = RenderJob::Photo::fromItem(item, c.format);
        expected.id = item.id;
        expected.overlayText = c.overlay;
        // The subtitle goes together with the caption: an unbranded film must have neither of
        // them.
        expected.overlaySubtitle = c.overlay ? expected.overlaySubtitle : std::nullopt;
        expected.cameraMove = c.move;
        expected.useGenerator = false;
        expected.parallax = true;
        expected.pairedWithID = item.pairedWithID;
        expected.bRollMove = BRollMove::craneDown;
        expected.clipSeconds = 7;
        // True for 9:16 and 4:5 and false for 16:9, in line with the vertical move that those two
        // formats use.
        expected.reframeFromHorizontal = c.reframe;
        EXPECT_EQ(shot, expected) << enumStored(c.format).toStdString();
        // Checked against the item itself, because both shots above are derived from it and would
        // still be equal if the lens setting were lost in the same way in each.
        EXPECT_EQ(shot.clip.lens, item.clip.lens);
    }
}

TEST_F(RenderJobFactoryTest, stillsAnimatedLocallyOrByAI)
{
    // One still that asks for AI motion is enough to make the 16:9 film a walkthrough, although
    // the project's own walkthrough mode is not set; the other stills keep their local animation.
    project.photos[1].clipEngine = MotionEngine::aiCinematic;  // b
    const RenderJob film = make(RenderFormat::horizontal16x9);
    QString local;
    for (const RenderJob::Photo& shot : film.photos)
        local += shot.studioLocal ? u'L' : u'-';
    EXPECT_EQ(local, QStringLiteral("L--LL"));  // a b c d f: b wants AI, c is a clip
    EXPECT_TRUE(film.walkthrough);

    // The montage has no AI engine: its stills are all animated locally.
    const RenderJob montage = make(RenderFormat::ririv9x16);
    for (const RenderJob::Photo& shot : montage.photos)
        EXPECT_EQ(shot.studioLocal, shot.kind == MediaKind::still);
    EXPECT_FALSE(montage.walkthrough);
}

TEST_F(RenderJobFactoryTest, factoryPoolTakesEveryItemOfTheFilmLanes)
{
    // Leaves "abcd" in 16:9, c alone in the vertical cut and "abde" in Ririv, which together make
    // "abcde" in the listing's order. Shot f plays in Ping alone and has to stay out, which shows
    // that Ping's lane doesn't feed the pool.
    project.horizontalExcluded = {id('e'), id('f')};
    project.verticalCut = LaneFixtures::ids("c");
    project.ririvExcluded = {id('c'), id('f')};
    project.pingExcluded = {};
    RenderJobFactory::Request pool = request(RenderFormat::vertical9x16);
    pool.factoryPool = true;
    EXPECT_EQ(shotLetters(RenderJobFactory::make(project, store, pool)), "abcde");
    EXPECT_DOUBLE_EQ(RenderJobFactory::make(project, store, pool).clipDuration, 2.0);  // the lane's style stays
}

TEST(RenderJobFactoryDeliverable, theFormatsOwnElseTheFirstOfItsLane)
{
    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    Output square;
    square.id = QStringLiteral("p45");
    square.format = RenderFormat::portrait4x5;
    Output wide;
    wide.id = QStringLiteral("wide");
    wide.format = RenderFormat::horizontal16x9;
    // The listing has no 9:16 deliverable, so the lookup moves on to the lane that 9:16 shares
    // with 4:5 and finds "p45", passing over "wide" although it comes first. No row belongs to the
    // Ririv lane, so that request gets nullopt and not some other deliverable.
    listing.outputs = {wide, square};
    EXPECT_EQ(RenderJobFactory::deliverableFor(listing, RenderFormat::vertical9x16)->id, QStringLiteral("p45"));
    EXPECT_EQ(RenderJobFactory::deliverableFor(listing, RenderFormat::ririv9x16), std::nullopt);
}

TEST_F(RenderJobFactoryTest, animatedStillsDisclosure)
{
    struct Case {
        std::optional<bool> listing;
        std::optional<bool> brokerage;
        bool expected;
    };
    // The listing's own answer wins, and an explicit false counts as an answer: it overrules a
    // brokerage that says true. A listing without an answer follows the brokerage, and when
    // neither has one the result is false.
    const QList<Case> cases = {
        {std::nullopt, std::nullopt, false},
        {std::nullopt, true, true},
        {false, true, false},
        {true, false, true},
    };
    for (const Case& c : cases) {
        project.discloseAnimatedStills = c.listing;
        x.disclosesAnimatedStills = c.brokerage;
        saveProfiles();
        EXPECT_EQ(make(RenderFormat::horizontal16x9).discloseAnimatedStills, c.expected);
    }
}
