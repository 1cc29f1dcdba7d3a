/*
 * Checks how listings keep their covers, volumes, engine choices and media, in five sections that
 * each answer 0 or a failing status. runCoversAndMemory runs them in order and stops at the first
 * failure. The cover and mix sections compare a listing before and after it is written to JSON
 * text and read back. The two engine sections each get a settings store of their own, since both
 * start from a store with nothing recorded, and the steps inside them build on one another. The
 * last section works on real files below the scratch folder.
 */
#include "SelfTest/MigrationCoversAndMemory.h"

#include "Models/Listing/EngineMemory.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Library/ListingOperations.h"
#include "Support/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <cmath>

namespace SelfTest::Migration {

namespace {

ThumbnailHero hero(ThumbnailHero::Source source, std::optional<double> cropCenterX = std::nullopt)
{
    return ThumbnailHero{QUuid::createUuid(), std::move(source), cropCenterX};
}

// The headline and the number of heroes are what the checks use to tell which of several configs
// came through.
ThumbnailConfig coverConfig(QList<ThumbnailHero> heroes, const QString& headline)
{
    ThumbnailConfig config;
    config.heroes = std::move(heroes);
    config.headline = headline;
    config.showAgentPhoto = true;
    return config;
}

// Takes a JSON object rather than a Project, so a test can remove or add keys first and have the
// result read as if it came from storage.
std::expected<Project, QString> decodeObject(const QJsonObject& object)
{
    return decodeText<Project>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int coversSection(const QByteArray& legacyText)
{
    const QString prefix = QStringLiteral("thumbnail config: ");
    const auto legacy = decodeText<Project>(legacyText);
    if (!legacy)
        return fail(prefix + legacy.error());
    // Both the stored config and the per-format accessor are asked, so an old listing may neither
    // hold a cover nor have one made up for it when it is rendered.
    if (legacy->thumbnailConfig || legacy->thumbnailConfigFor(RenderFormat::vertical9x16)
        || legacy->thumbnailConfigFor(RenderFormat::horizontal16x9))
        return fail(QStringLiteral("legacy thumbnail configs should be nil"));

    // One hero source of each kind used here: a still, a frame at 2.5 seconds into a clip, and an
    // outside file. Together in the shared config they show that each kind can be written and
    // read.
    const ThumbnailHero::Still still{QStringLiteral("/a/1.jpg")};
    const ThumbnailHero::VideoFrame frame{QStringLiteral("/a/clip.mov"), 2.5};
    const ThumbnailHero::External external{FileRef{QStringLiteral("/x/cover.png"), std::nullopt, std::nullopt}};
    // The wide config has one hero and the tall one two, so the count and the headline both reveal
    // which slot was chosen.
    const ThumbnailConfig wide = coverConfig({hero(still, 0.5)}, QStringLiteral("Wide Cover"));
    const ThumbnailConfig tall = coverConfig({hero(frame), hero(external)}, QStringLiteral("Tall Cover"));
    const ThumbnailConfig heroless = coverConfig({}, QString());
    const ThumbnailConfig shared = coverConfig({hero(still, 0.5), hero(frame), hero(external)}, QStringLiteral("Lakeview Stunner"));

    // Per-format slots as older versions wrote them.
    QJsonObject olderSlots = toJson(Project::make(QStringLiteral("PF"), QString()));
    // The unified key has to go, so that the older slots inserted next are the only cover settings
    // the decoder finds.
    olderSlots.remove(QStringLiteral("thumbnailConfig"));
    olderSlots.insert(QStringLiteral("horizontalThumbnailConfig"), toJson(wide));
    olderSlots.insert(QStringLiteral("verticalThumbnailConfig"), toJson(tall));
    const auto collapsed = decodeObject(olderSlots);
    if (!collapsed)
        return fail(prefix + collapsed.error());
    if (!collapsed->thumbnailConfig || collapsed->thumbnailConfig->headline != QStringLiteral("Wide Cover")
        || collapsed->thumbnailConfig->heroes.size() != 1)
        return fail(QStringLiteral("per-format slots should collapse to the horizontal config"));
    // Inserting under an existing key replaces its value. The object now holds a horizontal config
    // without heroes beside the untouched vertical one, so the expected answer changes from "Wide
    // Cover" with one hero to "Tall Cover" with two.
    olderSlots.insert(QStringLiteral("horizontalThumbnailConfig"), toJson(heroless));
    const auto deferred = decodeObject(olderSlots);
    if (!deferred)
        return fail(prefix + deferred.error());
    if (!deferred->thumbnailConfig || deferred->thumbnailConfig->headline != QStringLiteral("Tall Cover")
        || deferred->thumbnailConfig->heroes.size() != 2)
        return fail(QStringLiteral("heroless horizontal slot should defer to vertical"));

    Project t = Project::make(QStringLiteral("T"), QString());
    t.thumbnailConfig = shared;
    // The two flags are given opposite values, so a decoder that swapped them or set both alike
    // would be noticed.
    t.wantsHorizontalThumbnail = true;
    t.wantsVerticalThumbnail = false;
    const auto tAgain = roundTrip(t);
    if (!tAgain)
        return fail(prefix + tAgain.error());
    const auto& config = tAgain->thumbnailConfig;
    if (!config || config->heroes.size() != 3 || config->headline != QStringLiteral("Lakeview Stunner")
        || tAgain->wantsHorizontalThumbnail != true || tAgain->wantsVerticalThumbnail != false)
        return fail(QStringLiteral("unified thumbnailConfig + produce flags round-trip"));
    // The count of three checked above makes index 1 valid, and the frame was put there in the
    // shared config. get_if answers null if the source came back as another kind, so that is
    // reported as a failure instead of throwing; the comparison then covers the path and the time.
    const auto* keptFrame = std::get_if<ThumbnailHero::VideoFrame>(&config->heroes[1].source);
    if (!keptFrame || *keptFrame != frame)
        return fail(QStringLiteral("videoFrame hero source not preserved"));
    // The config is present for the listing as a whole, yet only the format whose flag is on may
    // receive it: horizontal gets all three heroes, vertical gets nothing.
    const auto horizontal = tAgain->thumbnailConfigFor(RenderFormat::horizontal16x9);
    if (!horizontal || horizontal->heroes.size() != 3 || tAgain->thumbnailConfigFor(RenderFormat::vertical9x16))
        return fail(QStringLiteral("render accessor should honor the produce flags"));

    // Unlike the listing before, this one leaves the flags as make() set them. Both must be on
    // before any saving takes place, and still be on afterwards.
    Project t2 = Project::make(QStringLiteral("T2"), QString());
    t2.thumbnailConfig = shared;
    if (!t2.wantsHorizontalThumbnail || !t2.wantsVerticalThumbnail)
        return fail(QStringLiteral("new listings should materialize the produce flags"));
    const auto t2Again = roundTrip(t2);
    if (!t2Again)
        return fail(prefix + t2Again.error());
    if (!t2Again->wantsHorizontalThumbnail || !t2Again->wantsVerticalThumbnail
        || t2Again->wantsHorizontalThumbnail != t2.wantsHorizontalThumbnail
        || t2Again->wantsVerticalThumbnail != t2.wantsVerticalThumbnail)
        return fail(QStringLiteral("materialized produce flags should round-trip"));
    print(QStringLiteral("OK: thumbnail config \u2014 legacy nil; per-format slots collapse (horizontal wins); unified config + "
                         "produce flags round-trip"));
    return 0;
}

int mixSection()
{
    Project mix = Project::make(QStringLiteral("Mix"), QString());
    // Two different values, so that volumes stored under each other's key would not pass.
    mix.musicVolume = 0.4;
    mix.voiceoverVolume = 0.7;
    const auto again = roundTrip(mix);
    if (!again)
        return fail(QStringLiteral("mix volume round-trip: ") + again.error());
    if (!(std::abs(again->musicVolume - 0.4) < 0.001 && std::abs(again->voiceoverVolume - 0.7) < 0.001))
        return fail(QStringLiteral("mix volumes dropped by Project's custom Codable"));
    print(QStringLiteral("OK: mix volumes survive the save"));
    return 0;
}

// Needs a store in which neither lane has been recorded. In recall, false asks for the horizontal
// lane and true for the vertical one, as the check after the first remember shows.
int memorySection(Defaults& memory)
{
    if (EngineMemory::recall(false, memory) != MotionEngine::studioMotion
        || EngineMemory::recall(true, memory) != MotionEngine::studioMotion)
        return fail(QStringLiteral("EngineMemory factory default must be Zivado Veziva"));
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::horizontal16x9, memory);
    // Only the horizontal lane was recorded, so the vertical one must still answer with the
    // factory engine.
    if (EngineMemory::recall(false, memory) != MotionEngine::aiCinematic
        || EngineMemory::recall(true, memory) != MotionEngine::studioMotion)
        return fail(QStringLiteral("EngineMemory lanes must remember independently"));
    Project sticky = Project::make(QStringLiteral("Sticky"), QString());
    EngineMemory::seed(sticky, memory);
    // On a listing, walkthroughMode is the horizontal lane's switch and verticalWalkthrough the
    // vertical one's. Seeding turns on the first, since that lane remembers aiCinematic, and
    // leaves the second off.
    if (!sticky.walkthroughMode || sticky.verticalWalkthrough)
        return fail(QStringLiteral("EngineMemory.seed should set only the remembered lane"));
    // Overwrites the earlier choice in the same lane. A new listing seeded afterwards must have
    // the switch off, so the earlier aiCinematic may not linger.
    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::horizontal16x9, memory);
    Project sticky2 = Project::make(QStringLiteral("Sticky2"), QString());
    EngineMemory::seed(sticky2, memory);
    if (sticky2.walkthroughMode)
        return fail(QStringLiteral("remembering Zivado Veziva should return the lane to factory"));
    print(QStringLiteral("OK: sticky engine default \u2014 factory Studio, per-lane memory, seed on new project"));
    return 0;
}

// Needs a store of its own: the one used by memorySection already has a recorded lane, and a warm
// start fills only lanes without a record.
int warmSection(Defaults& warm)
{
    Project habit = Project::make(QStringLiteral("Habit"), QString());
    habit.walkthroughMode = true;
    const Project older = Project::make(QStringLiteral("Older"), QString());
    // The first listing in the list is the one whose engines must be adopted. It uses aiCinematic
    // in the horizontal lane only, so the vertical lane has to stay with studioMotion.
    EngineMemory::warmStart({habit, older}, warm);
    if (EngineMemory::recall(false, warm) != MotionEngine::aiCinematic
        || EngineMemory::recall(true, warm) != MotionEngine::studioMotion)
        return fail(QStringLiteral("warmStart should adopt the newest listing's engines per lane"));
    // The recorded choice is the same engine as the factory default. The warm start that follows
    // must still leave it alone, so a lane counts as recorded by having an entry, not by differing
    // from the default.
    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::horizontal16x9, warm);
    EngineMemory::warmStart({habit}, warm);
    if (EngineMemory::recall(false, warm) != MotionEngine::studioMotion)
        return fail(QStringLiteral("warmStart must never overwrite a recorded choice"));
    print(QStringLiteral("OK: engine warm start \u2014 adopts newest listing when unrecorded, never overwrites"));
    return 0;
}

int featureReelSection()
{
    Project spotlight = Project::make(QStringLiteral("Spotlight"), QString());
    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"));
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"));
    const ProjectPhoto c = ProjectPhoto::make(QStringLiteral("/tmp/c.jpg"));
    spotlight.photos = {a, b, c};
    // Runs once the photos are in place, because the cuts are made from them.
    spotlight.seedCutsFromPhotos();
    Output feature;
    feature.id = QStringLiteral("feature1");
    feature.name = QStringLiteral("Feature Reel #1");
    feature.detail = QString::fromUtf8("9:16 \u00b7 15\u201325s \u00b7 one room (pick shots in the grid)");
    feature.format = RenderFormat::vertical9x16;
    feature.variant = RenderVariant::unbranded;
    feature.includeMusic = true;
    feature.fileTag = QStringLiteral("feature1");
    feature.enabled = false;
    // Picks the third photo, then the first, then an id that belongs to no photo. The expected
    // result of c, a shows at once that the order of picking beats the order in the listing and
    // that an unknown id is skipped.
    feature.mediaSelection = QList<QUuid>{c.id, a.id, QUuid::createUuid()};
    if (ProjectPhoto::ids(spotlight.effectiveMedia(feature)) != QList<QUuid>{c.id, a.id})
        return fail(QStringLiteral("feature reel selection should render in pick order, dropping dead ids"));
    // A selection with nothing in it must not give an empty reel; all three photos are expected
    // back.
    feature.mediaSelection = QList<QUuid>();
    if (spotlight.effectiveMedia(feature).size() != 3)
        return fail(QStringLiteral("empty selection must fall back to the whole lane"));
    print(QStringLiteral("OK: feature-reel media selection \u2014 pick order wins, dead ids drop, empty falls back"));
    return 0;
}

int claimSection(const QString& scratch)
{
    const QString prefix = QStringLiteral("duplicate-claim fixture: ");
    // The fresh id in the folder name keeps runs that share a scratch folder apart, and also keeps
    // the removal of root from reaching anything else.
    const QString root = QDir(scratch).filePath(QStringLiteral("dupclaim-") + TextForms::uuidText(QUuid::createUuid()));
    const QString src = root + QStringLiteral("/src");
    const QString dup = root + QStringLiteral("/dup");
    if (!QDir().mkpath(src))
        return fail(prefix + QStringLiteral("could not create ") + src);
    const QString clip = src + QStringLiteral("/clip.mp4");
    // The clip has to exist on disk with some content, since the claim works on the file itself
    // and the last check reads it back.
    if (const auto written = StoreFile::write(clip, QByteArrayLiteral("real bytes")); !written) {
        QDir(root).removeRecursively();
        return fail(prefix + written.error().description());
    }
    // Lies outside the source folder, so it must not be claimed. The file need not exist, as only
    // its path is compared.
    const QString foreign = QStringLiteral("/Volumes/UserDrive/drone.mp4");
    Project claim = Project::make(QStringLiteral("Claim"), QString());
    claim.photos = {ProjectPhoto::make(clip), ProjectPhoto::make(foreign)};
    if (ListingOperations::claimContainerMedia(claim, src, dup) != 1)
        return fail(QStringLiteral("expected exactly the container file claimed"));
    // The slash is part of the prefix, so a sibling folder whose name merely begins with "dup"
    // would not be accepted.
    if (!claim.photos[0].path.startsWith(dup + u'/'))
        return fail(QStringLiteral("claimed photo should repoint into the duplicate's folder"));
    if (claim.photos[1].path != foreign)
        return fail(QStringLiteral("foreign media must stay referenced in place"));
    // This deletion is the real test. A hard link keeps the bytes as long as one name for them
    // remains, whereas a photo still relying on the source folder would now have nothing to read.
    if (!QDir(src).removeRecursively()) {
        QDir(root).removeRecursively();
        return fail(prefix + QStringLiteral("could not remove ") + src);
    }
    const auto survived = StoreFile::read(claim.photos[0].path);
    if (!survived || survived->isEmpty())
        return fail(QStringLiteral("duplicate's media must survive source deletion"));
    print(QStringLiteral("OK: duplicate claim \u2014 container media hard-linked + survives source delete; foreign refs untouched"));
    QDir(root).removeRecursively();
    return 0;
}

}  // namespace

int runCoversAndMemory(const QByteArray& legacyListing, const QString& scratch)
{
    if (const int status = coversSection(legacyListing))
        return status;
    if (const int status = mixSection())
        return status;
    // The two settings "suites" are files of their own in the scratch folder, never the user's.
    const QString memoryFile = QDir(scratch).filePath(QStringLiteral("selftest.engineMemory.") + TextForms::uuidText(QUuid::createUuid()));
    const QString warmFile = QDir(scratch).filePath(QStringLiteral("selftest.engineWarm.") + TextForms::uuidText(QUuid::createUuid()));
    {
        // The inner scope ends the life of both store pointers here before the files behind them
        // are deleted further down.
        const std::shared_ptr<Defaults> memory = Defaults::atFile(memoryFile);
        if (const int status = memorySection(*memory))
            return status;
        const std::shared_ptr<Defaults> warm = Defaults::atFile(warmFile);
        if (const int status = warmSection(*warm))
            return status;
    }
    QFile::remove(warmFile);
    QFile::remove(memoryFile);
    if (const int status = featureReelSection())
        return status;
    return claimSection(scratch);
}

}  // namespace SelfTest::Migration
