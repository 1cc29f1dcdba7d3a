/*
 * Tests the rewriting of stored file paths after the files have moved. PathHealing::heal walks a
 * project, asks a mapping function about each stored path and replaces those that get an answer;
 * healLogos does the same for a logo set. Both report whether anything changed. Most tests pass in
 * moveOld, a pure text mapping that needs no files, and the last one uses the live mapping against
 * a real application folder in a temporary root.
 */
#include "Support/PathHealing.h"

#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The slash at the end belongs to the prefix, so a sibling such as "/older/a.jpg" does not match.
const QString kOld = QStringLiteral("/old/");
const QString kNew = QStringLiteral("/new/");

// Moves every path below "/old/" to "/new/"; anything else has no answer.
std::optional<QString> moveOld(const QString& path)
{
    if (!path.startsWith(kOld))
        return std::nullopt;
    // "/old/a.jpg" keeps "a.jpg" and becomes "/new/a.jpg", which no longer starts with the old
    // prefix.
    return kNew + path.mid(kOld.size());
}

// All three fields are filled so that the tests can see which ones survive: a healed reference
// loses its bookmark, an untouched one keeps it.
FileRef bookmarked(const QString& path, const QString& name)
{
    return FileRef{path, QByteArray("opaque"), name};
}

// A listing with a path in every place the healing visits, each below "/old/".
Project everyPlace()
{
    Project project = Project::make(QStringLiteral("Elm"), QStringLiteral("9 Elm"));
    project.photos = {ProjectPhoto::make(QStringLiteral("/old/a.jpg")), ProjectPhoto::make(QStringLiteral("/old/b.mov"))};
    project.folderRef = bookmarked(QStringLiteral("/old/folder"), QStringLiteral("Shoot"));
    project.extraFolderRefs = {bookmarked(QStringLiteral("/old/extra"), QStringLiteral("Extra"))};
    project.thumbnailConfig = ThumbnailConfig{};
    project.thumbnailConfig->headline = QStringLiteral("Just Listed");
    // One hero for each kind of source. The numbers 0.4 and 2.5 are there to show that healing
    // leaves the values beside a path alone.
    project.thumbnailConfig->heroes = {
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/old/a.jpg")}, 0.4},
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("/old/b.mov"), 2.5}, std::nullopt},
        ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{bookmarked(QStringLiteral("/old/c.png"), QStringLiteral("Cover"))},
                      std::nullopt},
    };
    project.horizontalMusicTrackPath = QStringLiteral("/old/h.m4a");
    project.verticalMusicTrackPath = QStringLiteral("/old/v.m4a");
    project.ririvMusicTrackPath = QStringLiteral("/old/r.m4a");
    project.pingMusicTrackPath = QStringLiteral("/old/p.m4a");
    project.horizontalVoiceover.trackPath = QStringLiteral("/old/hvo.m4a");
    project.verticalVoiceover.trackPath = QStringLiteral("/old/vvo.m4a");
    project.horizontalVoiceover.sections = {VOSection{}};
    project.horizontalVoiceover.sections[0].trackPath = QStringLiteral("/old/hs.m4a");
    // The first section keeps its default track path, so healing meets an unset path right next to
    // a set one and must leave it as it is.
    project.verticalVoiceover.sections = {VOSection{}, VOSection{}};
    project.verticalVoiceover.sections[1].trackPath = QStringLiteral("/old/vs.m4a");
    return project;
}

}  // namespace

TEST(PathHealingTest, rewritesEveryStoredPathOfAListingAndNothingElse)
{
    // The hero ids are random, so a second call of everyPlace would never compare equal. Input and
    // expectation are therefore both copies of this one project.
    const Project before = everyPlace();
    Project project = before;
    ASSERT_TRUE(PathHealing::heal(project, moveOld));

    Project expected = before;
    expected.photos[0].path = QStringLiteral("/new/a.jpg");
    expected.photos[1].path = QStringLiteral("/new/b.mov");
    // The bookmark is dropped along with the old path, while the display name stays.
    expected.folderRef = FileRef{QStringLiteral("/new/folder"), std::nullopt, QStringLiteral("Shoot")};
    expected.extraFolderRefs = {FileRef{QStringLiteral("/new/extra"), std::nullopt, QStringLiteral("Extra")}};
    // Only the source of each hero is replaced below; ids and the remaining fields come from the
    // copy and have to match.
    auto& heroes = expected.thumbnailConfig->heroes;
    heroes[0].source = ThumbnailHero::Still{QStringLiteral("/new/a.jpg")};
    heroes[1].source = ThumbnailHero::VideoFrame{QStringLiteral("/new/b.mov"), 2.5};
    heroes[2].source = ThumbnailHero::External{FileRef{QStringLiteral("/new/c.png"), std::nullopt, QStringLiteral("Cover")}};
    expected.horizontalMusicTrackPath = QStringLiteral("/new/h.m4a");
    expected.verticalMusicTrackPath = QStringLiteral("/new/v.m4a");
    expected.ririvMusicTrackPath = QStringLiteral("/new/r.m4a");
    expected.pingMusicTrackPath = QStringLiteral("/new/p.m4a");
    expected.horizontalVoiceover.trackPath = QStringLiteral("/new/hvo.m4a");
    expected.verticalVoiceover.trackPath = QStringLiteral("/new/vvo.m4a");
    expected.horizontalVoiceover.sections[0].trackPath = QStringLiteral("/new/hs.m4a");
    expected.verticalVoiceover.sections[1].trackPath = QStringLiteral("/new/vs.m4a");
    // Comparing whole projects catches a path that was missed as well as a field changed by
    // mistake.
    EXPECT_EQ(project, expected);

    // Healed paths have no answer any more: a second pass changes nothing.
    EXPECT_FALSE(PathHealing::heal(project, moveOld));
    EXPECT_EQ(project, expected);
}

TEST(PathHealingTest, pathsWithoutAnAnswerStayWithTheirBookmarks)
{
    Project project = everyPlace();
    // These entries sit among others that do get healed, so each path has to be decided on its own
    // and not once for the project.
    project.photos.append(ProjectPhoto::make(QStringLiteral("/pictures/kept.jpg")));
    project.extraFolderRefs.append(bookmarked(QStringLiteral("/pictures"), QStringLiteral("Pictures")));
    // The return value is left unchecked here, as the other paths change; the case with nothing to
    // change comes further down.
    PathHealing::heal(project, moveOld);
    EXPECT_EQ(project.photos.last().path, QStringLiteral("/pictures/kept.jpg"));
    // A reference without a new path must keep its bookmark, unlike the healed ones.
    EXPECT_EQ(project.extraFolderRefs.last(), bookmarked(QStringLiteral("/pictures"), QStringLiteral("Pictures")));

    Project untouched = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak"));
    untouched.photos = {ProjectPhoto::make(QStringLiteral("/pictures/a.jpg"))};
    const Project copy = untouched;
    // False tells the caller that the project is as it was, which the comparison with the copy
    // confirms.
    EXPECT_FALSE(PathHealing::heal(untouched, moveOld));
    EXPECT_EQ(untouched, copy);
}

TEST(PathHealingTest, logoSetsHealEachSlotAndAbsentOnesStayAbsent)
{
    // An empty optional must stay empty; healing does not create a logo set where there was none.
    std::optional<LogoSet> none;
    EXPECT_FALSE(PathHealing::healLogos(none, moveOld));
    EXPECT_FALSE(none);

    // One slot to heal, one absent and one outside the old prefix. A single changed slot is enough
    // for the result to be true.
    std::optional<LogoSet> logos = LogoSet{bookmarked(QStringLiteral("/old/wide.png"), QStringLiteral("Wide")), std::nullopt,
                                           bookmarked(QStringLiteral("/keep/rev.png"), QStringLiteral("Rev"))};
    EXPECT_TRUE(PathHealing::healLogos(logos, moveOld));
    EXPECT_EQ(logos->landscape, (FileRef{QStringLiteral("/new/wide.png"), std::nullopt, QStringLiteral("Wide")}));
    EXPECT_FALSE(logos->square);
    EXPECT_EQ(logos->reversed, bookmarked(QStringLiteral("/keep/rev.png"), QStringLiteral("Rev")));
}

TEST(PathHealingTest, theLiveMappingReRootsOnlyDeadPathsWhoseFileIsInTheCurrentFolder)
{
    // Has to come first: the application folder asked for on the next line lies inside this root.
    TempAppRoot root;
    const QString app = AppPaths::applicationFolder();
    QDir().mkpath(app + QStringLiteral("/ImportedMedia/L"));
    // The returned full path is what the dead one must turn into. Its part below the application
    // folder, ImportedMedia/L/a.jpg, is the same as in the dead path.
    const QString present = root.writeFile(QStringLiteral(".local/share/Quintara/ImportedMedia/L/a.jpg"), "x");
    // Really exists, so that the climbing path below points at a file and cannot be turned down
    // merely because nothing is there.
    root.writeFile(QStringLiteral("secret.txt"), "x");
    const QString dead = QStringLiteral("/Users/someone/Library/Application Support/Quintara/ImportedMedia/L/a.jpg");

    Project project = Project::make(QStringLiteral("Elm"), QStringLiteral("9 Elm"));
    // Only the first has an answer. The fourth, put under the current application folder, climbs
    // three levels, past the folder itself, share and .local, and ends at secret.txt in the root.
    // A test for existence alone would accept it. The last already points at an existing file.
    project.photos = {
        ProjectPhoto::make(dead),
        ProjectPhoto::make(QStringLiteral("/Users/someone/Pictures/a.jpg")),               // outside the folder
        ProjectPhoto::make(QStringLiteral("/old/.local/share/Quintara/ImportedMedia/L/none.jpg")),  // missing here too
        // Climbs out of the application folder to a file that does exist there.
        ProjectPhoto::make(QStringLiteral("/old/.local/share/Quintara/../../../secret.txt")),
        ProjectPhoto::make(present),
    };
    const Project before = project;

    EXPECT_TRUE(PathHealing::heal(project, PathHealing::live));
    EXPECT_EQ(project.photos[0].path, present);
    // Starts at 1 because photo 0 is the healed one; the rest must keep their text exactly,
    // including the path that climbs.
    for (int i = 1; i < before.photos.size(); ++i)
        EXPECT_EQ(project.photos[i].path, before.photos[i].path) << i;
    // The healed path now exists and the others still have no answer, so a second pass reports no
    // change.
    EXPECT_FALSE(PathHealing::heal(project, PathHealing::live));
}
