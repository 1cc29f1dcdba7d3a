/*
 * Turns a TrimSheetModel into the short texts and flags that the tool column shows, and maps model
 * values to menu entries. The functions only read the model and keep no state apart from one fixed
 * list of shutter choices. Many texts treat a value as untouched within a small margin of its
 * neutral, so floating-point leftovers do not show as edits. These margins recur between header
 * texts, active flags and slider labels, and have to change together or the column would
 * contradict itself.
 */
#include "Features/Trim/TrimToolSummary.h"

#include "Features/Trim/TrimSheetModel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString summarySeparator = QStringLiteral(" · ");

QString summarySeconds(double seconds)
{
    return QString::asprintf("%.1fs", seconds);
}

}  // namespace

namespace TrimToolSummary {

// Tries the named fractions, then whole numbers, then falls back to one decimal: 1.5 rounds to 2,
// which is not near, so it reads "1.5×". The extra 1e-9 is needed because 0.26 - 0.25 comes out
// slightly above 0.01 in doubles.
QString rateLabel(double rate)
{
    // A hundredth off still reads as the named rate: 0.26 is a quarter, 119.99 is 120.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01 + 1e-9; };
    if (near(rate, 0.25))
        return QStringLiteral("¼×");
    if (near(rate, 0.5))
        return QStringLiteral("½×");
    if (near(rate, 0.75))
        return QStringLiteral("¾×");
    const double whole = std::round(rate);
    if (near(whole, rate))
        return QStringLiteral("%1×").arg(static_cast<long long>(whole));
    return QString::asprintf("%.1f×", rate);
}

QString length(const TrimSheetModel& m)
{
    using Kind = TrimSheetModel::LengthMode::Kind;
    switch (m.mode.kind) {
    case Kind::automatic:
        return QStringLiteral("Auto");
    case Kind::fixed:
        return summarySeconds(m.mode.seconds);
    // A fixed length is stored in the mode itself, a custom one in its own field of the model.
    case Kind::custom:
        return summarySeconds(m.customLength);
    }
    return {};
}

bool lengthActive(const TrimSheetModel& m)
{
    return m.mode.kind != TrimSheetModel::LengthMode::Kind::automatic;
}

QString speed(const TrimSheetModel& m)
{
    double fastest = 1;
    // Starting from the first section's rate lets a lone slow section show: a single 0.5 gives
    // "½×", where a start at 1 would hide it. Rates 0.5, 2 and 0.5 give "3 sections, to 2×".
    if (!m.sections.isEmpty()) {
        fastest = m.sections.front().rate;
        for (const SpeedSection& s : m.sections)
            fastest = std::max(fastest, s.rate);
    }
    if (m.sections.size() >= 2)
        return QStringLiteral("%1 sections, to %2").arg(m.sections.size()).arg(rateLabel(fastest));
    return std::abs(fastest - 1) > 0.001 ? rateLabel(fastest) : QStringLiteral("1×");
}

// Judges rates, not cuts: two sections that both run at 1 are counted in the header text but do
// not mark it as active.
bool speedActive(const TrimSheetModel& m)
{
    return std::ranges::any_of(m.sections, [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; });
}

QString time(const TrimSheetModel& m)
{
    // An extend mode takes the whole text, and Reverse and Freeze are left out, just as the column
    // hides their controls then.
    if (m.extendMode != ClipExtendMode::none)
        return (m.extendMode == ClipExtendMode::loop ? QStringLiteral("Loop ") : QStringLiteral("Ping-pong "))
            + summarySeconds(m.playsFor);
    QStringList items;
    if (m.reversed)
        items << QStringLiteral("Reversed");
    if (m.freezeOn)
        items << QString::asprintf("+%.1fs freeze", m.freezeSeconds);
    return items.join(summarySeparator);
}

bool timeActive(const TrimSheetModel& m)
{
    return m.extendMode != ClipExtendMode::none || m.reversed || m.freezeOn;
}

// Lists what differs from the untouched frame, such as "90° · Flipped · 1.20×", and is empty when
// nothing does.
QString frame(const TrimSheetModel& m)
{
    QStringList items;
    if (m.quarterTurns != 0)
        items << QStringLiteral("%1°").arg(m.quarterTurns * 90);
    if (m.mirrored)
        items << QStringLiteral("Flipped");
    if (m.punch > 1.001)
        items << QString::asprintf("%.2f×", m.punch);
    return items.join(summarySeparator);
}

bool frameActive(const TrimSheetModel& m)
{
    return m.quarterTurns != 0 || m.mirrored || m.punch > 1.001;
}

// Both keystone axes share one word. The vignette is compared without abs because its slider
// starts at 0. With nothing past its margin the text is "As shot", not empty.
QString lens(const TrimSheetModel& m)
{
    const ClipLens& l = m.lens;
    QStringList items;
    if (std::abs(l.keystoneV) > 0.005 || std::abs(l.keystoneH) > 0.005)
        items << QStringLiteral("Keystone");
    if (std::abs(l.levelDegrees) > 0.02)
        items << QString::asprintf("%+.1f°", l.levelDegrees);
    if (std::abs(l.barrel) > 0.005)
        items << QStringLiteral("Distortion");
    if (l.vignetteRemoval > 0.005)
        items << QStringLiteral("De-vignette");
    return items.isEmpty() ? QStringLiteral("As shot") : items.join(summarySeparator);
}

QString color(const TrimSheetModel& m)
{
    // Empty without a current white balance. Otherwise only the temperature is given, and the tint
    // never appears in the text.
    if (!m.currentWhiteBalance())
        return {};
    return QStringLiteral("%1K").arg(static_cast<long long>(std::trunc(m.wbTemp)));
}

QString light(const TrimSheetModel& m)
{
    const ClipLight& l = m.light;
    QStringList items;
    if (std::abs(l.exposureEV) > 0.005)
        items << QString::asprintf("%+.2f EV", l.exposureEV);
    if (l.shadows > 0.005)
        items << QStringLiteral("shadows %1%").arg(static_cast<long long>(std::trunc(l.shadows * 100)));
    if (l.highlights > 0.005)
        items << QStringLiteral("highlights %1%").arg(static_cast<long long>(std::trunc(l.highlights * 100)));
    if (std::abs(l.contrast) > 0.005)
        items << QStringLiteral("contrast");
    if (std::abs(l.vibrance) > 0.005)
        items << QStringLiteral("vibrance");
    // Only the first two entries are kept, so the order of the checks above is their priority:
    // exposure 0.5, shadows 0.25 and contrast 0.2 read "+0.50 EV · shadows 25%".
    return items.mid(0, 2).join(summarySeparator);
}

// Returns an element of the table itself, which lets the rate menu find it by equality. On a tie
// the earlier preset stays.
double nearestRatePreset(double rate)
{
    double best = TrimSheetModel::ratePresets[0];
    for (const double p : TrimSheetModel::ratePresets) {
        if (std::abs(p - rate) < std::abs(best - rate))
            best = p;
    }
    return best;
}

// Falls back to the first section when the selection is out of range, and to 1 when there are no
// sections.
double currentRate(const TrimSheetModel& m)
{
    if (m.selectedSection >= 0 && m.selectedSection < m.sections.size())
        return m.sections[m.selectedSection].rate;
    return m.sections.isEmpty() ? 1 : m.sections.front().rate;
}

// Built on the first call and kept, so the returned reference stays valid. The named angles are
// stored as parts of 360°: 180 / 360 = 0.5. The order is also the index order of the shutter menu.
const QList<ShutterChoice>& shutterChoices()
{
    static const QList<ShutterChoice> choices = {
        {QStringLiteral("Off"), 0},
        {QStringLiteral("Subtle — 90°"), 0.25},
        {QStringLiteral("Film — 180°"), 0.5},
        {QStringLiteral("Heavy — 360°"), 1.0},
        {QStringLiteral("Extreme"), 2.0},
    };
    return choices;
}

// Index of the closest choice: 0.3 is 0.05 away from 0.25 and gives 1. On a tie, as with 0.375,
// the lower index stays.
int shutterChoice(double amount)
{
    const QList<ShutterChoice>& choices = shutterChoices();
    int best = 0;
    for (int i = 1; i < choices.size(); ++i) {
        if (std::abs(choices[i].amount - amount) < std::abs(choices[best].amount - amount))
            best = i;
    }
    return best;
}

// The flag may be null and is set before any return. The limits of 48 and 96 leave 24 source
// frames a second at half and at quarter speed. The printed rate is rounded, so 59.94 reads 60fps.
QString frameRateNote(const TrimSheetModel& m, bool* slowMotionIsReal)
{
    const long long fps = std::llround(m.sourceFPS);
    if (slowMotionIsReal)
        *slowMotionIsReal = m.sourceFPS >= 48;
    if (m.sourceFPS >= 48)
        return QStringLiteral("%1fps source — ½× is true slow motion, every frame real%2.")
            .arg(fps)
            .arg(m.sourceFPS >= 96 ? QStringLiteral(" (down to ¼×)") : QString());
    if (std::ranges::any_of(m.sections, [](const SpeedSection& s) { return s.rate < 0.999; }))
        return QStringLiteral("%1fps — slow motion repeats frames; 60fps footage slows smoothly.").arg(fps);
    return {};
}

QString passesLine(const TrimSheetModel& m, bool* warning)
{
    using Kind = TrimSheetModel::LengthMode::Kind;
    // Auto has no length of its own here, so 3 seconds are assumed for it.
    const double part = m.mode.kind == Kind::fixed ? m.mode.seconds : m.mode.kind == Kind::custom ? m.customLength : 3.0;
    // The floor of 0.1 prevents a division by zero. Playing a 4 second part for 10 seconds gives
    // 2.5 passes, while 3 seconds in Auto give 1.0 and so the warning.
    const double ratio = m.playsFor / std::max(part, 0.1);
    if (warning)
        *warning = ratio <= 1.05;
    if (ratio <= 1.05)
        return QStringLiteral("Plays-for ≈ the chosen part — it plays ONCE, nothing repeats yet. Shorten the trim or lengthen Plays-for.");
    const QString sentence = m.extendMode == ClipExtendMode::pingPong ? QStringLiteral("Forward, then backward — no loop seam.")
                                                                      : QStringLiteral("The chosen part repeats to fill this length.");
    return sentence + QString::asprintf(" ≈ %.1f passes.", ratio);
}

QString punchText(double punch)
{
    return punch > 1.001 ? QString::asprintf("%.2f×", punch) : QStringLiteral("Off");
}

// Formats a slider value by kind, with a dash near 0. Keystone and signed percent 0.25 read "+25",
// vignette and lift 0.25 read "25%".
QString lookValueText(LookValue kind, double v)
{
    const QString neutral = QStringLiteral("—");
    switch (kind) {
    case LookValue::keystone:
    case LookValue::signedPercent:
        return std::abs(v) > 0.005 ? QString::asprintf("%+.0f", v * 100) : neutral;
    case LookValue::level:
        return std::abs(v) > 0.02 ? QString::asprintf("%+.1f°", v) : neutral;
    case LookValue::vignette:
    case LookValue::lift:
        return v > 0.005 ? QStringLiteral("%1%").arg(static_cast<long long>(std::trunc(v * 100))) : neutral;
    case LookValue::exposure:
        return std::abs(v) > 0.005 ? QString::asprintf("%+.2f", v) : neutral;
    }
    return neutral;
}

// Anything within 1 of the neutral 6500 reads as a dash, and other values lose their fraction.
QString warmthText(double kelvin)
{
    return std::abs(kelvin - 6500) <= 1 ? QStringLiteral("—") : QStringLiteral("%1K").arg(static_cast<long long>(std::trunc(kelvin)));
}

// The margin of 0.5 equals one step of the Tint slider, so the first step to either side of 0
// still reads as a dash.
QString tintText(double tint)
{
    return std::abs(tint) <= 0.5 ? QStringLiteral("—") : QString::asprintf("%+.0f", tint);
}

}  // namespace TrimToolSummary
