#include "Services/Composition/Job/DurationEstimator.h"

#include "Models/Listing/PairMath.h"
#include "Models/Presets/RirivStyle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace DurationEstimator {

namespace {

constexpr double kBeatSeconds = 0.55;
// A seamless loop is its stills plus the first one again, each shown this long and overlapping
// its neighbour by the crossfade, as the loop's render job builds it.
constexpr double kLoopShotSeconds = 2.6;
constexpr double kLoopOverlapSeconds = 0.8;
// An agent's outro card carries contact lines that need this long to be read.
constexpr double kAgentCardMinimumSeconds = 3.5;

bool isStill(const ProjectPhoto& item)
{
    return item.kind == MediaKind::still;
}

qsizetype stillCount(const QList<ProjectPhoto>& media)
{
    return std::ranges::count_if(media, isStill);
}

// A cap counts only when it is positive and below what there is.
qsizetype capped(qsizetype count, const std::optional<int>& cap)
{
    return cap && *cap > 0 && *cap < count ? *cap : count;
}

// The deliverable's film: its own selection or its lane's, cut to the first N stills when asked.
QList<ProjectPhoto> deliverableMedia(const Project& project, const Output& output)
{
    QList<ProjectPhoto> media = project.effectiveMedia(output);
    if (output.firstN && *output.firstN >= 1) {
        QList<ProjectPhoto> firstStills;
        for (const ProjectPhoto& item : media) {
            if (firstStills.size() == *output.firstN)
                break;
            if (isStill(item))
                firstStills.append(item);
        }
        media = firstStills;
    }
    return media;
}

double ririvSeconds(qsizetype count, const RirivStyle& look, bool branded)
{
    if (count <= 0)
        return 0;
    const QList<qint64> pattern = look.holdPattern.isEmpty() ? QList<qint64>{1} : look.holdPattern;
    const double hold = double(std::accumulate(pattern.cbegin(), pattern.cend(), qint64(0))) / double(pattern.size());
    const double framesPerPhoto = std::max(0.7 * double(look.maxFramesPerPhoto) + 0.3, 1.0);
    const double frames = std::round(double(count) * framesPerPhoto);
    double seconds = hold * frames * kBeatSeconds;
    if (look.coldOpen && look.modifiers.contains(RirivModifier::preHook))
        seconds += kBeatSeconds;
    if (branded) {
        seconds += double(look.stingBeats) * kBeatSeconds;
        if (!look.coldOpen)
            seconds += look.introSeconds;
    }
    return seconds;
}

double ririvEstimate(const QList<ProjectPhoto>& media, const QString& styleID, const std::optional<int>& cap,
                     bool branded, const QString& stylesFolder)
{
    const RirivStyle look = RirivStylePacks::resolve(styleID, stylesFolder);
    const qsizetype count = look.videoMode ? media.size() - stillCount(media) : stillCount(media);
    return ririvSeconds(capped(count, cap), look, branded);
}

double loopSeconds(const Project& project, RenderFormat format, const QList<ProjectPhoto>& media,
                   const std::optional<int>& cap)
{
    qsizetype stills = stillCount(media);
    // A loop is made of stills; over a film of clips only it draws on the lane's stills.
    if (stills == 0)
        stills = stillCount(project.orderedMedia(format));
    const qsizetype n = capped(stills, cap);
    return n > 0 ? double(n + 1) * kLoopShotSeconds - double(n) * kLoopOverlapSeconds : 0;
}

double videoSeconds(const ProjectPhoto& video, const FormatStyle& style)
{
    // An extended clip is stretched to its length, whatever its window.
    if (video.clip.extendMode != ClipExtendMode::none)
        return video.clipSeconds.value_or(style.clipDuration);
    return video.onScreenSeconds(video.clip.trimLength.value_or(video.clipSeconds.value_or(style.clipDuration)));
}

int agentCount(const Project& project)
{
    return (project.agentProfileID ? 1 : 0) + (project.coAgentProfileID ? 1 : 0);
}

double standardSeconds(const Project& project, RenderFormat format, const QList<ProjectPhoto>& media,
                       const FormatStyle& style, bool branded)
{
    // The Ririv and Ping films never resolve a still to AI, so they have no pairs.
    QList<ProjectPhoto> aiStills;
    for (const ProjectPhoto& item : media)
        if (isStill(item) && project.resolvedClipEngine(item, format) == MotionEngine::aiCinematic)
            aiStills.append(item);
    const PairMath::Resolution pairing = PairMath::resolve(aiStills);
    QSet<QUuid> aiIDs;
    for (const ProjectPhoto& still : aiStills)
        aiIDs.insert(still.id);

    double seconds = 0;
    int clips = 0;
    for (const ProjectPhoto& item : media) {
        if (!isStill(item)) {
            seconds += videoSeconds(item, style);
        } else if (!aiIDs.contains(item.id)) {
            seconds += item.clipSeconds.value_or(style.clipDuration);
        } else if (pairing.consumed.contains(item.id)) {
            continue;  // inside its lead's pair clip
        } else if (pairing.pairs.contains(item.id)) {
            seconds += item.clipSeconds.value_or(style.pairSeconds);
        } else {
            seconds += item.clipSeconds.value_or(style.clipDuration);
        }
        ++clips;
    }

    if (branded && format != RenderFormat::ping9x16) {
        if (style.introPresentation != IntroPresentation::overTitle) {
            seconds += style.cardDuration;
            ++clips;
        }
        const int agents = agentCount(project);
        const int outroCards = agents == 2 || (agents == 1 && format != RenderFormat::horizontal16x9) ? 2 : 1;
        const double outroSeconds = agents == 0 ? style.cardDuration : std::max(style.cardDuration, kAgentCardMinimumSeconds);
        seconds += outroCards * outroSeconds;
        clips += outroCards;
    }

    if (clips >= 2 && style.transitionStyle != TransitionStyle::cut)
        seconds -= style.transitionDuration * (clips - 1);
    return seconds;
}

double unclampedSeconds(const Project& project, RenderFormat format, bool branded, const std::optional<Output>& output,
                        const QString& stylesFolder)
{
    const QList<ProjectPhoto> media = output ? deliverableMedia(project, *output) : project.media(format);
    if (media.isEmpty())
        return 0;

    if (output) {
        // The package settings speak for the deliverable's own variant, not the caller's.
        const bool deliverableBranded = output->variant == RenderVariant::branded;
        if (output->seamlessLoop.value_or(false))
            return loopSeconds(project, format, media, output->photoCap);
        if (output->ririvStyleID)
            return ririvEstimate(media, *output->ririvStyleID, output->photoCap, deliverableBranded, stylesFolder);
        if (output->photoCap && format == RenderFormat::ririv9x16)
            return ririvEstimate(media, project.ririvStyleID, output->photoCap, deliverableBranded, stylesFolder);
        if (output->lengthScale && *output->lengthScale > 0 && *output->lengthScale != 1)
            return *output->lengthScale * estimatedSeconds(project, format, branded, std::nullopt, stylesFolder);
    }

    const FormatStyle style = project.style(format);
    if (style.pacingRecipe == PacingRecipe::ririv)
        return ririvEstimate(media, project.ririvStyleID, std::nullopt, branded, stylesFolder);
    return standardSeconds(project, format, media, style, branded);
}

}  // namespace

double estimatedSeconds(const Project& project, RenderFormat format, bool branded, const std::optional<Output>& output,
                        const QString& stylesFolder)
{
    const double seconds = unclampedSeconds(project, format, branded, output, stylesFolder);
    // Also turns a sum that is not a number into 0.
    return seconds > 0 ? seconds : 0;
}

QString formatted(double seconds)
{
    const double rounded = std::round(seconds);
    // A value no clock can show reads as zero rather than as an undefined conversion.
    const long long total = std::isfinite(rounded) && std::abs(rounded) < 1e15 ? (long long)rounded : 0;
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

}  // namespace DurationEstimator
