/*
 * Checks that a photo's AI provenance survives JSON and that promoted clips and a cut's own videos
 * merge in the right order. provenanceCoding reads the clip that promotion left in the run, so
 * promotion has to come first. The two merge checks call ClipPromoter::mergePromoted, once with
 * hand-written inclusion ids and once with ids taken from a listing's own inclusion settings.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPromotion/Promotion.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace SelfTest::Promote {

namespace {

// A JSON item as written before the provenance field existed.
QByteArray legacyPhotoJson()
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QStringLiteral(R"({"id":"%1","path":"/tmp/y.mov","kind":"video"})").arg(id).toUtf8();
}

std::optional<ProjectPhoto> decodedPhoto(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The parser's error is tested along with the shape, because valid JSON may still be an array,
    // and only an object can be handed to ProjectPhoto::fromJson.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto decoded = ProjectPhoto::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The trim start gives the video a setting of its own, so a merge that rebuilt it from the path
// alone would be noticed.
ProjectPhoto mergeVideo(const char* path, double trimStart)
{
    ProjectPhoto video = ProjectPhoto::make(QString::fromUtf8(path), MediaKind::video);
    video.clip.trimStart = trimStart;
    return video;
}

ProjectPhoto mergeClip(const char* path)
{
    ProjectPhoto clip = ProjectPhoto::make(QString::fromUtf8(path), MediaKind::video);
    clip.aiProvenance = QStringLiteral("kling");
    return clip;
}

}  // namespace

int provenanceCoding(const PromoteRun& run)
{
    // Without a promoted clip there is nothing to encode. That counts as a failure rather than a
    // skip, under the same message as the round trip, and it also guards the dereference below.
    if (!run.firstPromoted)
        return fail(QStringLiteral("aiProvenance round-trips through Codable"));
    const auto roundTripped = decodedPhoto(QJsonDocument(toJson(*run.firstPromoted)).toJson(QJsonDocument::Compact));
    if (!check(roundTripped && roundTripped->aiProvenance == QStringLiteral("kling"),
               QStringLiteral("aiProvenance round-trips through Codable")))
        return 1;
    const auto legacy = decodedPhoto(legacyPhotoJson());
    // Both halves matter: the old record must decode, and its provenance must then be empty rather
    // than filled with a default.
    if (!check(legacy && !legacy->aiProvenance, QStringLiteral("legacy photo JSON decodes with provenance nil")))
        return 1;
    return 0;
}

int mergeWithCarriedVideos()
{
    ProjectPhoto stillA = ProjectPhoto::make(QStringLiteral("/tmp/ma.jpg"));
    stillA.pairedWithID = std::nullopt;
    const ProjectPhoto videoV = mergeVideo("/tmp/mv.mp4", 2.5);
    const ProjectPhoto stillB = ProjectPhoto::make(QStringLiteral("/tmp/mb.jpg"));
    const ProjectPhoto videoX = mergeVideo("/tmp/mx.mp4", 1.0);
    // The last list runs parallel to the clips: clip-01 belongs to stillA and clip-02 belongs to
    // no still. videoX is left out of the included ids, and stillB is included but has no clip.
    // The result should be clip-01 in stillA's place, videoV, then clip-02, which makes three
    // items with one carried video.
    const ClipPromoter::MergedMedia merged = ClipPromoter::mergePromoted(
        {stillA, videoV, stillB, videoX}, {stillA.id, videoV.id, stillB.id},
        {mergeClip("/tmp/clip-01.mp4"), mergeClip("/tmp/clip-02.mp4")}, {stillA.id, std::nullopt});
    const QList<ProjectPhoto>& result = merged.photos;
    if (!check(merged.carriedVideos == 1, QStringLiteral("merge carries the included native video only")))
        return 1;
    if (!check(result.size() == 3, QStringLiteral("merge = promoted clip + carried video + orphan clip")))
        return 1;
    if (!check(result[0].path == QStringLiteral("/tmp/clip-01.mp4") && result[1].path == QStringLiteral("/tmp/mv.mp4") &&
                   result[2].path == QStringLiteral("/tmp/clip-02.mp4"),
               QStringLiteral("merge preserves cut order; orphan clip lands at the end, never dropped")))
        return 1;
    // The carried video is a new item with its own id, so it cannot clash with the original, while
    // 2.5 shows that its settings came along.
    if (!check(result[1].id != videoV.id && result[1].clip.trimStart == 2.5,
               QStringLiteral("carried video is re-ID'd with its trim intact")))
        return 1;
    return 0;
}

// Goes through setIncluded and isIncluded instead of a hand-written id set, so the listing's own
// rules decide what the merge may carry.
int laneExclusionCarry()
{
    Project listing = Project::make(QStringLiteral("Carry Probe"), QString());
    const ProjectPhoto keep = mergeVideo("/tmp/keep.mp4", 1.0);
    const ProjectPhoto drop = ProjectPhoto::make(QStringLiteral("/tmp/drop.mp4"), MediaKind::video);
    listing.photos = {ProjectPhoto::make(QStringLiteral("/tmp/cs.jpg")), keep, drop};
    listing.seedCutsFromPhotos();
    // Unchecks the video in the horizontal lane only, the same lane that is read back below.
    listing.setIncluded(drop.id, RenderFormat::horizontal16x9, false);
    const QList<ProjectPhoto> media = listing.media(RenderFormat::horizontal16x9);
    if (!check(std::ranges::none_of(media, [&drop](const ProjectPhoto& p) { return p.id == drop.id; }),
               QStringLiteral("media(for:) omits the setIncluded(false) video")))
        return 1;
    QSet<QUuid> included;
    for (const ProjectPhoto& item : media)
        if (listing.isIncluded(item.id, RenderFormat::horizontal16x9))
            included.insert(item.id);
    // With no promoted clips passed in, carried videos are all the merge can yield. The still is
    // included but has no clip, so keep.mp4 must come first, and the empty test protects that
    // index.
    const ClipPromoter::MergedMedia merged = ClipPromoter::mergePromoted(media, included, {}, {});
    if (!check(merged.carriedVideos == 1 && !merged.photos.isEmpty() && merged.photos[0].path == QStringLiteral("/tmp/keep.mp4"),
               QStringLiteral("promote derivation carries ONLY the still-checked video (real setIncluded path)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
