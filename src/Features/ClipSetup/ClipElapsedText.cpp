#include "Features/ClipSetup/ClipElapsedText.h"

#include <cmath>
#include <limits>

QString clipElapsedText(double seconds)
{
    // Past the range of whole seconds the clock stops rather than wrapping to a small time.
    constexpr double longest = double(std::numeric_limits<qint64>::max() / 2);
    qint64 whole = 0;
    if (std::isfinite(seconds) && seconds > 0)
        whole = seconds >= longest ? qint64(longest) : qint64(std::trunc(seconds));
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3").arg(whole / 3600).arg(two(whole % 3600 / 60), two(whole % 60));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(two(whole % 60));
}
