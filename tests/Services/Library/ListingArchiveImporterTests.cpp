/*
 * Builds listing bundles on disk, imports them into a store and checks both the files that arrived
 * and the records that changed. The fixture's listing is edited in memory; importIt writes it into
 * the bundle and then imports, so edits count only when made before that call. Media land in a
 * folder of the new listing's own, clips in the render cache, films in the output folder and
 * profile images in the brand assets. Later tests use links, pipes and outside paths: a bad photo
 * fails the import, while a bad track, clip or image is dropped.
 */
#include "Services/Library/ListingArchiveImporter.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"
#include "support/ListingArchiveFixtures.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ListingArchiveFixtures::BundleBuilder;
using ListingArchiveFixtures::filesBelow;
using ListingArchiveFixtures::Home;
using ListingArchiveFixtures::readObject;
using ListingArchiveFixtures::writeBundleFile;
using StoreFixtures::readFile;

namespace {

class ListingArchiveImporterTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so it can fill both the bundle and the listing.
    // It leaves a listing with no agent link and one photo whose file exists; tests add to that or
    // replace it.
    ListingArchiveImporterTest()
    {
        listing.agentProfileID.reset();
        bundle.file(QStringLiteral("sources/0/a.jpg"), "a");
        // Photo paths are stored relative to sources, so 0/a.jpg means the file written just
        // above.
        listing.photos = {ProjectPhoto::make(QStringLiteral("0/a.jpg"))};
    }

    // Writes the listing into the bundle on every call, so calling it twice imports the same
    // listing again. A test that writes its own project.json, or wants none, must call
    // importBundle directly.
    std::expected<ListingArchiveImporter::Result, ListingArchiveError> importIt()
    {
        bundle.listing(listing);
        return ListingArchiveImporter::importBundle(bundle.path(), home.store());
    }
    // Lists the media folders of imported listings; an empty list is how tests see that a failed
    // import left nothing behind.
    static QStringList importedFolders()
    {
        return QDir(AppPaths::importedMedia()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    Home home;
    // Has to stay above bundle, whose initialiser asks it for a path; members are built in the
    // order they are declared.
    QTemporaryDir m_dir;
    BundleBuilder bundle{m_dir.filePath(QStringLiteral("Main St.quintara"))};
    Project listing = Project::make(QStringLiteral("Main St"), QStringLiteral("12 Main St"));
};

// Gives a name the importer accepts as a clip: a cache key plus .mp4 in lower case. Other names in
// the clips folder are passed over.
QString archiveClipName(const char* seed)
{
    return ClipCache::key(seed, QStringLiteral("p"), QStringLiteral("kling"), QStringLiteral("v1"), 5,
                          QStringLiteral("720:1280"))
           + QStringLiteral(".mp4");
}

}  // namespace

TEST_F(ListingArchiveImporterTest, aFolderWithoutAListingIsNotALibraryAndChangesNothing)
{
    bundle.file(QStringLiteral("manifest.json"), "{}");
    const auto result = ListingArchiveImporter::importBundle(bundle.path(), home.store());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isNotALibrary());
    EXPECT_EQ(result.error().description(),
              QStringLiteral("That doesn't look like a Quintara library (missing project.json)."));
    EXPECT_TRUE(importedFolders().isEmpty());
    EXPECT_TRUE(home.store().projects().isEmpty());
}

TEST_F(ListingArchiveImporterTest, eachImportIsANewListingFirstInTheStoreWithItsOwnMediaFolder)
{
    home.store().setProjects({Project::make(QStringLiteral("Older"), QString())});
    // Dates are kept in whole seconds.
    const QDateTime beforeImport = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    const auto first = importIt();
    ASSERT_TRUE(first) << first.error().description().toStdString();
    const auto second = importIt();
    ASSERT_TRUE(second);

    EXPECT_NE(first->project.id, listing.id);
    EXPECT_NE(first->project.id, second->project.id);
    EXPECT_EQ(home.store().projects().size(), 3);
    // The later import stands first, ahead of the first import and of Older.
    EXPECT_EQ(home.store().projects().first(), second->project);
    EXPECT_EQ(first->project.name, QStringLiteral("Main St"));
    EXPECT_EQ(first->project.address, QStringLiteral("12 Main St"));
    EXPECT_GE(first->project.createdAt, beforeImport) << "made as it was imported, not when it was exported";
    EXPECT_LE(first->project.createdAt, QDateTime::currentDateTimeUtc());
    // The listing gets a new id on each import, but the photo inside it keeps its own.
    EXPECT_EQ(first->project.photos[0].id, listing.photos[0].id);
    const QString folder = AppPaths::libraryMedia(first->project.id);
    EXPECT_EQ(first->project.photos[0].path, folder + QStringLiteral("/0/a.jpg"));
    EXPECT_EQ(readFile(first->project.photos[0].path), "a");
    EXPECT_EQ(first->project.folderRef, (FileRef{folder, std::nullopt, std::nullopt}));
    EXPECT_EQ(importedFolders().size(), 2);
}

TEST_F(ListingArchiveImporterTest, audioReturnsBesideTheMediaAndWhatLeavesTheBundleIsDropped)
{
    bundle.file(QStringLiteral("audio/voiceover-horizontal.wav"), "voice");
    bundle.file(QStringLiteral("audio/voiceover-horizontal.wav.timings.json"), "[]");
    listing.horizontalVoiceover.trackPath = QStringLiteral("audio/voiceover-horizontal.wav");
    // Both lanes name one file, and after the import they must again share one path.
    listing.verticalVoiceover.trackPath = listing.horizontalVoiceover.trackPath;
    listing.horizontalMusicTrackPath = QStringLiteral("/home/exporter/Music/bed.mp3");
    // Starts inside audio but climbs out: audio/.. is the bundle itself and the next step up is
    // its parent, so a test for the audio prefix alone would let it through.
    listing.verticalMusicTrackPath = QStringLiteral("audio/../../elsewhere.mp3");
    listing.pingMusicTrackPath = QStringLiteral("/home/exporter/Music/ping.mp3");
    bundle.file(QStringLiteral("audio/music-ririv.mp3"), "pulse");
    listing.ririvMusicTrackPath = QStringLiteral("audio/music-ririv.mp3");
    // Names a path inside the bundle where no file exists. The section stays in the list and only
    // its track is cleared.
    VOSection gone;
    gone.trackPath = QStringLiteral("audio/voiceover-horizontal-0-tour.mp3");
    listing.horizontalVoiceover.sections = {gone};
    ThumbnailConfig covers;
    // Three kinds of cover source. Only the first names a photo of the bundle and survives, with
    // its time of 1.5 and the new photo path. The heroes with absolute paths are removed as a
    // whole instead of being kept with an empty source.
    covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("0/a.jpg"), 1.5}, {}},
                     ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/exporter/x.jpg")}, {}},
                     ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{FileRef{QStringLiteral("/x.png"), {}, {}}}, {}}};
    listing.thumbnailConfig = covers;

    const auto result = importIt();
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const Project& imported = result->project;
    const QString folder = AppPaths::libraryMedia(imported.id);
    EXPECT_EQ(imported.horizontalVoiceover.trackPath, folder + QStringLiteral("/audio/voiceover-horizontal.wav"));
    EXPECT_EQ(imported.verticalVoiceover.trackPath, imported.horizontalVoiceover.trackPath);
    EXPECT_EQ(readFile(folder + QStringLiteral("/audio/voiceover-horizontal.wav.timings.json")), "[]");
    EXPECT_FALSE(imported.horizontalMusicTrackPath);
    EXPECT_FALSE(imported.verticalMusicTrackPath);
    EXPECT_FALSE(imported.pingMusicTrackPath);
    EXPECT_EQ(imported.ririvMusicTrackPath, folder + QStringLiteral("/audio/music-ririv.mp3"));
    EXPECT_EQ(readFile(*imported.ririvMusicTrackPath), "pulse");
    EXPECT_FALSE(imported.horizontalVoiceover.sections[0].trackPath);
    ASSERT_EQ(imported.thumbnailConfig->heroes.size(), 1);
    EXPECT_EQ(imported.thumbnailConfig->heroes[0].source,
              ThumbnailHero::Source(ThumbnailHero::VideoFrame{imported.photos[0].path, 1.5}));
}

TEST_F(ListingArchiveImporterTest, clipsGoToTheCacheAndFilmsToTheOutputFolderWithoutReplacingAnything)
{
    const QString fresh = archiveClipName("fresh");
    const QString already = archiveClipName("already");
    bundle.file(QStringLiteral("clips/") + fresh, "fresh");
    bundle.file(QStringLiteral("clips/") + already, "bundle copy");
    // This name and the next are not taken as clips: one has its extension in capitals, the other
    // has no cache key. Neither may reach the cache.
    bundle.file(QStringLiteral("clips/") + archiveClipName("capitals").replace(QStringLiteral(".mp4"), QStringLiteral(".MP4")));
    bundle.file(QStringLiteral("clips/not-a-key.mp4"));
    // Already in the cache with other content, so the read below tells whether it was overwritten.
    writeBundleFile(AppPaths::renderCache() + u'/' + already, "cached");
    // For films the extension may be in capitals, unlike for clips.
    bundle.file(QStringLiteral("outputs/Main 16x9.MP4"), "film");
    bundle.file(QStringLiteral("outputs/Main 9x16.mp4"), "bundle film");
    bundle.file(QStringLiteral("outputs/cover.jpg"));
    const QString films = AppPaths::outputFolder(listing.address);
    writeBundleFile(films + QStringLiteral("/Main 9x16.mp4"), "kept film");

    const auto result = importIt();
    ASSERT_TRUE(result);
    // The clip that was already cached counts beside the fresh one, although its cached content is
    // left as it was.
    EXPECT_EQ(result->restoredClips, 2);
    EXPECT_EQ(readFile(AppPaths::renderCache() + u'/' + fresh), "fresh");
    EXPECT_EQ(readFile(AppPaths::renderCache() + u'/' + already), "cached");
    QStringList cached{already, fresh};
    cached.sort();
    EXPECT_EQ(filesBelow(AppPaths::renderCache()), cached);
    EXPECT_EQ(readFile(films + QStringLiteral("/Main 16x9.MP4")), "film");
    EXPECT_EQ(readFile(films + QStringLiteral("/Main 9x16.mp4")), "kept film");
    EXPECT_FALSE(QFileInfo::exists(films + QStringLiteral("/cover.jpg")));
}

// ---- Profiles ----

TEST_F(ListingArchiveImporterTest, profilesAreMatchedByTheirNamesOrAddedWithTheirImages)
{
    // Both brokerages are called Acme and neither has a public name, which is not enough for a
    // match: the bundled one is added, making two.
    BrokerageProfile unnamed = BrokerageProfile::make(QStringLiteral("Acme"));  // empty public name
    BrokerageProfile existing = BrokerageProfile::make(QStringLiteral("Acme"));
    home.store().setBrokerageProfiles({existing});
    AgentProfile ann = AgentProfile::make(QStringLiteral("Ann"));
    ann.email = QStringLiteral("ann@old.example");
    home.store().setAgentProfiles({ann});

    // Starts as a copy of Ann, so even the id is equal, but the email is then changed. That must
    // not count as a match: the store gets a second Ann and the old one stays.
    AgentProfile bundledAnn = ann;
    bundledAnn.email = QStringLiteral("ann@new.example");
    // No profile in the store has this id. The bundled team takes it below, and the import has to
    // translate it to the added team's new id in both agents.
    bundledAnn.teamProfileID = QUuid::createUuid();
    bundledAnn.agentPhotoRef = FileRef{QStringLiteral("branding/assets/ann.jpg"), std::nullopt, std::nullopt};
    AgentProfile bob = AgentProfile::make(QStringLiteral("Bob"));
    bob.teamProfileID = bundledAnn.teamProfileID;
    bob.agentPhotoRef = FileRef{QStringLiteral("/home/exporter/bob.jpg"), std::nullopt, std::nullopt};
    TeamProfile team = TeamProfile::make(QStringLiteral("The Team"));
    team.id = *bundledAnn.teamProfileID;
    unnamed.logoRef = FileRef{QStringLiteral("branding/assets/logo"), std::nullopt, std::nullopt};
    bundle.file(QStringLiteral("branding/assets/ann.jpg"), "ann");
    bundle.file(QStringLiteral("branding/assets/logo"), "logo");
    bundle.profile(QStringLiteral("brokerage.json"), unnamed);
    bundle.profile(QStringLiteral("team.json"), team);
    bundle.profile(QStringLiteral("agent.json"), bundledAnn);
    bundle.profile(QStringLiteral("coagent.json"), bob);

    const auto result = importIt();
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const ProjectStore& store = home.store();
    ASSERT_EQ(store.brokerageProfiles().size(), 2);
    const BrokerageProfile& addedBrokerage = store.brokerageProfiles().first();
    EXPECT_NE(addedBrokerage.id, unnamed.id);
    EXPECT_EQ(result->project.brokerageProfileID, addedBrokerage.id);
    ASSERT_TRUE(addedBrokerage.logoRef);
    EXPECT_TRUE(addedBrokerage.logoRef->path.startsWith(AppPaths::brandAssets() + u'/'));
    // The bundled file is called logo, with no extension, and is stored with .img.
    EXPECT_TRUE(addedBrokerage.logoRef->path.endsWith(QStringLiteral(".img")));
    EXPECT_EQ(readFile(addedBrokerage.logoRef->path), "logo");

    ASSERT_EQ(store.teamProfiles().size(), 1);
    const TeamProfile& addedTeam = store.teamProfiles().first();
    EXPECT_NE(addedTeam.id, team.id);
    // No brokerage link was set on the bundled team; the import ties it to the brokerage that came
    // with it.
    EXPECT_EQ(addedTeam.brokerageProfileID, addedBrokerage.id);

    // The agent is added before the co-agent and each goes to the front, so the list reads Bob,
    // new Ann, old Ann.
    ASSERT_EQ(store.agentProfiles().size(), 3);
    const AgentProfile& addedBob = store.agentProfiles()[0];
    const AgentProfile& addedAnn = store.agentProfiles()[1];
    EXPECT_EQ(store.agentProfiles()[2], ann) << "a matched or passed-over profile is never changed";
    EXPECT_EQ(addedAnn.email, QStringLiteral("ann@new.example"));
    EXPECT_EQ(result->project.agentProfileID, addedAnn.id);
    EXPECT_EQ(result->project.coAgentProfileID, addedBob.id);
    EXPECT_EQ(addedAnn.teamProfileID, addedTeam.id);
    EXPECT_EQ(addedBob.teamProfileID, addedTeam.id);
    EXPECT_EQ(readFile(addedAnn.agentPhotoRef->path), "ann");
    EXPECT_FALSE(addedBob.agentPhotoRef) << "a picture outside the bundle is dropped";

    // The same bundle again finds what the first import added.
    const auto again = importIt();
    ASSERT_TRUE(again);
    EXPECT_EQ(store.brokerageProfiles().size(), 3) << "a brokerage without a public name is always added";
    EXPECT_EQ(store.teamProfiles().size(), 1);
    EXPECT_EQ(store.agentProfiles().size(), 3);
    EXPECT_EQ(again->project.agentProfileID, addedAnn.id);
}

TEST_F(ListingArchiveImporterTest, linksFollowTheMatchedProfilesAndUnknownOnesAreCleared)
{
    BrokerageProfile existing = BrokerageProfile::make(QStringLiteral("Acme"));
    existing.brokerageName = QStringLiteral("Acme Realty");
    AgentProfile kept = AgentProfile::make(QStringLiteral("Kept"));
    home.store().setBrokerageProfiles({existing});
    home.store().setAgentProfiles({kept});

    NationalBrand national;
    national.name = QStringLiteral("Franchise");
    // Has the same public name under a new id, so the match has to come from the name.
    BrokerageProfile bundled = existing;
    bundled.id = QUuid::createUuid();
    bundle.profile(QStringLiteral("national.json"), national);
    bundle.profile(QStringLiteral("brokerage.json"), bundled);
    listing.agentProfileID = kept.id;               // no agent file: the link stays when it is known
    listing.coAgentProfileID = QUuid::createUuid();  // and goes when it is not

    const auto result = importIt();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->project.brokerageProfileID, existing.id);
    EXPECT_EQ(home.store().brokerageProfiles().first(), existing);
    ASSERT_EQ(home.store().nationalBrands().size(), 1);
    // The national brand is added, but the matched brokerage is not changed to point at it.
    EXPECT_NE(home.store().brokerageProfiles().first().nationalBrandID, home.store().nationalBrands().first().id);
    EXPECT_EQ(result->project.agentProfileID, kept.id);
    EXPECT_FALSE(result->project.coAgentProfileID);
}

TEST_F(ListingArchiveImporterTest, aFailedImageCopyUndoesTheListingButKeepsEarlierProfiles)
{
    // Has no image to copy, so it can be added before the team's logo makes the import fail.
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("New"));
    brokerage.brokerageName = QStringLiteral("New Realty");
    TeamProfile team = TeamProfile::make(QStringLiteral("Team"));
    team.logoRef = FileRef{QStringLiteral("branding/assets/team.png"), std::nullopt, std::nullopt};
    bundle.file(QStringLiteral("branding/assets/team.png"));
    bundle.profile(QStringLiteral("brokerage.json"), brokerage);
    bundle.profile(QStringLiteral("team.json"), team);
    // With a plain file in place of the folder, nothing can be created below it, so copying the
    // team logo fails whichever user runs the test. Taking away write permission would not stop
    // root.
    QDir(AppPaths::brandAssets()).removeRecursively();
    writeBundleFile(AppPaths::brandAssets(), "a file where the folder should be");

    const auto result = importIt();
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().isNotALibrary());
    EXPECT_TRUE(home.store().projects().isEmpty());
    EXPECT_TRUE(importedFolders().isEmpty());
    ASSERT_EQ(home.store().brokerageProfiles().size(), 1);
    EXPECT_EQ(home.store().brokerageProfiles().first().brokerageName, QStringLiteral("New Realty"));
}

// ---- Hostile bundles ----

TEST_F(ListingArchiveImporterTest, olderBrandingKeysOfTheListingBringNoOutsidePicturesIn)
{
    // Flat branding keys of older listings name pictures by the exporting machine's paths.
    QJsonObject older = toJson(listing);
    older.insert(QStringLiteral("agentName"), QStringLiteral("Ann"));
    // One picture is named by a plain path and the other by a reference object. Both must be
    // dropped, while agentName, which is only text, is kept.
    older.insert(QStringLiteral("logoPath"), QStringLiteral("/home/exporter/logo.png"));
    older.insert(QStringLiteral("agentPhotoRef"), toJson(FileRef{QStringLiteral("/home/exporter/ann.jpg"), {}, {}}));
    bundle.file(QStringLiteral("project.json"), Json::serialize(older));

    // Calls importBundle directly, since importIt would write project.json anew from listing and
    // lose the older keys.
    const auto result = ListingArchiveImporter::importBundle(bundle.path(), home.store());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_TRUE(result->project.legacyBranding);
    EXPECT_EQ(result->project.legacyBranding->agentName, QStringLiteral("Ann"));
    EXPECT_FALSE(result->project.legacyBranding->logoRef);
    EXPECT_FALSE(result->project.legacyBranding->agentPhotoRef);
    EXPECT_EQ(home.store().projects().first(), result->project);
}

TEST_F(ListingArchiveImporterTest, mediaThatLeaveTheBundleOrAreNoRegularFileFailTheImportUnread)
{
    const QString secret = writeBundleFile(m_dir.filePath(QStringLiteral("secret/passwd")), "secret");
    const struct {
        const char* name;
        std::function<QString(BundleBuilder&)> plant;  // answers the stored media path
    } cases[] = {
        {"link to a file outside", [&](BundleBuilder& b) {
             QDir().mkpath(b.path() + QStringLiteral("/sources/0"));
             // The stored path 0/a.jpg is an ordinary one inside sources; only looking at the link
             // shows that it leads out.
             QFile::link(secret, b.path() + QStringLiteral("/sources/0/a.jpg"));
             return QStringLiteral("0/a.jpg");
         }},
        {"parent path", [](BundleBuilder&) { return QStringLiteral("0/../../../secret/passwd"); }},
        {"absolute path", [&](BundleBuilder&) { return secret; }},
        {"linked sources folder", [&](BundleBuilder& b) {
             // The folder has to go first, since QFile::link does not replace something that
             // exists. After that, passwd is a regular file reached through a linked folder, so
             // checking only the last part of the path would not notice.
             QDir(b.path() + QStringLiteral("/sources")).removeRecursively();
             QFile::link(QFileInfo(secret).path(), b.path() + QStringLiteral("/sources"));
             return QStringLiteral("passwd");
         }},
        {"missing file", [](BundleBuilder&) { return QStringLiteral("7/gone.jpg"); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        BundleBuilder hostile(dir.filePath(QStringLiteral("x.quintara")));
        // Makes sources exist with a file that no case names, so that 0/a.jpg is free for the
        // link.
        hostile.file(QStringLiteral("sources/0/b.jpg"));
        Project project = listing;
        // plant may rearrange the bundle's folders before it answers the path, so it runs before
        // the listing that names this path is written.
        project.photos = {ProjectPhoto::make(c.plant(hostile))};
        hostile.listing(project);
        const auto result = ListingArchiveImporter::importBundle(hostile.path(), home.store());
        // Unlike a track, which is dropped when its file is missing, a photo that cannot be
        // brought in fails the import and leaves neither a folder nor a listing.
        EXPECT_FALSE(result) << c.name;
        EXPECT_TRUE(importedFolders().isEmpty()) << c.name;
        EXPECT_TRUE(home.store().projects().isEmpty()) << c.name;
    }
}

TEST_F(ListingArchiveImporterTest, aPipeInTheBundleIsRefusedWithoutBeingOpened)
{
    QDir().mkpath(bundle.path() + QStringLiteral("/sources/1"));
    const NamedPipe media(bundle.path() + QStringLiteral("/sources/1/pipe.jpg"));
    QDir().mkpath(bundle.path() + QStringLiteral("/clips"));
    const NamedPipe clip(bundle.path() + QStringLiteral("/clips/") + archiveClipName("pipe"));
    ASSERT_TRUE(media.made() && clip.made());

    // The file half runs on a thread of its own here, so a hang shows as a failure.
    const auto stage = [&] {
        bundle.listing(listing);
        // A default expected holds a value, so a stage call that did not finish would look like
        // success; the checks on returnsWithin are what report that case.
        std::expected<ListingArchiveImporter::Staged, ListingArchiveError> staged;
        // Nested so that both pipes are watched around one call: the inner wait belongs to the
        // clip pipe and the outer one to the media pipe, each with five seconds.
        EXPECT_TRUE(media.returnsWithin(std::chrono::seconds(5), [&] {
            EXPECT_TRUE(clip.returnsWithin(std::chrono::seconds(5),
                                           [&] { staged = ListingArchiveImporter::stage(bundle.path()); }));
        }));
        return staged;
    };

    // As a clip it is skipped and the import goes on.
    auto staged = stage();
    // The listing names only 0/a.jpg so far, so the pipe under sources/1 does not matter yet.
    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->restoredClips, 0);
    EXPECT_FALSE(QFileInfo::exists(AppPaths::renderCache() + u'/' + archiveClipName("pipe")));

    // As a media file it fails the import.
    listing.photos.append(ProjectPhoto::make(QStringLiteral("1/pipe.jpg")));
    EXPECT_FALSE(stage());
}

TEST_F(ListingArchiveImporterTest, linkedAudioClipsAndImagesAreTreatedAsMissing)
{
    const QString secret = writeBundleFile(m_dir.filePath(QStringLiteral("secret/key.png")), "secret");
    QDir().mkpath(bundle.path() + QStringLiteral("/audio"));
    QFile::link(secret, bundle.path() + QStringLiteral("/audio/music-horizontal.mp3"));
    QDir().mkpath(bundle.path() + QStringLiteral("/clips"));
    // The name is a valid clip name, so being a link is the only thing that keeps it out of the
    // cache.
    QFile::link(secret, bundle.path() + QStringLiteral("/clips/") + archiveClipName("linked"));
    QDir().mkpath(bundle.path() + QStringLiteral("/branding/assets"));
    QFile::link(secret, bundle.path() + QStringLiteral("/branding/assets/logo.png"));
    listing.horizontalMusicTrackPath = QStringLiteral("audio/music-horizontal.mp3");
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("B"));
    brokerage.logoRef = FileRef{QStringLiteral("branding/assets/logo.png"), std::nullopt, std::nullopt};
    bundle.profile(QStringLiteral("brokerage.json"), brokerage);

    const auto result = importIt();
    // In contrast to a linked photo, these links do not fail the import: the track and logo
    // references are cleared and the clip is not counted.
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_FALSE(result->project.horizontalMusicTrackPath);
    EXPECT_EQ(result->restoredClips, 0);
    EXPECT_FALSE(home.store().brokerageProfiles().first().logoRef);
    EXPECT_TRUE(filesBelow(AppPaths::renderCache()).isEmpty());
}

TEST_F(ListingArchiveImporterTest, aFileNamedThousandsOfTimesIsCopiedOnceAndAllItsNamesPointAtTheCopy)
{
    bundle.file(QStringLiteral("audio/voiceover-horizontal.wav"), "voice");
    bundle.file(QStringLiteral("audio/voiceover-horizontal.wav.timings.json"), "[]");
    listing.photos.clear();
    // 3000 photos, one whole track and 500 sections make 3501 names, which stays below the limit
    // of 5000, while only three files exist behind them.
    for (int i = 0; i < 3000; ++i)
        listing.photos.append(ProjectPhoto::make(QStringLiteral("0/a.jpg")));
    VOSection section;
    section.trackPath = QStringLiteral("audio/voiceover-horizontal.wav");
    listing.horizontalVoiceover.trackPath = section.trackPath;
    for (int i = 0; i < 500; ++i)
        listing.horizontalVoiceover.sections.append(section);

    const auto result = importIt();
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const Project& imported = result->project;
    const QString folder = AppPaths::libraryMedia(imported.id);
    ASSERT_EQ(imported.photos.size(), 3000);
    for (const ProjectPhoto& photo : imported.photos)
        ASSERT_EQ(photo.path, imported.photos[0].path);
    EXPECT_EQ(readFile(imported.photos[0].path), "a");
    for (const VOSection& restored : imported.horizontalVoiceover.sections)
        ASSERT_EQ(restored.trackPath, imported.horizontalVoiceover.trackPath);
    EXPECT_EQ(filesBelow(folder), (QStringList{QStringLiteral("0/a.jpg"), QStringLiteral("audio/voiceover-horizontal.wav"),
                                               QStringLiteral("audio/voiceover-horizontal.wav.timings.json")}));
}

TEST_F(ListingArchiveImporterTest, aListingNamingMoreFilesThanAnArchiveHoldsIsRefusedWithNothingCopied)
{
    listing.photos.clear();
    for (qsizetype i = 0; i < ListingArchiveImporter::fileLimit; ++i)
        listing.photos.append(ProjectPhoto::make(QStringLiteral("0/a.jpg")));
    // The section has no track and still counts, so the listing comes to 5000 + 1 = 5001. The
    // photos all name one file, which shows that the limit is on names and not on distinct files.
    listing.verticalVoiceover.sections = {VOSection{}};

    const auto result = importIt();
    ASSERT_FALSE(result);
    const auto* tooMany = std::get_if<ListingArchiveError::TooManyFiles>(&result.error().reason);
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(*tooMany, (ListingArchiveError::TooManyFiles{ListingArchiveImporter::fileLimit + 1, ListingArchiveImporter::fileLimit}));
    // The message has its numbers written out, so changing fileLimit means changing this text too.
    EXPECT_EQ(result.error().description(),
              QStringLiteral("This archive's listing names 5001 files; an archive can bring in at most 5000, so nothing "
                             "was imported."));
    EXPECT_TRUE(importedFolders().isEmpty());
    EXPECT_TRUE(home.store().projects().isEmpty());
}
