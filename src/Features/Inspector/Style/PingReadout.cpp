/*
 * Finds the listing's Ping deliverable, reads or changes its shot count, and estimates the picture
 * quality its file cap allows. Reading and writing both settle on the first match by id, so they
 * agree when the id occurs twice. The quality of a listing is worked out by handing its estimated
 * length and cap to the numeric overload.
 */
#include "Features/Inspector/Style/PingReadout.h"

#include "Services/Composition/Job/DurationEstimator.h"

#include <algorithm>
#include <cmath>

namespace PingReadout {

namespace {

const QString pingID = QStringLiteral("ping");

}  // namespace

std::optional<Output> deliverable(const Project& project)
{
    for (const Output& output : project.outputs)
        if (output.id == pingID)
            return output;
    return std::nullopt;
}

int shots(const Project& project)
{
    const std::optional<Output> ping = deliverable(project);
    // The count is itself optional, so a missing deliverable and one without a count both give 6.
    return ping && ping->firstN ? *ping->firstN : standardShots;
}

bool setShots(Project& project, int count)
{
    for (Output& output : project.outputs)
        if (output.id == pingID) {
            output.firstN = count;
            return true;
        }
    return false;
}

QString explanation(int shots)
{
    return QStringLiteral("The FIRST %1 stills of the Ririv cut, in this grid's order \u2014 one cut feeds the whole "
                          "energy room. One second a shot, hard cuts, silent (message players autoplay muted), "
                          "squeezed under the 12MB texting cap.")
        .arg(shots);
}

Quality quality(double estimatedSeconds, std::optional<double> capMB)
{
    // A length that is not finite is shown as 0 seconds, while the rate below is worked out over
    // at least 1 second.
    const double seconds = std::isfinite(estimatedSeconds) ? estimatedSeconds : 0;
    const double s = seconds >= 1 ? seconds : 1;
    const double cap = capMB && std::isfinite(*capMB) ? *capMB : standardCapMB;
    // For 10 s under 12 MB: 12 * 1048576 * 8 * 0.88 is about 88.58 million bits, less 960,000
    // leaves 87.62 million, so 8.8 Mbps and "crisp". At 24 s the rate is 3.6, still "good"; at 25
    // s it is 3.4 and soft. A very long film makes it negative, which also reads as soft.
    const double mbps = (cap * 1048576.0 * 8 * 0.88 - s * 96000) / std::max(s, 0.1) / 1000000.0;
    QString verdict = QStringLiteral("getting soft");
    if (mbps > 6)
        verdict = QStringLiteral("crisp");
    else if (mbps > 3.5)
        verdict = QStringLiteral("good");
    Quality quality;
    quality.seconds = seconds;
    quality.mbps = mbps;
    // Uses the same limit as the verdict, so exactly 3.5 is soft and reads "getting soft".
    quality.soft = !(mbps > 3.5);
    quality.text = QStringLiteral("\u2248%1s \u00B7 %2 Mbps \u2014 %3")
                       .arg(QString::number(seconds, 'f', 0), QString::number(mbps, 'f', 1), verdict);
    return quality;
}

Quality quality(const Project& project)
{
    const Output chosen = deliverable(project).value_or(Output::defaultPing());
    return quality(DurationEstimator::estimatedSeconds(project, RenderFormat::ping9x16, true, chosen), chosen.maxFileMB);
}

}  // namespace PingReadout
