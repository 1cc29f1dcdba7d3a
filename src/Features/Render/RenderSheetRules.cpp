/*
 * Works out the wording, percentages and default ticks that the render widgets show, from the
 * arguments alone and with no state between calls. Durations flow through two steps: film lengths
 * are summed into one estimate, which is then worded as a range of minutes. Both progress texts
 * share one percentage routine, so equal fractions read the same in the draft and in the status
 * bar. Lane and format questions are mostly passed on to RenderChoices, with the lane that has no
 * format of its own handled here.
 */
#include "Features/Render/RenderSheetRules.h"

#include "Features/Shared/MoneyText.h"
#include "Services/Composition/RenderChoices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Halves away from zero, as the minute bounds ask.
qint64 roundHalfAway(double value)
{
    return static_cast<qint64>(std::round(value));
}

bool isEnabledDeliverable(const Project& listing, const QString& id)
{
    // A preset without any output of the same id is refused just like one whose output is switched
    // off.
    return std::ranges::any_of(listing.outputs, [&id](const Output& output) { return output.id == id && output.enabled; });
}

}  // namespace

QString RenderSheetRules::renderTitle(RenderFormatLane lane, const QString& listingName)
{
    switch (lane) {
    case RenderFormatLane::horizontal: return QStringLiteral("Render Cinema — ") + listingName;
    case RenderFormatLane::vertical: return QStringLiteral("Render Reel — ") + listingName;
    case RenderFormatLane::ririv: return QStringLiteral("Render Ririv — ") + listingName;
    case RenderFormatLane::ping: return QStringLiteral("Render Ping — ") + listingName;
    }
    return listingName;
}

std::optional<RenderFormat> RenderSheetRules::laneFormat(RenderFormatLane lane)
{
    return RenderChoices::laneFormat(lane);
}

RenderFormat RenderSheetRules::draftFormat(RenderFormatLane lane)
{
    // The ririv lane is answered first because laneFormat() has no value for it, and dereferencing
    // an empty optional is undefined. A new lane without a format would need its own answer here
    // too.
    return lane == RenderFormatLane::ririv ? RenderFormat::ririv9x16 : *laneFormat(lane);
}

QString RenderSheetRules::aspectTag(RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9: return QStringLiteral("16:9");
    case RenderFormat::portrait4x5: return QStringLiteral("4:5");
    default: return QStringLiteral("9:16");
    }
}

QList<RenderFormat> RenderSheetRules::selectedFormats(const QList<SharePreset>& ticked)
{
    return RenderChoices::formatsOf(ticked);
}

QList<SharePreset> RenderSheetRules::defaultTicks(const Project& listing, RenderFormatLane lane,
                                                   const QList<SharePreset>& offered,
                                                   const std::optional<QList<QString>>& deliveryPackage)
{
    std::function<bool(const SharePreset&)> wanted;
    if (lane == RenderFormatLane::ririv) {
        wanted = [](const SharePreset&) { return true; };
    } else if (deliveryPackage && !deliveryPackage->isEmpty()) {
        wanted = [&](const SharePreset& preset) { return deliveryPackage->contains(preset.id); };
    } else {
        // A listing that names no formats is treated as 16:9 only.
        const QList<RenderFormat> formats =
            listing.renderFormats.isEmpty() ? QList<RenderFormat>{RenderFormat::horizontal16x9} : listing.renderFormats;
        // The formats are captured by copy because the list dies with this block, while the
        // function is called in the loop below.
        wanted = [formats](const SharePreset& preset) {
            return formats.contains(preset.format) && preset.id != QLatin1String("mls");
        };
    }
    QList<SharePreset> ticked;
    for (const SharePreset& preset : offered)
        if (wanted(preset) && isEnabledDeliverable(listing, preset.id))
            ticked.append(preset);
    return ticked;
}

QString RenderSheetRules::roughDuration(double seconds)
{
    // Written as a negation so that NaN also ends here instead of reaching the casts below.
    if (!(seconds >= 45))
        return QStringLiteral("under a minute");
    const double minutes = seconds / 60;
    const qint64 low = std::max<qint64>(1, roundHalfAway(minutes * 0.7));
    // The upper bound is at least one above the lower, so the range never collapses: 60 s gives
    // 0.7 and 1.4, both rounding to 1, and reads "~1–2 min".
    const qint64 high = std::max(low + 1, roundHalfAway(minutes * 1.4));
    return QStringLiteral("~%1–%2 min").arg(low).arg(high);
}

std::optional<QString> RenderSheetRules::roughRenderTime(const QList<double>& filmSeconds)
{
    if (filmSeconds.isEmpty())
        return std::nullopt;
    double total = 0;
    // Films of 300 s and 120 s take 158 + 68 = 226 s, about 3.77 minutes, which roughDuration()
    // words as "~3–5 min".
    for (const double seconds : filmSeconds)
        total += seconds * 0.5 + 8;
    return roughDuration(total);
}

int RenderSheetRules::wholePercent(double fraction)
{
    const double percent = fraction * 100;
    // This test has to come before the casts, since converting a double outside the range of int
    // is undefined. Fractions above 1 are not clamped: 1.2 gives 120.
    if (!std::isfinite(percent) || std::abs(percent) > std::numeric_limits<int>::max())
        return 0;
    // 0.29 × 100 is 28.999999999999996 in binary: a value that close to a whole number is it.
    const double nearest = std::round(percent);
    if (std::abs(percent - nearest) < 1e-9)
        return static_cast<int>(nearest);
    // Truncating keeps 0.999 at 99, so unfinished work is not rounded up to 100.
    return static_cast<int>(std::trunc(percent));
}

QString RenderSheetRules::stageText(const RenderStage& stage)
{
    if (stage.kind == RenderStage::Kind::renderingVideo)
        return QStringLiteral("Rendering draft… %1%").arg(wholePercent(stage.fraction));
    return stage.draftText();
}

QString RenderSheetRules::renderingText(double overallFraction)
{
    return QStringLiteral("Rendering %1%").arg(wholePercent(overallFraction));
}

std::optional<QString> RenderSheetRules::coverToggleText(RenderFormatLane lane, int heroes)
{
    if (lane == RenderFormatLane::ririv || heroes < 1)
        return std::nullopt;
    // Every lane but the horizontal one that gets this far is labelled 9:16.
    const QString aspect = lane == RenderFormatLane::horizontal ? QStringLiteral("16:9") : QStringLiteral("9:16");
    return QStringLiteral("Also create the %1 cover (%2 hero%3)")
        .arg(aspect)
        .arg(heroes)
        .arg(heroes == 1 ? QString() : QStringLiteral("s"));
}

QString RenderSheetRules::emptyCutText(RenderFormat format)
{
    const QString cut = enumLabel(laneOf(format));
    // One argument fills both places, because arg() replaces each occurrence of the
    // lowest-numbered marker.
    return QStringLiteral("The %1 cut has no shots yet, so there is nothing to render. Add photos or clips to it in the "
                          "%1 tab, then render.")
        .arg(cut);
}

QString RenderSheetRules::missingClipText(int missing)
{
    return QStringLiteral("Preview plays cached AI clips only — %1 clip%2 aren't generated yet. Open Fabricate Clips to "
                          "generate them first.")
        .arg(missing)
        .arg(missing == 1 ? QString() : QStringLiteral("s"));
}

QString RenderSheetRules::renderedText(int count)
{
    return QStringLiteral("Rendered — %1 file%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString RenderSheetRules::receipt(const std::optional<QUuid>& projectID, double listingTotal, bool hasEstimate,
                                  double thisRender, const QLocale& locale)
{
    // Without a project there is nothing to look spending up by, so the amounts are ignored.
    if (!projectID)
        return QStringLiteral("Rendered on this computer — re-renders are free.");
    // A NaN total also takes this branch, as do zero and negative ones.
    if (!(listingTotal > 0))
        return QStringLiteral("$0.00 in AI — rendered entirely on this computer.");
    const QString thisOne = thisRender > 0 ? MoneyText::usd(thisRender, locale) : QStringLiteral("$0");
    // The "≈" marks the listing's total only; the amount for this render is printed without it.
    return (hasEstimate ? QStringLiteral("≈") : QString()) + MoneyText::usd(listingTotal, locale)
           + QStringLiteral(" in AI on this listing · this render: ") + thisOne
           + QStringLiteral(" — re-renders are free.");
}
