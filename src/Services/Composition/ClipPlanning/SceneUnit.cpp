/*
 * Groups stills into pair and b-roll scenes and answers what each scene's clip needs. A caller
 * reads imageBytes, turns seconds or companionSeconds into whole seconds with clipLength, and
 * passes both to clipKey, which adds the prompt and crop centres from the scene itself. Scenes
 * hold copies of their photos, so they do not depend on the list they came from.
 */
#include "Services/Composition/ClipPlanning/SceneUnit.h"

#include "Models/Listing/PairMath.h"
#include "Platform/Files/RegularFile.h"
#include "Services/Composition/ClipPlanning/ClipKeys.h"

#include <QHash>

#include <algorithm>
#include <cmath>

QList<RenderJob::Photo> SceneUnit::walkthroughStills(const QList<RenderJob::Photo>& photos)
{
    QList<RenderJob::Photo> stills;
    for (const RenderJob::Photo& photo : photos)
        if (photo.kind == MediaKind::still && !photo.studioLocal)
            stills.append(photo);
    return stills;
}

SceneUnit::Split SceneUnit::sceneUnits(const QList<RenderJob::Photo>& stills)
{
    const PairMath::Resolution resolution = PairMath::resolve(stills);
    // A damaged list may hold one id twice: the first still with the id stands for it.
    QHash<QUuid, qsizetype> byID;
    for (qsizetype i = 0; i < stills.size(); ++i)
        if (!byID.contains(stills[i].id))
            byID.insert(stills[i].id, i);

    Split split;
    for (qsizetype i = 0; i < stills.size(); ++i) {
        const RenderJob::Photo& still = stills[i];
        // If the resolution pairs A with B and consumes B, the stills A, B, C give a pair scene
        // for A and a b-roll scene for C, with leadIndex 0, 2.
        if (resolution.consumed.contains(still.id))
            continue;
        const auto partnerID = resolution.pairs.constFind(still.id);
        // A partner id that no still in the list carries ends as cend too, so its lead becomes
        // b-roll instead of an incomplete pair.
        const auto partner = partnerID == resolution.pairs.cend() ? byID.cend() : byID.constFind(partnerID.value());
        if (partner != byID.cend())
            split.units.append(SceneUnit{Pair{still, stills[partner.value()]}});
        else
            split.units.append(SceneUnit{BRoll{still}});
        // Added once for each unit, which keeps both lists the same length and in step.
        split.leadIndex.append(int(i));
    }
    return split;
}

const RenderJob::Photo& SceneUnit::lead() const
{
    // The reference points into this scene, as does the pointer from partner(): neither may
    // outlive the scene or a change of `kind`.
    if (const auto* pair = std::get_if<Pair>(&kind))
        return pair->lead;
    return std::get<BRoll>(kind).still;
}

const RenderJob::Photo* SceneUnit::partner() const
{
    const auto* pair = std::get_if<Pair>(&kind);
    return pair ? &pair->partner : nullptr;
}

std::optional<QString> SceneUnit::bRollPrompt() const
{
    if (isPair())
        return std::nullopt;
    return BRollMoves::prompt(lead().bRollMove);
}

std::expected<QByteArray, FileError> SceneUnit::imageBytes() const
{
    auto bytes = RegularFile::readAll(lead().path);
    if (!bytes)
        return bytes;
    if (const RenderJob::Photo* second = partner()) {
        const auto partnerBytes = RegularFile::readAll(second->path);
        if (!partnerBytes)
            return partnerBytes;
        // The order counts: the same two files joined the other way round are different input for
        // the key.
        bytes->append(*partnerBytes);
    }
    return bytes;
}

QString SceneUnit::clipKey(const QByteArray& imageBytes, bool portrait, int length,
                           const VideoGenerator& generator) const
{
    return ClipKeys::klingClipKey(imageBytes, isPair(), bRollPrompt(), portrait, centers(), length, generator);
}

double SceneUnit::seconds(const RenderJob& job) const
{
    return lead().clipSeconds.value_or(isPair() ? job.pairSeconds : job.clipDuration);
}

double SceneUnit::companionSeconds(const RenderJob& job) const
{
    // A length set on the lead holds for both cuts. Otherwise they may differ: with pairSeconds 5
    // and horizontalPairSeconds 8, a pair gives 5 from seconds() and 8 here.
    if (lead().clipSeconds)
        return *lead().clipSeconds;
    return isPair() ? job.horizontalPairSeconds.value_or(job.pairSeconds)
                    : job.horizontalClipDuration.value_or(job.clipDuration);
}

QList<double> SceneUnit::centers() const
{
    // One entry for b-roll, two for a pair; callers may index the second only after checking for a
    // pair.
    QList<double> result{lead().clip.verticalCropCenterX.value_or(0.5)};
    if (const auto* pair = std::get_if<Pair>(&kind))
        result.append(pair->partner.clip.verticalCropCenterX.value_or(0.5));
    return result;
}

int SceneUnit::clipLength(double seconds)
{
    // A length that is no number at all asks for the shortest clip rather than an undefined one.
    if (std::isnan(seconds))
        return 3;
    // 2.2 gives 3, 4.5 gives 5 and 20 gives 15. The clamp comes before the conversion, so even an
    // infinite length is in int's range by then.
    return int(std::clamp(std::round(seconds), 3.0, 15.0));
}
