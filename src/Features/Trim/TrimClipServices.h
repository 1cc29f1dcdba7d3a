#pragma once

#include "Features/Trim/TrimServices.h"


// The trim sheet's services on the application's media layer and worker pool. Both live as long
// as the process and hold no state, so work still running after its sheet closed finds them:
// the analyser is called from workers, the scheduler's delayed calls belong to the main thread.
class TrimClipAnalyser : public TrimAnalyser {
public:
    static TrimClipAnalyser& shared();
    double duration(const QString& path) override;
    double frameRate(const QString& path) override;
    QImage frame(const QString& path, double seconds, int maxPixels) override;
    double bestInPoint(const QString& path, double length, double sampleFPS) override;
    ClipEffects::Motion motion(const QString& path, double seconds) override;
};

class TrimFrameGrabber : public TrimGrabber {
public:
    static TrimFrameGrabber& shared();
    std::optional<QString> grab(const QString& path, double seconds, int quarterTurns, bool mirrored,
                                const QString& folder) override;
};

class TrimTaskScheduler : public TrimScheduler {
public:
    static TrimTaskScheduler& shared();
    void background(std::function<void()> work) override;
    void toMain(std::function<void()> call) override;
    std::shared_ptr<Pending> after(int milliseconds, std::function<void()> call) override;
};
