#include "Features/Trim/TrimClipServices.h"

#include "Platform/MediaFrameReader.h"
#include "Platform/MediaProbe.h"
#include "Platform/Tasks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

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
    if (!TrimClipPath::decodable(path))
        return 0;
    const auto info = Media::probe(path);
    return info && info->hasVideo() ? std::max(info->durationSeconds, 0.0) : 0;
}

double TrimClipAnalyser::frameRate(const QString& path)
{
    if (!TrimClipPath::decodable(path))
        return 30;
    const auto info = Media::probe(path);
    const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
    return video && video->frameRate > 0 ? video->frameRate : 30;
}

QImage TrimClipAnalyser::frame(const QString& path, double seconds, int maxPixels)
{
    if (!TrimClipPath::decodable(path))
        return {};
    MediaFrameRequest request;
    request.seconds = std::max(seconds, 0.0);
    request.tolerance = 0.3;
    request.maxSize = QSize(maxPixels, maxPixels);
    const auto image = Media::grabFrame(path, request);
    return image ? *image : QImage();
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
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, call = std::move(call)] {
        timer->deleteLater();
        call();
    });
    timer->start(milliseconds);
    return std::make_shared<TimerPending>(timer);
}
