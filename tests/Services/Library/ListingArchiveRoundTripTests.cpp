/*
 * Builds a listing with photos, sound tracks, captions, profiles, a cached clip and a finished
 * film in one temporary home, exports it to a bundle, then imports that bundle into a second home.
 * The two homes live in separate scopes, and the directory holding the bundle is declared outside
 * both, so it outlasts the first. The project, its media bytes and its caption words are also kept
 * in memory for comparison. The expected listing is the original reread from its JSON, with the
 * ids, creation date, paths and profile links that an import replaces written over it.
 */
#include "Services/Library/ListingArchiveExporter.h"
#include "Services/Library/ListingArchiveImporter.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"
#include "Support/SpokenCaptions.h"
#include "support/ListingArchiveFixtures.h"
#include "support/MediaFixtures.h"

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

// A listing with real media travels through a bundle into a fresh home and comes back whole.
TEST(ListingArchiveRoundTripTest, aListingExportedFromOneHomeIsImportedIntoAnotherIntact)
{
    QTemporaryDir travel;
    const QString bundle = travel.filePath(QStringLiteral("Main St.quintara"));
    // This key names the cached clip's file in the first home and again in the second, so the clip
    // is found by its key rather than by a path stored in the listing.
    const QString clipKey = ClipCache::key("still", QStringLiteral("push in"), QStringLiteral("kling"),
                                           QStringLiteral("v1"), 5, QStringLiteral("1280:720"));
    const QList<WordTiming> words = {{QStringLiteral("Welcome"), 0.1, 0.6}, {QStringLiteral("home"), 0.7, 1.1}};
    Project original;
    QList<QByteArray> mediaBytes;
    QByteArray logoBytes;

    {
        Home origin;
        const QString shoot = origin.root().filePath(QStringLiteral("Shoot"));
        const QString still = MediaFixtures::writeJpeg(shoot + QStringLiteral("/front.jpg"), QSize(32, 24));
        MediaFixtures::ClipOptions clipOptions;
        const QString clip = MediaFixtures::writeClip(shoot + QStringLiteral("/walk.mp4"), clipOptions);
        MediaFixtures::ClipOptions audioOnly;
        // An empty picture size is what makes these options sound only. The music and the voice
        // track share them.
        audioOnly.size = QSize();
        const QString music = MediaFixtures::writeClip(shoot + QStringLiteral("/bed.m4a"), audioOnly);
        const QString voice = MediaFixtures::writeClip(shoot + QStringLiteral("/vo.m4a"), audioOnly);
        ASSERT_FALSE(still.isEmpty() || clip.isEmpty() || music.isEmpty() || voice.isEmpty());
        // The words are saved against the voice track's path and are not part of the project, so
        // the JSON comparison below cannot notice their loss. They are loaded again through the
        // imported path.
        ASSERT_TRUE(SpokenCaptions::save(words, voice));
        const QString logo = MediaFixtures::writePng(shoot + QStringLiteral("/logo.png"), QSize(16, 8));
        logoBytes = readFile(logo);

        BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Acme"));
        brokerage.brokerageName = QStringLiteral("Acme Realty");
        brokerage.logoRef = FileRef{logo, std::nullopt, std::nullopt};
        AgentProfile agent = AgentProfile::make(QStringLiteral("Ann"));
        agent.email = QStringLiteral("ann@example.com");
        origin.store().setBrokerageProfiles({brokerage});
        origin.store().setAgentProfiles({agent});

        original = Project::make(QStringLiteral("Main St"), QStringLiteral("12 Main St, Springfield"));
        original.createdAt = QDateTime(QDate(2025, 2, 1), QTime(9, 0), Qt::UTC);
        original.photos = {ProjectPhoto::make(still), ProjectPhoto::make(clip)};
        original.photos[1].clip.trimStart = 0.25;
        // The cut puts the clip before the still, the reverse of the photo list, so a cut rebuilt
        // from the order of the media would not match.
        original.horizontalCut = QList<QUuid>{original.photos[1].id, original.photos[0].id};
        original.horizontalMusicTrackPath = music;
        original.horizontalVoiceover.trackPath = voice;
        original.brokerageProfileID = brokerage.id;
        original.agentProfileID = agent.id;
        original.price = QStringLiteral("$1,250,000");
        original.folderRef = FileRef{shoot, std::nullopt, std::nullopt};
        ThumbnailConfig covers;
        // The cover uses the same file as the first photo. After the import it has to point at
        // that photo's copy, not at a path in the old home.
        covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{still}, 0.4}};
        original.thumbnailConfig = covers;
        origin.store().setProjects({original});
        for (const ProjectPhoto& photo : original.photos)
            mediaBytes.append(readFile(photo.path));

        // Plain text stands in for both the cached clip and the film, so these two have to travel
        // as bytes, without being opened as video.
        writeBundleFile(AppPaths::renderCache() + u'/' + clipKey + QStringLiteral(".mp4"), "paid-for clip");
        writeBundleFile(AppPaths::outputFolder(original.address) + QStringLiteral("/Main St 16x9.mp4"), "film");

        ListingArchiveExporter::Options options;
        options.includeOutputs = true;
        const auto exported = ListingArchiveExporter::run(
            ListingArchiveExporter::snapshot(original, origin.store(), {clipKey}), bundle, options);
        ASSERT_TRUE(exported) << exported.error().description().toStdString();
        EXPECT_EQ(exported->clipCount, 1);
    }

    Home fresh;
    const auto imported = ListingArchiveImporter::importBundle(bundle, fresh.store());
    ASSERT_TRUE(imported) << imported.error().description().toStdString();
    EXPECT_EQ(imported->restoredClips, 1);
    const Project& back = imported->project;
    // The import gives the listing a new id even though the store it enters is empty.
    EXPECT_NE(back.id, original.id);
    const QString media = AppPaths::libraryMedia(back.id);

    // Everything but what a new home must change comes back as the listing's own JSON form
    // would read it back.
    auto reread = Project::fromJson(toJson(original));
    ASSERT_TRUE(reread);
    Project expected = *reread;
    expected.id = back.id;
    expected.createdAt = back.createdAt;
    // Each item gets a folder named by its position in the list, so two items with the same file
    // name would not collide: front.jpg goes to 0/ and walk.mp4 to 1/.
    expected.photos[0].path = media + QStringLiteral("/0/front.jpg");
    expected.photos[1].path = media + QStringLiteral("/1/walk.mp4");
    expected.folderRef = FileRef{media, std::nullopt, std::nullopt};
    expected.horizontalMusicTrackPath = media + QStringLiteral("/audio/music-horizontal.m4a");
    expected.horizontalVoiceover.trackPath = media + QStringLiteral("/audio/voiceover-horizontal.m4a");
    // The original sets a voice track for the horizontal cut alone, so the imported listing must
    // have none for the vertical one.
    expected.verticalVoiceover.trackPath.reset();
    std::get<ThumbnailHero::Still>(expected.thumbnailConfig->heroes[0].source).path = expected.photos[0].path;
    ASSERT_EQ(fresh.store().brokerageProfiles().size(), 1);
    ASSERT_EQ(fresh.store().agentProfiles().size(), 1);
    // Profiles also get their ids from the new store. The size checks above make first() valid and
    // show that one profile of each kind arrived.
    expected.brokerageProfileID = fresh.store().brokerageProfiles().first().id;
    expected.agentProfileID = fresh.store().agentProfiles().first().id;
    expected.migrateCutLists();
    EXPECT_EQ(Json::serialize(toJson(back)).toStdString(), Json::serialize(toJson(expected)).toStdString());
    EXPECT_EQ(fresh.store().projects(), QList<Project>{back});

    for (qsizetype i = 0; i < back.photos.size(); ++i)
        EXPECT_EQ(readFile(back.photos[i].path), mediaBytes[i]) << i;
    EXPECT_EQ(SpokenCaptions::load(*back.horizontalVoiceover.trackPath), words);
    const BrokerageProfile& brokerage = fresh.store().brokerageProfiles().first();
    EXPECT_EQ(brokerage.brokerageName, QStringLiteral("Acme Realty"));
    ASSERT_TRUE(brokerage.logoRef);
    EXPECT_EQ(readFile(brokerage.logoRef->path), logoBytes);
    EXPECT_EQ(fresh.store().agentProfiles().first().email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(readFile(AppPaths::renderCache() + u'/' + clipKey + QStringLiteral(".mp4")), "paid-for clip");
    // The output folder follows from the address, which the import leaves unchanged, so the film
    // is looked up through the imported listing's own address.
    EXPECT_EQ(readFile(AppPaths::outputFolder(back.address) + QStringLiteral("/Main St 16x9.mp4")), "film");
}
