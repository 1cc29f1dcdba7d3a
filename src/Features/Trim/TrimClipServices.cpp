/*
 * Puts the trim sheet's service interfaces on the application's media code, worker pool and Qt
 * timers. The analyser and the grabber first put the path to TrimClipPath::decodable() and answer
 * a refused one with a fixed fallback, without calling the media code. The scheduler passes work
 * to the pool and calls to the main thread, and its delayed calls share one QTimer with the handle
 * that can cancel them.
 */
#include "Features/Trim/TrimClipServices.h"

#include "Platform/Tasks.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/MediaTools/FrameGrabber.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

// The QPointer turns null once the timer is deleted, so a cancel() long after the call has run
// does nothing. Dropping the handle without cancel() leaves the timer running.
class TimerPending : public TrimScheduler::Pending {
public:
    explicit TimerPending(QTimer* timer) : m_timer(timer) {}
    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

}  // namespace

TrimClipAnalyser& TrimClipAnalyser::shared()
{
    static TrimClipAnalyser analyser;
    return analyser;
}

TrimTaskScheduler& TrimTaskScheduler::shared()
{
    static TrimTaskScheduler scheduler;
    return scheduler;
}

double TrimClipAnalyser::duration(const QString& path)
{
    return TrimClipPath::decodable(path) ? ClipAnalyzer::duration(path) : 0;
}

double TrimClipAnalyser::frameRate(const QString& path)
{
    return TrimClipPath::decodable(path) ? ClipAnalyzer::frameRate(path) : 30;
}

QImage TrimClipAnalyser::frame(const QString& path, double seconds, int maxPixels)
{
    if (!TrimClipPath::decodable(path))
        return {};
    // A failed decode gives the same null image as a refused path, so the caller cannot tell the
    // two apart.
    return ClipAnalyzer::frame(path, seconds, maxPixels).value_or(QImage());
}

double TrimClipAnalyser::bestInPoint(const QString& path, double length, double sampleFPS)
{
    return TrimClipPath::decodable(path) ? ClipAnalyzer::bestInPoint(path, length, sampleFPS) : 0;
}

ClipEffects::Motion TrimClipAnalyser::motion(const QString& path, double seconds)
{
    return TrimClipPath::decodable(path) ? ClipEffects::dominantMotion(path, seconds) : ClipEffects::Motion::zoom();
}

TrimFrameGrabber& TrimFrameGrabber::shared()
{
    static TrimFrameGrabber grabber;
    return grabber;
}

std::optional<QString> TrimFrameGrabber::grab(const QString& path, double seconds, int quarterTurns, bool mirrored,
                                              const QString& folder)
{
    if (!TrimClipPath::decodable(path) || folder.isEmpty())
        return std::nullopt;
    const auto still = FrameGrabber::grab(path, seconds, quarterTurns, mirrored, folder);
    return still ? std::optional(*still) : std::nullopt;
}

void TrimTaskScheduler::background(std::function<void()> work)
{
    Tasks::shared().run([work = std::move(work)](std::stop_token) { work(); });
}

void TrimTaskScheduler::toMain(std::function<void()> call)
{
    Tasks::postTo(nullptr, std::move(call));
}

std::shared_ptr<TrimScheduler::Pending> TrimTaskScheduler::after(int milliseconds, std::function<void()> call)
{
    // A QTimer must share its parent's thread, so this has to be called on the application
    // object's thread.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, call = std::move(call)] {
        // deleteLater() only queues the deletion, so the timer and the function it holds outlast
        // call(), even if that cancels its own handle.
        timer->deleteLater();
        call();
    });
    timer->start(milliseconds);
    return std::make_shared<TimerPending>(timer);
}
