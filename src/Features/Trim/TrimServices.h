#pragma once

#include "Services/Composition/MediaTools/ClipEffects.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Measurements and stills of one clip, asked for off the main thread. A path that is not a
// local regular file is never opened: it measures as unreadable.
class TrimAnalyser {
public:
    virtual ~TrimAnalyser() = default;
    // Seconds; 0 when the clip cannot be read.
    virtual double duration(const QString& path) = 0;
    // Nominal frames per second; 30 when unknown.
    virtual double frameRate(const QString& path) = 0;
    // The frame at `seconds`, its longest side at most `maxPixels`; null when none.
    virtual QImage frame(const QString& path, double seconds, int maxPixels) = 0;
    // The start at which a window of `length` seconds looks best; 0 when nothing better is known.
    virtual double bestInPoint(const QString& path, double length, double sampleFPS) = 0;
    // The way the picture moves around `seconds`, for the shutter blur; a zoom when unknown.
    virtual ClipEffects::Motion motion(const QString& path, double seconds)
    {
        (void)path;
        (void)seconds;
        return ClipEffects::Motion::zoom();
    }
};

// Saves the frame of a clip at a time as a new still file, turned and mirrored as the clip is
// shown; asked off the main thread. None when it could not.
class TrimGrabber {
public:
    virtual ~TrimGrabber() = default;
    // The still is written into `folder`, the listing's own, so it goes when the listing does.
    virtual std::optional<QString> grab(const QString& path, double seconds, int quarterTurns, bool mirrored,
                                        const QString& folder) = 0;
};

// Where the sheet's work runs: off the main thread, back on it, and after a delay.
class TrimScheduler {
public:
    // Cancels a delayed call that has not run yet.
    class Pending {
    public:
        virtual ~Pending() = default;
        virtual void cancel() = 0;
    };

    virtual ~TrimScheduler() = default;
    virtual void background(std::function<void()> work) = 0;
    virtual void toMain(std::function<void()> call) = 0;
    virtual std::shared_ptr<Pending> after(int milliseconds, std::function<void()> call) = 0;
};

namespace TrimClipPath {
// Only local regular files reach a decoder.
bool decodable(const QString& path);
}
