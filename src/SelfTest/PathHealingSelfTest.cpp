/*
 * Checks that stored paths into an app folder that no longer exists are moved to the same place in
 * the current one, and that other paths are left alone. It builds a small container in a private
 * folder, tests the path rule by itself, then passes that rule as a mapping to the functions that
 * heal references, a listing, logo sets and a preset. The listing and the agent are first written
 * to a store file and read back, so the healed values are decoded ones. The fixture files must
 * exist before the first check, because a path is moved only to a file that is there.
 */
#include "SelfTest/PathHealingSelfTest.h"

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/Preset.h"
#include "Platform/Clock.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "SelfTest/StoredArrays.h"
#include "Support/AppPaths.h"
#include "Support/PathHealing.h"

#include <QDir>
#include <QFile>

namespace SelfTest {

namespace {

// Relative to the container, so the same text builds both the dead path and the live one.
const QString kMediaFolder = QStringLiteral("ImportedMedia/11111111-2222-3333-4444-555555555555");
const QString kOldHome = QStringLiteral("/Users/someone-else");
// Built from the constant above it. Constants in one source file are initialized in the order they
// are written, so this one has to stay below.
const QString kOldContainer = kOldHome + QStringLiteral("/Library/Application Support/Quintara");

// A path as a store from the other home folder would hold it; nothing is created there.
QString oldPath(const QString& relative)
{
    return kOldContainer + u'/' + relative;
}

// The rule needs files that exist, not real media, so one byte is enough. The parent folder must
// already be there. A failed open is not reported here and would show up as a path that doesn't
// heal.
void writeByte(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

}  // namespace

// The clock only helps to name the test folder. A failed check returns at once and leaves that
// folder in place; the removal comes after the last check.
int runHeal(const std::shared_ptr<Clock>& clock)
{
    const QString base = privateFolder(QStringLiteral("qn-heal-test-%1").arg(clock->now().toSecsSinceEpoch()));
    if (base.isEmpty())
        return fail(QStringLiteral("could not create the healing test folder under ") + QDir::tempPath());
    // Ends in the same folders as the old container, so a healed path differs only in what stands
    // before them.
    const QString root = base + QStringLiteral("/Library/Application Support/Quintara");
    // Holds the root by reference, as the mapping below does, so neither may outlive this
    // function.
    const auto healed = [&root](const QString& relative) { return root + u'/' + relative; };
    // Making Music/Generated also makes Music, which the plain track needs.
    for (const QString& folder : {kMediaFolder, QStringLiteral("BrandAssets"), QStringLiteral("Music/Generated")})
        QDir().mkpath(healed(folder));
    // The file gone.png, used further down, is left out on purpose: it stands for a file that is
    // in neither container.
    for (const QString& file : {kMediaFolder + QStringLiteral("/kitchen.jpg"), QStringLiteral("BrandAssets/logo.png"),
                                QStringLiteral("BrandAssets/agent.jpg"), QStringLiteral("Music/track.mp3"),
                                QStringLiteral("Music/Generated/vo.mp3")})
        writeByte(healed(file));

    const QString deadLogo = oldPath(QStringLiteral("BrandAssets/logo.png"));
    const QString deadPhoto = oldPath(kMediaFolder + QStringLiteral("/kitchen.jpg"));
    // Lies in the old home but outside the app's folder, so it belongs to the user and must come
    // through unchanged.
    const QString foreignSong = kOldHome + QStringLiteral("/Music/own-song.mp3");
    // Binds the rule to this test's root, so the healing functions look in the fixture and not in
    // the real data folder.
    const PathHealing::Mapping mapping = [&root](const QString& path) { return AppPaths::healedPath(path, root); };

    // The rule itself.
    if (!check(AppPaths::healedPath(deadLogo, root) == healed(QStringLiteral("BrandAssets/logo.png")),
               QStringLiteral("dead app-owned path re-roots onto the current container")))
        return 1;
    // No value means that the path is to be left as it is; the rule doesn't answer with the same
    // path again.
    if (!check(!AppPaths::healedPath(healed(QStringLiteral("BrandAssets/logo.png")), root),
               QStringLiteral("a path that still exists is never touched")))
        return 1;
    if (!check(!AppPaths::healedPath(kOldHome + QStringLiteral("/Pictures/house.jpg"), root),
               QStringLiteral("a foreign (non-container) path is never touched")))
        return 1;
    // The path does point into the old container, but moving it would only exchange one dead path
    // for another.
    if (!check(!AppPaths::healedPath(oldPath(QStringLiteral("BrandAssets/gone.png")), root),
               QStringLiteral("no heal when the file isn't in the current container either")))
        return 1;
    // The part after the Quintara folder is what carries over, here BrandAssets/logo.png, even
    // though the folders before it have another layout.
    if (!check(AppPaths::healedPath(QStringLiteral("/home/someone-else/.local/share/Quintara/BrandAssets/logo.png"), root)
                   == healed(QStringLiteral("BrandAssets/logo.png")),
               QStringLiteral("a dead path into a Linux data folder re-roots too")))
        return 1;
    // A stored path is outside input: one that climbs out of the folder after the marker must
    // not reach a file beside the container, even one that exists.
    writeByte(base + QStringLiteral("/Library/Application Support/outside.txt"));
    // Joined to the root, BrandAssets/../../outside.txt leads to outside.txt beside the container.
    // That file was just written, so a test for existence alone would accept it.
    if (!check(!AppPaths::healedPath(oldPath(QStringLiteral("BrandAssets/../../outside.txt")), root),
               QStringLiteral("a stored path that climbs with \"..\" never leaves the container")))
        return 1;

    // One file reference.
    FileRef stale{deadLogo, QByteArray("\x01\x02\x03", 3), QStringLiteral("My Logo.png")};
    // Changes the reference in place and answers whether it did, so the result is kept and the new
    // path is checked with it.
    const bool staleHealed = PathHealing::healRef(stale, mapping);
    if (!check(staleHealed && stale.path == healed(QStringLiteral("BrandAssets/logo.png")), QStringLiteral("FileRef path heals")))
        return 1;
    // The bookmark was stored for the old location, so keeping it would leave the reference with
    // two places that disagree.
    if (!check(!stale.bookmark, QStringLiteral("stale container bookmark is dropped on heal")))
        return 1;
    if (!check(stale.displayName == QStringLiteral("My Logo.png"), QStringLiteral("display name survives the heal")))
        return 1;
    FileRef alive{healed(QStringLiteral("BrandAssets/logo.png")), std::nullopt, std::nullopt};
    // The answer must be false here, since callers read true as a change.
    if (!check(!PathHealing::healRef(alive, mapping), QStringLiteral("an alive FileRef is not rewritten")))
        return 1;

    // A whole listing, read back from a store file first.
    Project sample = Project::make(QStringLiteral("Heal Me"), QString());
    sample.photos = {ProjectPhoto::make(deadPhoto)};
    sample.folderRef = FileRef{oldPath(kMediaFolder), std::nullopt, std::nullopt};
    // A second copy of the same reference, so the main folder and the extra ones must each be
    // healed.
    sample.extraFolderRefs = {*sample.folderRef};
    ThumbnailConfig covers;
    // One hero of each kind points at the same dead photo, because the path sits in a different
    // alternative of the source.
    covers.heroes = {ThumbnailHero{QUuid::createUuid(), ThumbnailHero::Still{deadPhoto}, std::nullopt},
                     ThumbnailHero{QUuid::createUuid(), ThumbnailHero::VideoFrame{deadPhoto, 1.5}, std::nullopt}};
    covers.showAgentPhoto = true;
    sample.thumbnailConfig = covers;
    sample.horizontalMusicTrackPath = oldPath(QStringLiteral("Music/track.mp3"));
    sample.ririvMusicTrackPath = foreignSong;
    sample.horizontalVoiceover.trackPath = oldPath(QStringLiteral("Music/Generated/vo.mp3"));
    // Made while the listing still holds dead paths. The healing below works on the copy read back
    // from the store, so this preset keeps its dead music path until the last check.
    Preset preset = Preset::make(QStringLiteral("P"), sample);

    const QString storeFile = base + QStringLiteral("/projects.json");
    writeArray(storeFile, QList<Project>{sample});
    // A store that can't be read becomes an empty list, so the size check fails with a message
    // before first() is called on it.
    const QList<Project> loaded = readArray<Project>(storeFile).value_or(QList<Project>());
    if (!check(loaded.size() == 1, QStringLiteral("old-container store JSON loads")))
        return 1;
    Project listing = loaded.first();
    if (!check(PathHealing::heal(listing, mapping), QStringLiteral("healing reports the store changed")))
        return 1;
    const QString livePhoto = healed(kMediaFolder + QStringLiteral("/kitchen.jpg"));
    // The call value(0) answers a default photo when the list is empty, so a lost photo fails the
    // check and doesn't read out of range.
    if (!check(listing.photos.value(0).path == livePhoto, QStringLiteral("photo path healed")))
        return 1;
    if (!check(listing.folderRef && listing.folderRef->path == healed(kMediaFolder), QStringLiteral("library folderRef healed")))
        return 1;
    if (!check(!listing.extraFolderRefs.isEmpty() && listing.extraFolderRefs.first().path == healed(kMediaFolder),
               QStringLiteral("extra folderRef healed")))
        return 1;
    // A const copy that outlives the two pointers taken into it below. Without a cover
    // configuration it is empty, and both pointers are then null.
    const QList<ThumbnailHero> heroes = listing.thumbnailConfig ? listing.thumbnailConfig->heroes : QList<ThumbnailHero>();
    const auto* still = heroes.size() > 0 ? std::get_if<ThumbnailHero::Still>(&heroes[0].source) : nullptr;
    if (!check(still && still->path == livePhoto, QStringLiteral("cover hero still healed")))
        return 1;
    const auto* frame = heroes.size() > 1 ? std::get_if<ThumbnailHero::VideoFrame>(&heroes[1].source) : nullptr;
    // The time must stay at 1.5, since healing may replace only the path inside the source.
    if (!check(frame && frame->path == livePhoto && frame->time == 1.5,
               QStringLiteral("cover hero video frame healed, time kept")))
        return 1;
    if (!check(listing.horizontalMusicTrackPath == healed(QStringLiteral("Music/track.mp3")), QStringLiteral("music bed healed")))
        return 1;
    if (!check(listing.ririvMusicTrackPath == foreignSong, QStringLiteral("foreign music path untouched")))
        return 1;
    if (!check(listing.horizontalVoiceover.trackPath == healed(QStringLiteral("Music/Generated/vo.mp3")),
               QStringLiteral("narration track healed")))
        return 1;
    // The moved paths now exist and the foreign song still has no match, so nothing is left to
    // change and the answer must turn to false.
    if (!check(!PathHealing::heal(listing, mapping), QStringLiteral("second pass is a no-op (idempotent)")))
        return 1;

    // Profiles and presets.
    AgentProfile agent = AgentProfile::make(QStringLiteral("New Agent"));
    agent.agentPhotoRef = FileRef{oldPath(QStringLiteral("BrandAssets/agent.jpg")), std::nullopt, std::nullopt};
    const QString agentsFile = base + QStringLiteral("/agents.json");
    writeArray(agentsFile, QList<AgentProfile>{agent});
    QList<AgentProfile> agents = readArray<AgentProfile>(agentsFile).value_or(QList<AgentProfile>());
    // The order matters: first() needs a list that isn't empty, and the photo reference is read
    // only after healing has reported a change.
    const bool headshotHealed = agents.size() == 1 && PathHealing::healRef(agents.first().agentPhotoRef, mapping)
                                && agents.first().agentPhotoRef->path == healed(QStringLiteral("BrandAssets/agent.jpg"));
    if (!check(headshotHealed, QStringLiteral("agents.json round-trip heals the headshot")))
        return 1;

    const FileRef deadLogoRef{deadLogo, std::nullopt, std::nullopt};
    LogoSet logos;
    // Only the landscape variant is filled; the others stay unset, and healing must get past them.
    logos.landscape = deadLogoRef;
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    brokerage.logoRef = deadLogoRef;
    brokerage.logos = logos;
    // Both calls run before their answers are joined. Written directly into the condition below,
    // the second would be skipped as soon as the first answered true.
    const bool refHealed = PathHealing::healRef(brokerage.logoRef, mapping);
    const bool setHealed = PathHealing::healLogos(brokerage.logos, mapping);
    const QString liveLogo = healed(QStringLiteral("BrandAssets/logo.png"));
    const bool brokerageHealed = (refHealed || setHealed) && brokerage.logoRef && brokerage.logoRef->path == liveLogo
                                 && brokerage.logos && brokerage.logos->landscape
                                 && brokerage.logos->landscape->path == liveLogo;
    if (!check(brokerageHealed, QStringLiteral("brokerage logo + logo-set variants heal")))
        return 1;

    NationalBrand brand;
    brand.logos = logos;
    // The local logo set still holds the dead path, since healing changed the brokerage's own
    // copy. The variant is read only after the call has answered true.
    const bool lockupsHealed = PathHealing::healLogos(brand.logos, mapping) && brand.logos->landscape
                               && brand.logos->landscape->path == liveLogo;
    if (!check(lockupsHealed, QStringLiteral("national-brand lockups heal")))
        return 1;

    // Healing is judged by the path left in the preset, not by what the calls answer.
    PathHealing::healPath(preset.horizontalMusicTrackPath, mapping);
    PathHealing::healPath(preset.verticalMusicTrackPath, mapping);
    if (!check(preset.horizontalMusicTrackPath == healed(QStringLiteral("Music/track.mp3")), QStringLiteral("preset music bed heals")))
        return 1;

    print(QStringLiteral("Container-path healing self-test passed."));
    removePrivateFolder(base);
    return 0;
}

}  // namespace SelfTest
