/*
 * Finds the format with the shortest narration window and words a warning when the measured
 * voice-over outlasts it. text() does the search, and formatLabel() supplies the name put into the
 * message.
 */
#include "Features/Inspector/Audio/LengthWarning.h"

#include "Features/Inspector/Audio/NarrationTiming.h"
#include "Models/Listing/Project.h"

#include <cmath>

namespace LengthWarning {

QString formatLabel(RenderFormat format)
{
    switch (format) {
    case RenderFormat::vertical9x16:
        return QStringLiteral("9:16 (Reels/Shorts/TikTok)");
    case RenderFormat::portrait4x5:
        return QStringLiteral("4:5 (Feed)");
    case RenderFormat::ririv9x16:
        return QStringLiteral("Ririv 9:16");
    case RenderFormat::ping9x16:
        return QStringLiteral("Ping 9:16");
    // Covers 16:9 and every value without a case above.
    default:
        return QStringLiteral("16:9 (YouTube/MLS)");
    }
}

std::optional<QString> text(const Project& project, std::optional<double> voiceoverSeconds)
{
    if (!voiceoverSeconds)
        return std::nullopt;
    const double d = *voiceoverSeconds;
    QList<RenderFormat> formats = project.renderFormats;
    if (formats.isEmpty())
        formats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5};
    std::optional<RenderFormat> tightest;
    double smallest = 0;
    for (RenderFormat format : formats) {
        const double window = NarrationTiming::narrationWindow(project, format);
        // A window of 0 would otherwise win as the smallest and hide the real ones.
        if (window <= 0)
            continue;
        if (!tightest || window < smallest) {
            tightest = format;
            smallest = window;
        }
    }
    // With windows of 60 s and 28 s and a voice-over of 33.4 s, 28 s is kept; 33.4 exceeds 28.5,
    // so the text says 33s and about 5s longer.
    if (!tightest || d <= smallest + margin)
        return std::nullopt;
    return QStringLiteral("Voiceover is %1s \u2014 about %2s longer than the %3 video, so it'll be cut off. Shorten "
                          "the script, or add/lengthen clips.")
        .arg(qint64(std::round(d)))
        .arg(qint64(std::round(d - smallest)))
        .arg(formatLabel(*tightest));
}

}  // namespace LengthWarning
