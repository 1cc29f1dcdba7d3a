/*
 * Turns a job into its ordered list of clip units. In a walkthrough with stills for the AI,
 * SceneUnit groups those stills into scenes and supplies their keys, lengths and crop centres;
 * each scene then becomes a generated or a reframed unit, and the studio-local stills follow. Any
 * other job maps its photos one to one. The choice between generating and reframing depends on
 * which clips are cached at the moment of the call, so the same job can give other units once more
 * clips exist.
 */
#include "Services/Composition/ClipPlanning/ClipUnits.h"

#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Services/VideoGenerator/ClipCache.h"

#include <QFileInfo>

namespace {

QString unitFileName(const QString& path) { return QFileInfo(path).fileName(); }

// A shot drawn locally, never by the AI back end. Its key carries the shot's place in the job,
// so the same file twice makes two units.
ClipUnit studioUnit(const RenderJob& job, RenderFormat format, qsizetype index, const QString& label,
                    const QString& keyMark)
{
    // `index` must be a valid place in job.photos, as it is not checked here. It also ends the
    // key: index 2 gives "…#2" in a plain cut and "…#mix2" in a walkthrough, so the two lists
    // never share a studio key for one shot.
    const RenderJob::Photo& shot = job.photos[index];
    return ClipUnit{
        .label = label,
        .thumbnailPath = shot.path,
        .cacheKey =
            QStringLiteral("studio:") + enumStored(format) + u':' + shot.path + keyMark + QString::number(index),
        .onScreenSeconds = shot.clipSeconds.value_or(job.clipDuration),
        .format = format,
        .kind = ClipUnit::Studio{shot.path, shot.kind == MediaKind::video},
        .reframeEligible = false,
        .photoID = shot.id,
        .partnerPhotoID = std::nullopt,
    };
}

// Every shot drawn locally: the list of a cut that is no walkthrough.
QList<ClipUnit> plainUnits(const RenderJob& job, RenderFormat format)
{
    QList<ClipUnit> units;
    for (qsizetype i = 0; i < job.photos.size(); ++i)
        units.append(studioUnit(job, format, i, unitFileName(job.photos[i].path), QStringLiteral("#")));
    return units;
}

// The unit of one AI scene, generated or cut from its cached horizontal clip; none when a still
// cannot be read.
std::optional<ClipUnit> sceneUnit(const SceneUnit& scene, int n, const RenderJob& job, RenderFormat format,
                                  const VideoGenerator& generator, const std::optional<ClipCache>& cache)
{
    // Every format other than 16:9 counts as portrait, and so takes the portrait key and may be
    // reframed.
    const bool portrait = format != RenderFormat::horizontal16x9;
    const RenderJob::Photo& lead = scene.lead();
    const auto* pair = std::get_if<SceneUnit::Pair>(&scene.kind);

    // Read once and used for both keys below, so the scene's own clip and its horizontal companion
    // are looked up over the same content.
    const auto bytes = scene.imageBytes();
    if (!bytes)
        return std::nullopt;

    const double seconds = scene.seconds(job);
    const int duration = SceneUnit::clipLength(seconds);
    const QList<double> centers = scene.centers();
    const QString ownKey = scene.clipKey(*bytes, portrait, duration, generator);

    // The horizontal clip of the same scene, which a portrait cut may reframe instead of paying
    // for a clip of its own.
    QString horizontalKey;
    bool hasSource = false;
    if (portrait) {
        // The length has to be the one the horizontal cut asks for, or the key names another clip
        // and the lookup misses. A b-roll scene of 4 s here, in a job whose horizontalClipDuration
        // is 6, looks for a 6 second clip, provided the still has no length of its own.
        horizontalKey = scene.clipKey(*bytes, false, SceneUnit::clipLength(scene.companionSeconds(job)), generator);
        hasSource = cache && cache->cachedClipPath(horizontalKey).has_value();
    }
    // Without an open cache this is true while hasSource stays false, so the scene is generated.
    const bool ownMissing = !(cache && cache->cachedClipPath(ownKey).has_value());
    const std::optional<bool> wantsReframe = lead.reframeFromHorizontal;
    // A cached source is needed in every case. The still's own wish then decides: true reuses the
    // source even if a portrait clip is cached, false never does. With no wish, the source is
    // reused only while the portrait clip is missing.
    const bool reframe = hasSource && (wantsReframe ? *wantsReframe : ownMissing);

    const QString title = (pair ? QStringLiteral("Hero pair ") : QStringLiteral("B-roll ")) + QString::number(n);
    QString label;
    QString cacheKey;
    ClipUnit::Kind kind = ClipUnit::Studio{};
    if (reframe) {
        label = title + QStringLiteral(" · reused");
        cacheKey = horizontalKey;
        // centerB is the lead's crop end, not the partner's centre. Without an end it repeats
        // centerA: a lead centred at 0.3 gives 0.3 and 0.3.
        kind = ClipUnit::Reframe{
            .sourceKey = horizontalKey,
            .secondaryPath = pair ? std::optional<QString>(pair->partner.path) : std::nullopt,
            .centerA = centers[0],
            .centerB = lead.clip.verticalCropEndX.value_or(centers[0]),
        };
    } else if (pair) {
        label = title;
        cacheKey = ownKey;
        // centers[1] exists only for a pair, so it may be read in this branch alone.
        kind = ClipUnit::KlingPair{lead.path, pair->partner.path, duration, portrait, centers[0], centers[1]};
    } else {
        label = title + QStringLiteral(" · ") + enumLabel(lead.bRollMove);
        cacheKey = ownKey;
        kind = ClipUnit::KlingBRoll{lead.path, lead.bRollMove, duration, portrait, centers[0]};
    }
    // reframeEligible says that a source clip is cached, even where the unit was not made a
    // reframe.
    return ClipUnit{
        .label = label,
        .thumbnailPath = lead.path,
        .cacheKey = cacheKey,
        .onScreenSeconds = seconds,
        .format = format,
        .kind = kind,
        .reframeEligible = hasSource,
        .photoID = lead.id,
        .partnerPhotoID = pair ? std::optional<QUuid>(pair->partner.id) : std::nullopt,
    };
}

}  // namespace

namespace ClipUnits {

QList<ClipUnit> units(const RenderJob& job, RenderFormat format, const VideoGenerator& generator,
                      const QString& cacheDirectory)
{
    // A walkthrough whose photos are all videos or studio-local stills has no scenes and falls
    // back to the plain list.
    const QList<RenderJob::Photo> stills = SceneUnit::walkthroughStills(job.photos);
    if (!job.walkthrough || stills.isEmpty())
        return plainUnits(job, format);

    // A cache folder that cannot be made holds nothing.
    std::optional<ClipCache> cache;
    if (auto opened = ClipCache::open(cacheDirectory))
        cache = std::move(*opened);

    QList<ClipUnit> result;
    const SceneUnit::Split scenes = SceneUnit::sceneUnits(stills);
    // Pairs and b-roll share one count, taken from the scene's place. If the second of three
    // scenes cannot be read, the titles carry 1 and 3.
    for (qsizetype k = 0; k < scenes.units.size(); ++k)
        if (auto unit = sceneUnit(scenes.units[k], int(k + 1), job, format, generator, cache))
            result.append(std::move(*unit));

    // `i` runs over the whole job, so a studio still keeps its job position in its key. Videos get
    // no unit in this branch.
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        const RenderJob::Photo& shot = job.photos[i];
        if (shot.kind == MediaKind::still && shot.studioLocal)
            result.append(studioUnit(job, format, i, unitFileName(shot.path) + QStringLiteral(" · Studio"),
                                     QStringLiteral("#mix")));
    }
    return result;
}

}  // namespace ClipUnits
