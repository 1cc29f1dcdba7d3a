/*
 * Runs real exports of a listing into a bundle folder and reads the result back. Tests put media,
 * profiles or cached clips in place, then usually go through exportListing, which takes a snapshot
 * of the listing and the store and hands it to run. The checks cover the files on disk,
 * project.json, manifest.json and the returned counts. The fixture keeps one destination per test,
 * so a second export in the same test lands on the first and shows how a bundle is replaced.
 */
#include "Services/Library/ListingArchiveExporter.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"
#include "support/ListingArchiveFixtures.h"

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

class ListingArchiveExporterTest : public ::testing::Test {
protected:
    QString source(const QString& relative, const QByteArray& bytes = "bytes")
    {
        return writeBundleFile(home.root().filePath(QStringLiteral("Shoot/") + relative), bytes);
    }
    // Nothing in the fixture makes the Archive folder, so the first export has to make it.
    QString destination() const { return m_out.filePath(QStringLiteral("Archive/Main St.quintara")); }
    QString inBundle(const QString& relative) const { return QDir(destination()).filePath(relative); }

    // Options are taken by value, so the callback is set on a copy, where it replaces one the test
    // may have passed in. Names from later exports are appended, so reported holding a single list
    // proves a single call.
    std::expected<ListingArchiveExporter::Result, FileError> exportListing(const Project& listing,
                                                                           const QStringList& keys = {},
                                                                           ListingArchiveExporter::Options options = {})
    {
        options.reportMissing = [this](const QStringList& names) { reported.append(names); };
        return ListingArchiveExporter::run(ListingArchiveExporter::snapshot(listing, home.store(), keys), destination(),
                                           options);
    }

    Home home;
    Project listing = Project::make(QStringLiteral("Main St"), QStringLiteral("12 Main St, Springfield"));
    QList<QStringList> reported;
    QTemporaryDir m_out;
};

// Varies only the seed, so two seeds stand for two clips with equal settings. Tests write the key
// plus .mp4 into the render cache to make a clip present, and leave the file out to make it
// missing.
QString archiveClipKey(const char* seed)
{
    return ClipCache::key(seed, QStringLiteral("prompt"), QStringLiteral("kling"), QStringLiteral("v1"), 5,
                          QStringLiteral("1280:720"));
}

}  // namespace

TEST_F(ListingArchiveExporterTest, missingMediaAreLeftOutNamedAndReportedOnce)
{
    const QString first = source(QStringLiteral("a.jpg"), "first");
    const QString gone = home.root().filePath(QStringLiteral("Shoot/gone.jpg"));
    const QString third = source(QStringLiteral("day2/a.jpg"), "third");
    // Two of the paths end in a.jpg. The exporter puts each photo in a folder named by its
    // position in the listing, so they become 0/a.jpg and 2/a.jpg, and position 1 stays unused for
    // the missing file.
    for (const QString& path : {first, gone, third})
        listing.photos.append(ProjectPhoto::make(path));
    ThumbnailConfig covers;
    // The cover uses the same file as the third photo and must end up naming that copy, 2/a.jpg,
    // instead of adding another.
    covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{third}, std::nullopt}};
    listing.thumbnailConfig = covers;
    listing.folderRef = FileRef{home.root().filePath(QStringLiteral("Shoot")), std::nullopt, std::nullopt};

    const auto result = exportListing(listing);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(filesBelow(inBundle(QStringLiteral("sources"))),
              (QStringList{QStringLiteral("0/a.jpg"), QStringLiteral("2/a.jpg")}));
    EXPECT_EQ(readFile(inBundle(QStringLiteral("sources/2/a.jpg"))), "third");
    EXPECT_EQ(reported, QList<QStringList>{{QStringLiteral("gone.jpg")}});
    EXPECT_EQ(result->missingSources, QStringList{QStringLiteral("gone.jpg")});
    EXPECT_TRUE(readFile(inBundle(QStringLiteral("missing-sources.txt"))).startsWith("1 source file(s) were missing"));
    EXPECT_TRUE(readFile(inBundle(QStringLiteral("missing-sources.txt"))).endsWith(":\ngone.jpg\n"));

    const auto written = Project::fromJson(readObject(inBundle(QStringLiteral("project.json"))));
    ASSERT_TRUE(written);
    ASSERT_EQ(written->photos.size(), 2);
    EXPECT_EQ(written->id, listing.id);
    EXPECT_EQ(written->photos[0].path, QStringLiteral("0/a.jpg"));
    // The photo list closes up where the missing one was, but the stored path keeps the old
    // position: index 1 points at 2/a.jpg and has the id of the original third photo.
    EXPECT_EQ(written->photos[1].path, QStringLiteral("2/a.jpg"));
    EXPECT_EQ(written->photos[1].id, listing.photos[2].id);
    // The source folder is a path on the exporting machine and is not carried over.
    EXPECT_FALSE(written->folderRef);
    EXPECT_EQ(std::get<ThumbnailHero::Still>(written->thumbnailConfig->heroes[0].source).path, QStringLiteral("2/a.jpg"));

    const QJsonObject manifest = readObject(inBundle(QStringLiteral("manifest.json")));
    // Counts the photos the listing had, 3, not the 2 files that were copied.
    EXPECT_EQ(manifest.value(QStringLiteral("photoCount")).toInt(), 3);
    EXPECT_EQ(manifest.value(QStringLiteral("version")).toInt(), 1);
    // These folders are made even when nothing goes into them, while outputs appears only when
    // films are asked for.
    for (const char* folder : {"clips", "audio", "branding/assets"})
        EXPECT_TRUE(QFileInfo(inBundle(QString::fromUtf8(folder))).isDir()) << folder;
    EXPECT_FALSE(QFileInfo::exists(inBundle(QStringLiteral("outputs"))));
}

TEST_F(ListingArchiveExporterTest, aListingWithoutMediaGivesEmptyFoldersAndNoNote)
{
    // The trailing slash must not change where the bundle goes; the folder listing below would
    // show a second entry or a staging folder left beside it.
    const auto result = ListingArchiveExporter::run(ListingArchiveExporter::snapshot(listing, home.store(), {}),
                                                    destination() + u'/');
    ASSERT_TRUE(result);
    EXPECT_EQ(QDir(m_out.filePath(QStringLiteral("Archive"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Main St.quintara")});
    // filesBelow lists files only, so the empty folders do not show. With nothing missing, no
    // missing-sources.txt is written.
    EXPECT_EQ(filesBelow(destination()), (QStringList{QStringLiteral("manifest.json"), QStringLiteral("project.json")}));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(readObject(inBundle(QStringLiteral("manifest.json"))).value(QStringLiteral("photoCount")).toInt(), 0);
}

TEST_F(ListingArchiveExporterTest, audioIsCopiedOncePerTrackWithItsWordTimings)
{
    const QString voice = source(QStringLiteral("vo.wav"), "voice");
    // The listing does not mention this file. The exporter has to find it by the audio path plus
    // .timings.json and keep the names of the pair in step.
    source(QStringLiteral("vo.wav.timings.json"), "[]");
    // Has no extension, and the export is expected to give the copy .m4a.
    const QString bare = source(QStringLiteral("bed"), "music");
    const QString tour = source(QStringLiteral("tour.mp3"), "tour");
    listing.horizontalMusicTrackPath = bare;
    listing.verticalMusicTrackPath = home.root().filePath(QStringLiteral("Shoot/deleted.mp3"));
    listing.ririvMusicTrackPath = source(QStringLiteral("pulse.mp3"), "pulse");
    listing.pingMusicTrackPath = QStringLiteral("/elsewhere/ping.mp3");
    listing.horizontalVoiceover.trackPath = voice;
    listing.verticalVoiceover.trackPath = voice;
    VOSection a;
    a.role = QStringLiteral("tour");
    a.trackPath = tour;
    // Shares role and track with a. Sections get one copy each, told apart by their index:
    // voiceover-vertical-0-tour.mp3 and voiceover-vertical-1-tour.mp3. The two lanes' whole
    // tracks, in contrast, share one file named after the horizontal lane.
    VOSection b = a;
    b.id = QUuid::createUuid();
    listing.verticalVoiceover.sections = {a, b};

    ASSERT_TRUE(exportListing(listing));
    EXPECT_EQ(filesBelow(inBundle(QStringLiteral("audio"))),
              (QStringList{QStringLiteral("music-horizontal.m4a"), QStringLiteral("music-ririv.mp3"),
                           QStringLiteral("voiceover-horizontal.wav"),
                           QStringLiteral("voiceover-horizontal.wav.timings.json"),
                           QStringLiteral("voiceover-vertical-0-tour.mp3"), QStringLiteral("voiceover-vertical-1-tour.mp3")}));
    const auto written = Project::fromJson(readObject(inBundle(QStringLiteral("project.json"))));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->horizontalMusicTrackPath, QStringLiteral("audio/music-horizontal.m4a"));
    EXPECT_EQ(written->verticalMusicTrackPath, std::nullopt);
    // The lanes' own music travels like the rest; a track that is gone is not named.
    EXPECT_EQ(written->ririvMusicTrackPath, QStringLiteral("audio/music-ririv.mp3"));
    EXPECT_EQ(readFile(inBundle(QStringLiteral("audio/music-ririv.mp3"))), "pulse");
    EXPECT_EQ(written->pingMusicTrackPath, std::nullopt);
    EXPECT_EQ(written->horizontalVoiceover.trackPath, QStringLiteral("audio/voiceover-horizontal.wav"));
    EXPECT_EQ(written->verticalVoiceover.trackPath, QStringLiteral("audio/voiceover-horizontal.wav"));
    EXPECT_EQ(written->verticalVoiceover.sections[1].trackPath, QStringLiteral("audio/voiceover-vertical-1-tour.mp3"));
}

TEST_F(ListingArchiveExporterTest, profilesCarryCopiesOfTheirImagesAndMissingOnesBecomeAbsent)
{
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Acme"));
    brokerage.brokerageName = QStringLiteral("Acme Realty");
    brokerage.logoRef = FileRef{home.root().filePath(QStringLiteral("Logos/gone.png")), std::nullopt, std::nullopt};
    brokerage.logos = LogoSet{FileRef{source(QStringLiteral("wide"), "wide"), std::nullopt, std::nullopt}, {}, {}};
    brokerage.nationalBrandID = QUuid::createUuid();  // not in the store
    AgentProfile agent = AgentProfile::make(QStringLiteral("Ann"));
    agent.agentPhotoRef = FileRef{source(QStringLiteral("ann.jpg"), "ann"), std::nullopt, QStringLiteral("Ann")};
    home.store().setBrokerageProfiles({brokerage});
    home.store().setAgentProfiles({agent});
    listing.brokerageProfileID = brokerage.id;
    listing.agentProfileID = agent.id;

    ASSERT_TRUE(exportListing(listing));
    // The filter leaves out the copied images under branding/assets. No national.json may appear,
    // since the brand id finds nothing in the store.
    EXPECT_EQ(filesBelow(inBundle(QStringLiteral("branding"))).filter(QStringLiteral(".json")),
              (QStringList{QStringLiteral("agent.json"), QStringLiteral("brokerage.json")}));
    const auto written = BrokerageProfile::fromJson(readObject(inBundle(QStringLiteral("branding/brokerage.json"))));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->id, brokerage.id);
    EXPECT_FALSE(written->logoRef);
    ASSERT_TRUE(written->logos && written->logos->landscape);
    // The source is called wide, without an extension, so the copy gets .img.
    EXPECT_TRUE(written->logos->landscape->path.endsWith(QStringLiteral(".img")));
    EXPECT_EQ(readFile(inBundle(written->logos->landscape->path)), "wide");
    const auto writtenAgent = AgentProfile::fromJson(readObject(inBundle(QStringLiteral("branding/agent.json"))));
    ASSERT_TRUE(writtenAgent && writtenAgent->agentPhotoRef);
    EXPECT_TRUE(writtenAgent->agentPhotoRef->path.startsWith(QStringLiteral("branding/assets/")));
    EXPECT_FALSE(writtenAgent->agentPhotoRef->displayName);
}

TEST_F(ListingArchiveExporterTest, clipsThatCannotGoInAreReportedAndFilmsComeOnlyWhenAsked)
{
    const QString cached = archiveClipKey("cached");
    const QString elsewhere = archiveClipKey("other tier");
    writeBundleFile(AppPaths::renderCache() + u'/' + cached + QStringLiteral(".mp4"), "clip");
    const QString films = AppPaths::outputFolder(listing.address);
    writeBundleFile(films + QStringLiteral("/Main St 16x9.MP4"), "film");
    writeBundleFile(films + QStringLiteral("/cover.jpg"), "cover");

    const auto core = exportListing(listing, {cached, elsewhere});
    ASSERT_TRUE(core);
    EXPECT_EQ(core->clipCount, 1);
    EXPECT_EQ(core->missingClips, QStringList{elsewhere});
    EXPECT_EQ(readObject(inBundle(QStringLiteral("manifest.json"))).value(QStringLiteral("clipCount")).toInt(), 1);
    EXPECT_EQ(readFile(inBundle(QStringLiteral("clips/") + cached + QStringLiteral(".mp4"))), "clip");
    EXPECT_FALSE(QFileInfo::exists(inBundle(QStringLiteral("outputs"))));

    // Exported again over the first bundle, which is replaced whole.
    ListingArchiveExporter::Options full;
    full.includeOutputs = true;
    // An empty key list is passed this time. The clips folder being empty afterwards shows that
    // the clip of the first export was not merged into the new bundle.
    const auto withFilms = exportListing(listing, {}, full);
    ASSERT_TRUE(withFilms);
    // The extension is matched without regard to case, and cover.jpg is left out because it is no
    // film.
    EXPECT_EQ(filesBelow(inBundle(QStringLiteral("outputs"))), QStringList{QStringLiteral("Main St 16x9.MP4")});
    EXPECT_TRUE(filesBelow(inBundle(QStringLiteral("clips"))).isEmpty());
}

TEST_F(ListingArchiveExporterTest, aStoppedExportLeavesTheEarlierBundleAndNoStagingBehind)
{
    for (int i = 0; i < 5; ++i)
        listing.photos.append(ProjectPhoto::make(source(QStringLiteral("%1.jpg").arg(i))));
    ASSERT_TRUE(exportListing(Project::make(QStringLiteral("Old"), QStringLiteral("Old St"))));
    const QByteArray before = readFile(inBundle(QStringLiteral("project.json")));

    std::stop_source stop;
    ListingArchiveExporter::Options options;
    QList<double> seen;
    options.progress = [&](double share) {
        // The stop is requested from inside the export at its second progress report, so it
        // arrives once work has begun and not before the call.
        seen.append(share);
        if (seen.size() == 2)
            stop.request_stop();
    };
    options.stop = stop.get_token();
    const auto result = exportListing(listing, {}, options);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancelled());
    EXPECT_EQ(readFile(inBundle(QStringLiteral("project.json"))), before);
    // Hidden entries are listed too, to catch a staging folder left beside the bundle.
    EXPECT_EQ(QDir(m_out.filePath(QStringLiteral("Archive"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Main St.quintara")});
    // Progress may repeat a value but not go back.
    EXPECT_TRUE(std::is_sorted(seen.cbegin(), seen.cend()));
}

TEST_F(ListingArchiveExporterTest, aClipKeyNamedTwiceIsCopiedAndCountedOnce)
{
    const QString cached = archiveClipKey("shared by two films");
    const QString elsewhere = archiveClipKey("not cached");
    writeBundleFile(AppPaths::renderCache() + u'/' + cached + QStringLiteral(".mp4"), "clip");

    // Four names but two distinct keys: the cached one counts once and the other is listed once,
    // so repeats are dropped on both sides.
    const auto result = exportListing(listing, {cached, elsewhere, cached, elsewhere});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->clipCount, 1);
    EXPECT_EQ(result->missingClips, QStringList{elsewhere});
    EXPECT_EQ(readObject(inBundle(QStringLiteral("manifest.json"))).value(QStringLiteral("clipCount")).toInt(), 1);
}
