#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <stop_token>

// Where a tile's pictures come from. Called on worker threads, only with paths that passed
// LocalMediaPath::readable. Tests put in a fake that stalls or fails.
class TileMediaReader {
public:
    virtual ~TileMediaReader() = default;
    // A still, upright, at most maxPixels on its longer side; none when it cannot be read.
    virtual std::optional<QImage> still(const QString& path, int maxPixels, std::stop_token stop) = 0;
    // A video's frame near `seconds`, upright, at most maxPixels on its longer side.
    virtual std::optional<QImage> frame(const QString& path, double seconds, int maxPixels, std::stop_token stop) = 0;
    // Seconds of media; 0 when unreadable.
    virtual double duration(const QString& path, std::stop_token stop) = 0;
};

// The readers of the application: the still loader and the media tools' frame grabs.
class FileTileMediaReader : public TileMediaReader {
public:
    std::optional<QImage> still(const QString& path, int maxPixels, std::stop_token stop) override;
    std::optional<QImage> frame(const QString& path, double seconds, int maxPixels, std::stop_token stop) override;
    double duration(const QString& path, std::stop_token stop) override;
};
