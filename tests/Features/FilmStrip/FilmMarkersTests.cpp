/*
 * Checks where the intro and voice chips stand in a film and which shots the narration covers. A
 * marker pass computes this from the project, its shots and a table of measured track lengths.
 * Moves are the reverse path: a chip entered onto a shot writes a new boundary or start into the
 * project and returns whether something changed. Shots count from 0 and a boundary counts the
 * shots in front of the intro, so a film of five has boundaries 0 to 5.
 */
#include "Features/FilmStrip/FilmMarkers.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

constexpr RenderFormat markerFormat = RenderFormat::horizontal16x9;

// A Cinema film of `shots` untrimmed clips that each last `seconds` (the lane's clip duration).
Project markerFilm(int shots, double seconds = 4)
{
    Project project = Project::make(QStringLiteral("Film"), QString());
    project.horizontalStyle.clipDuration = seconds;
    project.horizontalStyle.introAfterShot = 0;
    for (int i = 0; i < shots; ++i) {
        ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/m/%1.mov").arg(i), MediaKind::video);
        project.photos.append(clip);
        project.horizontalCut->append(clip.id);
    }
    return project;
}

QUuid shotAt(const Project& project, int i) { return project.media(markerFormat)[i].id; }

VOSection voSection(const QString& role, int start, std::optional<QString> path)
{
    VOSection s;
    s.role = role;
    s.startAtShot = start;
    s.trackPath = std::move(path);
    return s;
}

// Coverage as text, one letter a shot: "." no entry, "+" covered, "!" overrun.
std::string barText(const Project& project, const MarkerPass& pass)
{
    std::string text;
    for (const ProjectPhoto& item : project.media(markerFormat)) {
        // A missing entry and an entry of false are different answers: the first draws no bar, the
        // second an overrun. constFind keeps them apart, where value() would return false for
        // both.
        const auto found = pass.coverage.constFind(item.id);
        text += found == pass.coverage.constEnd() ? '.' : (*found ? '+' : '!');
    }
    return text;
}

}  // namespace

// A boundary at or past the shot count anchors the intro after the last shot, as there is no shot
// to stand in front of: with five shots, 5 and 9 both give after shot 4. A negative boundary
// counts as 0.
TEST(FilmMarkerPass, theIntroStandsBeforeTheShotItsBoundaryNamesOrAfterTheLast)
{
    const struct {
        qint64 introAfterShot;
        MarkerAnchor::Kind kind;
        int shot;
    } cases[] = {
        {0, MarkerAnchor::Kind::before, 0}, {2, MarkerAnchor::Kind::before, 2}, {5, MarkerAnchor::Kind::after, 4},
        {9, MarkerAnchor::Kind::after, 4}, {-3, MarkerAnchor::Kind::before, 0},
    };
    for (const auto& c : cases) {
        Project project = markerFilm(5);
        project.horizontalStyle.introAfterShot = c.introAfterShot;
        const MarkerPass pass = FilmMarkers::markerPass(project, markerFormat, project.media(markerFormat), {});
        EXPECT_EQ(pass.intro, (MarkerAnchor{c.kind, shotAt(project, c.shot)})) << c.introAfterShot;
        EXPECT_TRUE(pass.voices.isEmpty());
        EXPECT_TRUE(pass.coverage.isEmpty());
    }
    const Project empty = markerFilm(0);
    const MarkerPass none = FilmMarkers::markerPass(empty, markerFormat, {}, {});
    EXPECT_EQ(none.intro, MarkerAnchor{});
    Project ririv = markerFilm(3);
    EXPECT_EQ(FilmMarkers::markerPass(ririv, RenderFormat::ririv9x16, ririv.media(markerFormat), {}).intro, MarkerAnchor{});
}

// An explicit start wins over the intro boundary, and the outcome is clamped to 0 through the last
// shot. Start 9 in five shots gives 4, start -1 gives 0, and no start with the intro at 7 also
// gives 4. An empty film has no last shot and gives 0.
TEST(FilmMarkerPass, theMainNarrationFollowsTheIntroUnlessItHasItsOwnStartClampedIntoTheFilm)
{
    const struct {
        std::optional<int> startAtShot;
        qint64 introAfterShot;
        int expected;
    } cases[] = {
        {std::nullopt, 2, 2}, {std::nullopt, 7, 4}, {9, 0, 4}, {-1, 3, 0}, {1, 3, 1},
    };
    for (const auto& c : cases) {
        Project project = markerFilm(5);
        project.horizontalStyle.introAfterShot = c.introAfterShot;
        project.horizontalVoiceover.startAtShot = c.startAtShot;
        EXPECT_EQ(FilmMarkers::voEffectiveStartShot(project, markerFormat, 5), c.expected);
    }
    EXPECT_EQ(FilmMarkers::voEffectiveStartShot(markerFilm(0), markerFormat, 0), 0);
}

TEST(FilmMarkerPass, voiceMarkersStandBeforeTheirFirstShotAndOnlyTwoSectionsGetOne)
{
    Project project = markerFilm(5);
    project.horizontalVoiceover.trackPath = QStringLiteral("/vo/main.m4a");
    project.horizontalVoiceover.startAtShot = 1;
    // The opening asks for shot 12 and is clamped to 4. The tour has no track and so no marker.
    // The close has a track but is the third section, beyond the two that can own a marker; its
    // path is still listed among the tracks.
    project.horizontalVoiceover.sections = {voSection(QStringLiteral("opening"), 12, QStringLiteral("/vo/a.m4a")),
                                            voSection(QStringLiteral("tour"), 2, std::nullopt),
                                            voSection(QStringLiteral("close"), 0, QStringLiteral("/vo/c.m4a"))};
    const MarkerPass pass = FilmMarkers::markerPass(project, markerFormat, project.media(markerFormat), {});
    ASSERT_EQ(pass.voices.size(), 2);
    EXPECT_EQ(pass.voices[0], std::pair(FilmMarkers::voMarkerID(), MarkerAnchor::before(shotAt(project, 1))));
    EXPECT_EQ(pass.voices[1], std::pair(FilmMarkers::voSectionMarkerIDs()[0], MarkerAnchor::before(shotAt(project, 4))));
    EXPECT_EQ(FilmMarkers::voTrackPaths(project, markerFormat),
              (QStringList{QStringLiteral("/vo/main.m4a"), QStringLiteral("/vo/a.m4a"), QStringLiteral("/vo/c.m4a")}));
    EXPECT_TRUE(pass.coverage.isEmpty()) << "lengths still being measured show no bars";
}

// With 4 s shots, a track spends 4 s on each shot it meets: 9 s leaves 5, then 1, and so reaches a
// third shot. The last shot a track can reach is flagged when more than half a second is still
// unspoken there: 13 s from shot 3 leaves 5 s, while 8.5 s leaves exactly 0.5.
TEST(FilmMarkerPass, narrationCoversShotsUntilItRunsOutOrMeetsTheNextTrack)
{
    const QString main = QStringLiteral("/vo/main.m4a");
    const QString part = QStringLiteral("/vo/part.m4a");
    // The next track's start ends the one before it: a 20 s main track from shot 0 meets the
    // section at shot 2, has 12 s left after shot 1 and flags it; the section then flags shot 4
    // with 8 s left. When both start at shot 2 the main track still flags that shot, and the
    // section, coming second, overwrites the flag.
    const struct {
        const char* name;
        int mainStart;
        double mainSeconds;
        std::optional<int> sectionStart;
        double sectionSeconds;
        std::string expected;
    } cases[] = {
        {"9 s from shot 0", 0, 9, std::nullopt, 0, "+++.."},
        {"13 s from shot 3 overruns the last shot", 3, 13, std::nullopt, 0, "...+!"},
        {"8.05 s stops with 0.05 s left", 0, 8.05, std::nullopt, 0, "++..."},
        {"a silent track covers nothing", 0, 0.1, std::nullopt, 0, "....."},
        {"a section bounds the main track", 0, 20, 2, 20, "+!++!"},
        {"the first of two equal starts flags its shot, the second covers it", 2, 20, 2, 5, "..++."},
        {"exactly 0.5 s left is no overrun", 3, 8.5, std::nullopt, 0, "...++"},
    };
    for (const auto& c : cases) {
        Project project = markerFilm(5);
        project.horizontalVoiceover.trackPath = main;
        project.horizontalVoiceover.startAtShot = c.mainStart;
        // The table is keyed by track path, so the section needs a path of its own; with a shared
        // one its length would replace the main track's.
        QHash<QString, double> lengths{{main, c.mainSeconds}};
        if (c.sectionStart) {
            project.horizontalVoiceover.sections = {voSection(QStringLiteral("tour"), *c.sectionStart, part)};
            lengths.insert(part, c.sectionSeconds);
        }
        EXPECT_EQ(barText(project, FilmMarkers::markerPass(project, markerFormat, project.media(markerFormat), lengths)), c.expected)
            << c.name;
    }
}

// The three sources are set from the weakest to the strongest without clearing the earlier ones,
// so each check also proves that the newer value beats those before it: 4.5, then 6, then 2.
TEST(FilmMarkerPass, aShotLastsItsTrimElseItsClipLengthElseTheLaneDuration)
{
    FormatStyle style;
    style.clipDuration = 4.5;
    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
    EXPECT_EQ(FilmMarkers::shotSeconds(item, style), 4.5);
    item.clipSeconds = 6;
    EXPECT_EQ(FilmMarkers::shotSeconds(item, style), 6);
    item.clip.trimLength = 2;
    EXPECT_EQ(FilmMarkers::shotSeconds(item, style), 2);
}

TEST(FilmMarkerMoves, theIntroMovesBehindAShotAfterItAndInFrontOfAShotBeforeIt)
{
    // The boundary is first clamped into the film; then a target at or past it puts the intro
    // behind that shot, and a target before it puts the intro in front. From 2, shot 2 gives 3 and
    // shot 1 gives 1. From -2, taken as 0, shot 0 gives 1.
    const struct {
        qint64 boundary;
        int target;
        qint64 expected;
    } cases[] = {
        {2, 0, 0}, {2, 1, 1}, {2, 2, 3}, {2, 4, 5}, {9, 3, 3}, {9, 1, 1}, {-2, 0, 1}, {-2, 2, 3},
    };
    for (const auto& c : cases) {
        Project project = markerFilm(c.boundary == 9 ? 4 : 5);
        project.horizontalStyle.introAfterShot = c.boundary;
        FilmMarkers::moveIntroMarker(project, markerFormat, shotAt(project, c.target));
        EXPECT_EQ(project.horizontalStyle.introAfterShot, c.expected) << c.boundary << " onto " << c.target;
    }

    Project project = markerFilm(4);
    // From boundary 0, shot 1 lies ahead, so the intro goes to 2; shot 1 then lies before it, so
    // the same target brings it to 1.
    ASSERT_TRUE(FilmMarkers::moveIntroMarker(project, markerFormat, shotAt(project, 1)));
    EXPECT_EQ(project.horizontalStyle.introAfterShot, 2);
    ASSERT_TRUE(FilmMarkers::moveIntroMarker(project, markerFormat, shotAt(project, 1)));
    EXPECT_EQ(project.horizontalStyle.introAfterShot, 1) << "entering the same shot again flips the side";
    EXPECT_FALSE(FilmMarkers::moveIntroMarker(project, markerFormat, FilmMarkers::voMarkerID()));
    EXPECT_FALSE(FilmMarkers::moveIntroMarker(project, markerFormat, QUuid::createUuid()));
    EXPECT_EQ(project.horizontalStyle.introAfterShot, 1);
}

TEST(FilmMarkerMoves, aVoiceMarkerStartsItsTrackAtTheEnteredShotAndWritesNothingWhereItStands)
{
    Project project = markerFilm(5);
    project.horizontalStyle.introAfterShot = 2;
    project.horizontalVoiceover.trackPath = QStringLiteral("/vo/main.m4a");
    project.horizontalVoiceover.sections = {voSection(QStringLiteral("opening"), 1, QStringLiteral("/vo/a.m4a"))};
    const QUuid mainID = FilmMarkers::voMarkerID();
    const QUuid sectionID = FilmMarkers::voSectionMarkerIDs()[0];

    // The main track has no start of its own and stands at shot 2 through the intro. Entering that
    // shot must leave the start unset: writing 2 would look the same now but stop the track from
    // following later intro moves.
    EXPECT_FALSE(FilmMarkers::moveVOMarker(project, markerFormat, mainID, shotAt(project, 2)));
    EXPECT_FALSE(project.horizontalVoiceover.startAtShot) << "the main track keeps following the intro";
    EXPECT_TRUE(FilmMarkers::moveVOMarker(project, markerFormat, mainID, shotAt(project, 3)));
    EXPECT_EQ(project.horizontalVoiceover.startAtShot, 3);
    EXPECT_FALSE(FilmMarkers::moveVOMarker(project, markerFormat, mainID, shotAt(project, 3)));

    EXPECT_FALSE(FilmMarkers::moveVOMarker(project, markerFormat, sectionID, shotAt(project, 1)));
    EXPECT_TRUE(FilmMarkers::moveVOMarker(project, markerFormat, sectionID, shotAt(project, 0)));
    EXPECT_EQ(project.horizontalVoiceover.sections[0].startAtShot, 0) << "even before the main track's start";
    EXPECT_FALSE(FilmMarkers::moveVOMarker(project, markerFormat, FilmMarkers::voSectionMarkerIDs()[1], shotAt(project, 4)))
        << "a section that does not exist";
    EXPECT_FALSE(FilmMarkers::moveVOMarker(project, markerFormat, mainID, FilmMarkers::introMarkerID()));

    // Following the intro means having no start, so the call clears startAtShot and a second call
    // has nothing left to clear.
    EXPECT_TRUE(FilmMarkers::followIntro(project, markerFormat));
    EXPECT_FALSE(project.horizontalVoiceover.startAtShot);
    EXPECT_FALSE(FilmMarkers::followIntro(project, markerFormat));
}

TEST(FilmMarkerMoves, voiceChipsAreTitledByTheirSection)
{
    Project project = markerFilm(3);
    const QUuid mainID = FilmMarkers::voMarkerID();
    const QUuid first = FilmMarkers::voSectionMarkerIDs()[0];
    const QUuid second = FilmMarkers::voSectionMarkerIDs()[1];
    EXPECT_EQ(FilmMarkers::voiceTitle(project, markerFormat, mainID), QStringLiteral("VOICE"));
    // Once the film has sections, the main chip names its own part, OPENING. A section's title
    // comes from its role but its id from its position: the close is listed first and so uses the
    // first section id.
    project.horizontalVoiceover.sections = {voSection(QStringLiteral("close"), 0, {}), voSection(QString(), 1, {})};
    EXPECT_EQ(FilmMarkers::voiceTitle(project, markerFormat, mainID), QStringLiteral("VOICE\nOPENING"));
    EXPECT_EQ(FilmMarkers::voiceTitle(project, markerFormat, first), QStringLiteral("VOICE\nTHE CLOSE"));
    EXPECT_EQ(FilmMarkers::voiceTitle(project, markerFormat, second), QStringLiteral("VOICE\nTHE TOUR"));
    EXPECT_TRUE(FilmMarkers::isMainVoice(project, markerFormat, mainID));
    EXPECT_FALSE(FilmMarkers::isMainVoice(project, markerFormat, first));
    EXPECT_EQ(FilmMarkers::sectionDisplayName(QStringLiteral("opening")), QStringLiteral("The Opening"));
    EXPECT_EQ(FilmMarkers::sectionDisplayName(QStringLiteral("walkthrough")), QStringLiteral("The Tour"));
}
