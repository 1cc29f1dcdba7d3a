#pragma once

#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"
#include "Models/Listing/WhiteBalance.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

class ImageOps;

// Bakes a video window's look (lens, white balance, light) and, where it plays fast, a shutter
// blur of real neighbouring frames into a new file, frame for frame: timing never changes.
namespace ClipEffectsBaker {

struct BakeError {
    enum class Kind { noVideoTrack, readFailed, writeFailed, emptyWindow, cancelled };
    Kind kind = Kind::readFailed;
    QString detail;  // noVideoTrack: the source's file name; readFailed, writeFailed: the reason

    QString description() const;
    bool operator==(const BakeError&) const = default;
};

// The window start … start + length of `source` with its look applied to every frame, as a new
// movie at `destination` timed from the window's start. Nothing is left at the destination
// after a failure or a stop.
std::expected<void, BakeError> bake(const QString& source, double start, double length,
                                    const std::optional<WhiteBalance>& whiteBalance,
                                    const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens,
                                    double blurAmount, const std::optional<SpeedRamp>& ramp,
                                    const std::optional<QList<SpeedSection>>& sections, const QString& destination,
                                    std::stop_token stop = {});

// The same, with every picture step (the look, the shutter's averages and blends) made by `ops`.
std::expected<void, BakeError> bake(const QString& source, double start, double length,
                                    const std::optional<WhiteBalance>& whiteBalance,
                                    const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens,
                                    double blurAmount, const std::optional<SpeedRamp>& ramp,
                                    const std::optional<QList<SpeedSection>>& sections, const QString& destination,
                                    const ImageOps& ops, std::stop_token stop = {});

}  // namespace ClipEffectsBaker
