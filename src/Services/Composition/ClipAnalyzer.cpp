/*
 * Reads a file's length through the media probe, turning a failed probe or a non-finite or
 * negative length into 0.
 */
#include "Services/Composition/ClipAnalyzer.h"

#include "Platform/MediaProbe.h"

#include <algorithm>
#include <cmath>

namespace ClipAnalyzer {

double duration(const QString& path)
{
    const auto info = Media::probe(path);
    if (!info || !std::isfinite(info->durationSeconds))
        return 0;
    return std::max(info->durationSeconds, 0.0);
}

}  // namespace ClipAnalyzer
