/*
 * Turns one format's cut into a derived listing and appends it to the store. The promote that
 * takes a job plans the units, opens the render cache and passes a lookup to the other, which
 * copies the cached clips into a fresh folder, merges them into the cut's order and builds the
 * listing. Videos are re-homed only then, because their folders are named after the new listing's
 * id. The store is changed last, so a promotion that yields no media returns its counts and adds
 * no listing.
 */
#include "Services/Composition/ClipPromotion/Promotion.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Defaults.h"
#include "Platform/TextForms.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/ClipPromotion/FileClaim.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace ClipPromoter {

namespace {

// Takes over just the fields named here; any other field keeps what Project::make gave it, so a
// new listing fact has to be added to this list to be carried along.
Project derivedListing(const Project& source, QList<ProjectPhoto> photos)
{
    Project made = Project::make(derivedName(source.name), source.address);
    Output::topUp(made.outputs);
    made.beds = source.beds;
    made.baths = source.baths;
    made.halfBaths = source.halfBaths;
    made.sqft = source.sqft;
    made.acreage = source.acreage;
    made.garages = source.garages;
    made.yearBuilt = source.yearBuilt;
    made.price = source.price;
    made.cardFacts = source.cardFacts;
    made.headlineLabel = source.headlineLabel;
    made.vibe = source.vibe;
    made.brokerageProfileID = source.brokerageProfileID;
    made.agentProfileID = source.agentProfileID;
    made.coAgentProfileID = source.coAgentProfileID;
    made.complianceBodyIDs = source.complianceBodyIDs;
    made.showDisclaimer = source.showDisclaimer;
    made.discloseAnimatedStills = source.discloseAnimatedStills;
    made.photos = std::move(photos);
    // Has to follow the assignment of photos, the list it seeds the cuts from.
    made.seedCutsFromPhotos();
    made.folderRef = source.folderRef;
    made.extraFolderRefs = source.extraFolderRefs;
    return made;
}

// The real path of a regular file under the real imported-media folder, else none: a stored
// path may name a link or climb with "..", and only the application's own files are re-homed.
std::optional<QString> appOwnedFile(const QString& path)
{
    const QString root = QFileInfo(AppPaths::importedMedia()).canonicalFilePath();
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    // Both paths are canonical, so links and ".." are resolved before they are compared, and an
    // empty one means the path does not exist. The added slash keeps a sibling folder such as
    // "media2" from passing as "media".
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + u'/'))
        return std::nullopt;
    if (!QFileInfo(real).isFile())
        return std::nullopt;
    return real;
}

}  // namespace

QString derivedName(const QString& name)
{
    // Only spaces and tabs make a name blank; line breaks are kept as the name's text.
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // all_of also holds for an empty name, which therefore becomes "AI Edit" too.
    if (std::ranges::all_of(name, blank))
        return QStringLiteral("AI Edit");
    return name + QStringLiteral(" — AI Edit");
}

PromotedClips buildPromotedPhotos(const QList<ClipUnit>& units, const ClipLookup& lookup, const QString& destDir,
                                  const QString& tierText)
{
    PromotedClips made;
    // A folder that cannot be made shows as failed copies below.
    QDir().mkpath(destDir);
    for (qsizetype p = 0; p < units.size(); ++p) {
        const ClipUnit& unit = units[p];
        if (isStudio(unit)) {
            ++made.skippedStudio;
            continue;
        }
        const std::optional<QString> cached = lookup(lookupKey(unit));
        if (!cached) {
            ++made.missing;
            continue;
        }
        // The number is the unit's place among all units, skipped ones included, so gaps are
        // normal: when the second of three is not cached, the files are clip-01.mp4 and
        // clip-03.mp4.
        const QString target = QDir(destDir).filePath(QStringLiteral("clip-%1.mp4").arg(int(p + 1), 2, 10, QLatin1Char('0')));
        if (!AtomicFile::copy(*cached, target)) {
            ++made.missing;
            continue;
        }
        ProjectPhoto clip = ProjectPhoto::make(target, MediaKind::video);
        clip.aiProvenance = QStringLiteral("kling");
        clip.fabricationTier = tierText;
        clip.clipSeconds = unit.onScreenSeconds;
        // Both lists grow together, which keeps them parallel; a unit without a still adds an
        // empty entry.
        made.photos.append(clip);
        made.sourceStillIDs.append(unit.photoID);
    }
    return made;
}

MergedMedia mergePromoted(const QList<ProjectPhoto>& cutMedia, const QSet<QUuid>& includedIDs,
                          const QList<ProjectPhoto>& promoted, const QList<std::optional<QUuid>>& sourceStillIDs)
{
    QList<ProjectPhoto> orphans;
    QList<QUuid> groupOrder;  // so left-over groups keep the order of their first unit
    QHash<QUuid, QList<ProjectPhoto>> groups;
    // The shorter length bounds the loop, so neither list is read past its end.
    const qsizetype pairs = std::min(promoted.size(), sourceStillIDs.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        const std::optional<QUuid>& still = sourceStillIDs[i];
        if (!still) {
            orphans.append(promoted[i]);
            continue;
        }
        if (!groups.contains(*still))
            groupOrder.append(*still);
        groups[*still].append(promoted[i]);
    }

    MergedMedia merged;
    for (const ProjectPhoto& item : cutMedia) {
        if (!includedIDs.contains(item.id))
            continue;
        if (item.kind == MediaKind::video) {
            ProjectPhoto carried = item;
            // The source listing keeps its own item under the old id, so the carried copy needs
            // another.
            carried.id = QUuid::createUuid();
            merged.photos.append(carried);
            ++merged.carriedVideos;
            continue;
        }
        // take empties the group, so the last loop adds only clips not placed here; a still
        // without clips yields an empty list. With stills A and B in the cut and clips made from
        // C, B and B, the result is B's two clips, then C's.
        merged.photos.append(groups.take(item.id));
    }
    merged.photos.append(orphans);
    for (const QUuid& still : groupOrder)
        merged.photos.append(groups.take(still));
    return merged;
}

void rehomeAppOwnedVideos(QList<ProjectPhoto>& photos, const QUuid& projectID)
{
    for (ProjectPhoto& item : photos) {
        if (item.kind != MediaKind::video || item.aiProvenance)
            continue;
        const std::optional<QString> source = appOwnedFile(item.path);
        if (!source)
            continue;
        // When the claim fails the item keeps its old path, so the video goes on pointing to the
        // file it had.
        if (const std::optional<QString> target = FileClaim::claim(*source, projectID, item.id))
            item.path = *target;
    }
}

Outcome promote(const Project& project, RenderFormat format, const QList<ClipUnit>& units, const ClipLookup& lookup,
                const QString& tierText, ProjectStore& store)
{
    Outcome outcome;
    // The random id gives each promotion its own folder, so the clip-01.mp4 of one does not
    // replace that of another.
    const QString destDir = AppPaths::importedMedia() + QStringLiteral("/AIEdit-") + TextForms::uuidText(QUuid::createUuid());
    const PromotedClips clips = buildPromotedPhotos(units, lookup, destDir, tierText);
    outcome.promoted = int(clips.photos.size());
    outcome.missing = clips.missing;
    outcome.skippedStudio = clips.skippedStudio;
    // A promotion that copied nothing leaves no empty folder behind.
    if (clips.photos.isEmpty())
        QDir().rmdir(destDir);

    const QList<ProjectPhoto> cutMedia = project.media(format);
    QSet<QUuid> included;
    for (const ProjectPhoto& item : cutMedia)
        if (project.isIncluded(item.id, format))
            included.insert(item.id);
    MergedMedia merged = mergePromoted(cutMedia, included, clips.photos, clips.sourceStillIDs);
    outcome.carriedVideos = merged.carriedVideos;
    // Carried videos alone are enough for a listing, so the code below can run with no clip
    // promoted. On this exit projectID stays empty, which tells the caller that no listing was
    // made.
    if (merged.photos.isEmpty())
        return outcome;

    Project derived = derivedListing(project, std::move(merged.photos));
    rehomeAppOwnedVideos(derived.photos, derived.id);
    QList<Project> projects = store.projects();
    projects.append(derived);
    store.setProjects(std::move(projects));
    outcome.projectID = derived.id;
    outcome.projectName = derived.name;
    return outcome;
}

Outcome promote(const Project& project, RenderFormat format, const RenderJob& job, ProjectStore& store)
{
    const Defaults& defaults = Defaults::standard();
    const KlingQuality quality = KlingQualities::current(defaults);
    // Only the back end's identity enters the keys, so they name clips of the current tier;
    // nothing is sent.
    const KlingVideoGenerator generator(QString(), quality, QStringLiteral("kling"),
                                        KlingVideoGenerator::configuredHosts(defaults));
    const QString cacheDir = AppPaths::renderCache();
    const QList<ClipUnit> units = ClipUnits::units(job, format, generator, cacheDir);
    const auto cache = ClipCache::open(cacheDir);
    // Holding the cache by reference works because the promote call below finishes before the
    // cache goes out of scope. When the cache cannot be opened each lookup gives none, so the
    // units that are not locally drawn count as missing.
    const ClipLookup lookup = [&cache](const QString& key) -> std::optional<QString> {
        return cache ? cache->cachedClipPath(key) : std::nullopt;
    };
    // The tier text comes from the same quality that went into the generator, so clips are marked
    // with the tier they were looked up under.
    return promote(project, format, units, lookup, KlingQualities::rawValue(quality), store);
}

}  // namespace ClipPromoter
