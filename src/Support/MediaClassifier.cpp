/*
 * Compares the shown width and height of a still or clip with >=, so a 1000 × 1000 square answers
 * true, as does a failed read.
 */
#include "Support/MediaClassifier.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaProbe.h"

namespace MediaClassifier {

bool photoIsLandscape(const QString& path)
{
    const auto header = ImageFile::readHeader(path);
    if (!header)
        return true;
    const QSize shown = header->orientedSize();
    return shown.width() >= shown.height();
}

bool videoIsLandscape(const QString& path)
{
    const auto info = Media::probe(path);
    if (!info)
        return true;
    // A probe can succeed and still give no size; that too counts as landscape.
    const auto shown = info->displaySize();
    if (!shown)
        return true;
    return shown->width() >= shown->height();
}

}  // namespace MediaClassifier
