/*
 * Turns seconds and speed rates into short display texts, picks the spacing of ruler labels and
 * reads typed times back into seconds. The functions keep no state, and the public ones do not
 * call one another; parseTime() passes its numbers through finiteNumber().
 */
#include "Features/Trim/TrimTimeText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace TrimTimeText {

namespace {

std::optional<double> finiteNumber(const QString& text)
{
    // The number reader skips white space that the typed time must not have.
    if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

QString clockText(double seconds)
{
    if (seconds >= 60) {
        const long long minutes = static_cast<long long>(seconds) / 60;
        return QString::asprintf("%lld:%05.2f", minutes, std::fmod(seconds, 60.0));
    }
    // A negative time is shown as 0.00s.
    return QString::asprintf("%.2fs", std::max(seconds, 0.0));
}

QString rulerLabel(double seconds)
{
    if (seconds >= 60) {
        const long long whole = static_cast<long long>(seconds);
        return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    }
    if (seconds != std::floor(seconds))
        return QString::asprintf("%.1fs", seconds);
    return QString::asprintf("%.0fs", seconds);
}

double rulerStep(double duration, double width)
{
    if (duration <= 0 || width <= 32)
        return 1;
    // Aims at 64 points per label: 60 seconds on 640 points give a target of 6, which the list
    // rounds up to 10.
    const double target = duration / (width / 64);
    for (const double step : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0}) {
        if (step >= target)
            return step;
    }
    return 120;
}

QString rateLabel(double rate)
{
    // The tolerance lets a rate slightly off, such as 0.254, still read as a quarter.
    if (std::abs(rate - 0.25) < 0.01)
        return QStringLiteral("¼×");
    if (std::abs(rate - 0.5) < 0.01)
        return QStringLiteral("½×");
    if (std::abs(rate - 0.75) < 0.01)
        return QStringLiteral("¾×");
    if (std::abs(rate - std::round(rate)) < 0.01)
        return QString::asprintf("%.0f×", std::round(rate));
    return QString::asprintf("%.1f×", rate);
}

std::optional<double> parseTime(const QString& typed)
{
    qsizetype from = 0;
    qsizetype to = typed.size();
    while (from < to && (typed[from] == u' ' || typed[from] == u'\t'))
        ++from;
    while (to > from && (typed[to - 1] == u' ' || typed[to - 1] == u'\t'))
        --to;
    QString text = typed.mid(from, to - from);
    text.remove(u's');
    if (text.contains(u':')) {
        const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
        // Refuses ":30" and "1:2:3", which leave one and three pieces.
        if (pieces.size() != 2)
            return std::nullopt;
        const std::optional<double> minutes = finiteNumber(pieces[0]);
        const std::optional<double> seconds = finiteNumber(pieces[1]);
        if (!minutes || !seconds || *minutes < 0 || *seconds < 0)
            return std::nullopt;
        // Seconds may pass 59, so 1:90 gives 150.
        return *minutes * 60 + *seconds;
    }
    return finiteNumber(text);
}

}  // namespace TrimTimeText
