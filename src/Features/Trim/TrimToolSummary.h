#pragma once

#include <QList>
#include <QString>

class TrimSheetModel;

// What each tool section of the trim sheet says about the clip while it is closed, and whether
// it marks itself as in use. Derived from the sheet's state on every redraw; the dead zones are
// those that decide whether a look is written to the clip at all, so a summary never names an
// adjustment that would not be saved. Any thread, pure.
namespace TrimToolSummary {

// "¼×", "2×", "1.5×": the text of a playback rate, also the Speed menu's items.
QString rateLabel(double rate);

QString length(const TrimSheetModel& m);
bool lengthActive(const TrimSheetModel& m);
QString speed(const TrimSheetModel& m);
bool speedActive(const TrimSheetModel& m);
QString time(const TrimSheetModel& m);
bool timeActive(const TrimSheetModel& m);
QString frame(const TrimSheetModel& m);
bool frameActive(const TrimSheetModel& m);
QString lens(const TrimSheetModel& m);
QString color(const TrimSheetModel& m);
QString light(const TrimSheetModel& m);

// --- The tools' own texts and choices ---
// The preset the Speed menu shows for `rate`: the nearest, the smaller one on a tie.
double nearestRatePreset(double rate);
// The current rate: the selected section's, else the first's, else 1.
double currentRate(const TrimSheetModel& m);
struct ShutterChoice {
    QString title;
    double amount;
};
const QList<ShutterChoice>& shutterChoices();
// The index of the choice nearest to `amount`, the earlier one on a tie.
int shutterChoice(double amount);
// Empty when there is nothing to say; `slowMotionIsReal` tells its colour.
QString frameRateNote(const TrimSheetModel& m, bool* slowMotionIsReal = nullptr);
// The explanation under "Plays for"; `warning` is set when nothing will repeat.
QString passesLine(const TrimSheetModel& m, bool* warning = nullptr);
QString punchText(double punch);
enum class LookValue { keystone, level, vignette, exposure, lift, signedPercent };
// The value text of one slider row of the Lens and Light sections: "—" at neutral.
QString lookValueText(LookValue kind, double value);
QString warmthText(double kelvin);
QString tintText(double tint);

}  // namespace TrimToolSummary
