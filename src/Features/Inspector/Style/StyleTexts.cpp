/*
 * Turns the listing, the lane's format and a few durations into the wording, limits and yes/no
 * answers the style panel needs. The functions keep no state and don't call each other, so they
 * can be called in any order. Decimal numbers follow the default QLocale, and non-finite input
 * gets a fallback instead of being printed.
 */
#include "Features/Inspector/Style/StyleTexts.h"

#include "Services/Composition/Job/DurationEstimator.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace StyleTexts {

QString seconds(double value)
{
    // NaN and infinity show as 0.0.
    return QLocale().toString(std::isfinite(value) ? value : 0.0, 'f', 1) + QStringLiteral("s");
}

std::optional<QString> outroNote(double cardDuration)
{
    // The negated test lets NaN count as long enough: 3.4 gives the note, while 3.5 and NaN give
    // none.
    if (!(cardDuration < 3.5))
        return std::nullopt;
    return QStringLiteral("The agent outro holds ") + QLocale().toString(3.5, 'f', 1)
        + QStringLiteral("s so the contact info stays readable \u2014 the dial sets the intro.");
}

int coldOpenMaximum(const Project& project, RenderFormat format)
{
    const int shots = int(project.media(format).size());
    // Five shots allow position 5, or 4 when the intro floats over the title. An empty lane with a
    // floating intro would come to -1, hence the clamp.
    const int floating = project.style(format).introPresentation == IntroPresentation::overTitle ? 1 : 0;
    return std::max(0, shots - floating);
}

QString coldOpenLabel(qint64 introAfterShot)
{
    if (introAfterShot == 0)
        return QStringLiteral("Opens the film");
    return QStringLiteral("After shot %1").arg(introAfterShot);
}

bool hasIntroRows(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 || format == RenderFormat::vertical9x16
        || format == RenderFormat::portrait4x5;
}

QString estimatedLength(const Project& project, RenderFormat format)
{
    // Stays empty for other lanes and when no Ping output is enabled; the estimator is then called
    // without a deliverable.
    std::optional<Output> deliverable;
    if (format == RenderFormat::ping9x16)
        for (const Output& output : project.outputs)
            if (output.format == RenderFormat::ping9x16 && output.enabled) {
                deliverable = output;
                break;
            }
    const double estimate = DurationEstimator::estimatedSeconds(project, format, true, deliverable);
    // Negating `> 0` catches NaN as well as zero and negatives; the second test catches infinity.
    if (!(estimate > 0) || !std::isfinite(estimate))
        return QStringLiteral("\u2014");
    return DurationEstimator::formatted(estimate);
}

bool hasStills(const Project& project)
{
    // Any kind other than video counts as a still. An empty listing has neither stills nor videos.
    return std::ranges::any_of(project.photos, [](const ProjectPhoto& item) { return item.kind != MediaKind::video; });
}

bool hasVideos(const Project& project)
{
    return std::ranges::any_of(project.photos, [](const ProjectPhoto& item) { return item.kind == MediaKind::video; });
}

QString cameraMotionNote(bool listingHasVideo)
{
    QString text = QStringLiteral("Picks a tasteful Zivado Veziva move per photo \u2014 a rise on tall spaces, a pan "
                                  "across wide rooms, a push-in on a hero feature.");
    if (listingHasVideo)
        text += QStringLiteral(" Applies to your photos.");
    return text + QStringLiteral(" Fine-tune any shot with right-click \u25B8 Camera Motion.");
}

QString videoClipsNote(double clipDuration, bool hasAnthropicKey)
{
    QString text = QStringLiteral("Auto-pick keeps the steadiest, best-exposed ")
        + QLocale().toString(std::isfinite(clipDuration) ? clipDuration : 0.0, 'f', 1)
        + QStringLiteral("s of each clip \u2014 on device, free.");
    if (hasAnthropicKey)
        text += QStringLiteral(" Smart trim uses Claude to judge composition and avoid people, blur, and transitions "
                               "(a few cents per clip).");
    return text + QStringLiteral(" Fine-tune any clip with right-click \u25B8 Trim Clip.");
}

QString videoClipsSummary(bool trimming, int done, int total)
{
    if (!trimming)
        return {};
    return QStringLiteral("working\u2026 %1/%2").arg(done).arg(total);
}

QString smartTrimLabel(bool smartTrimming, int done, int total)
{
    if (!smartTrimming)
        return QStringLiteral("Smart trim with AI");
    return QStringLiteral("Smart trimming\u2026 %1/%2").arg(done).arg(total);
}

}  // namespace StyleTexts
