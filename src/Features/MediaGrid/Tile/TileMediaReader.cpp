/*
 * Passes tile requests on to the still loader and the clip analyzer, adding no work of its own.
 * The stop tokens stay unnamed because the calls made here take none.
 */
#include "Features/MediaGrid/Tile/TileMediaReader.h"

#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Support/ImageLoader.h"

std::optional<QImage> FileTileMediaReader::still(const QString& path, int maxPixels, std::stop_token)
{
    return ImageLoader::loadImage(path, maxPixels);
}

std::optional<QImage> FileTileMediaReader::frame(const QString& path, double seconds, int maxPixels, std::stop_token)
{
    return ClipAnalyzer::frame(path, seconds, maxPixels);
}

double FileTileMediaReader::duration(const QString& path, std::stop_token)
{
    return ClipAnalyzer::duration(path);
}
