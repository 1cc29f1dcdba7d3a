#pragma once

#include <QString>

#include <optional>

// The trim sheet's time and rate texts and the typed-time reader. Pure; any thread.
namespace TrimTimeText {

// "3.20s" below a minute, "1:15.50" from a minute on.
QString clockText(double seconds);
// Ruler labels: "2s", "2.5s", "1:30".
QString rulerLabel(double seconds);
// Seconds between labelled ruler ticks for a clip on a ruler `width` points wide; never 0.
double rulerStep(double duration, double width);
// "¼×", "½×", "¾×", "2×", "1.5×".
QString rateLabel(double rate);
// Seconds typed as "12.5", "12.5s" or "1:30"; none for anything else, and never a value that
// is not finite.
std::optional<double> parseTime(const QString& text);

}  // namespace TrimTimeText
