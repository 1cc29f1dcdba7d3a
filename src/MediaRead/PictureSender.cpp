/*
 * Hands decoded pictures from the caller's thread to one worker, which crops, scales and writes
 * them in the order given. The queue, the busy flag and the failure flag share one lock and one
 * condition variable. A failure is final: the worker leaves, and give() and finish() return false
 * from then on. finish() must come after the last give(), as it ends the worker.
 */
#include "MediaRead/PictureSender.h"

#include "Platform/Media/MediaPictureWire.h"

#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// One picture waits while the one before is said: each holds a decoded picture the decoder's pool
// must replace, 25 MB at 4K and 10 bits, and one was enough to keep the decoder busy.
constexpr size_t kMostWaiting = 1;

}  // namespace

PictureSender::PictureSender(std::FILE* out, QSize box, int threads, QRectF band)
    : m_out(out)
    , m_box(box)
    , m_threads(threads)
    , m_band(band)
    , m_thread([this](std::stop_token stop) { run(stop); })
{
}

PictureSender::~PictureSender()
{
    m_thread.request_stop();
}

bool PictureSender::give(const AVFrame* frame, double seconds, const MediaDamage& damage)
{
    MediaFFmpeg::FramePtr kept(av_frame_clone(frame));
    std::unique_lock hold(m_lock);
    if (!kept)
        m_failed = true;
    // With one picture being scaled and a second queued, a third waits here. A failure also ends
    // the wait, as no worker would then make room.
    m_changed.wait(hold, [&] { return m_failed || m_waiting.size() < kMostWaiting; });
    if (m_failed)
        return false;
    m_waiting.push_back(Given{std::move(kept), seconds, damage});
    m_changed.notify_all();
    return true;
}

bool PictureSender::finish()
{
    {
        std::unique_lock hold(m_lock);
        // An empty queue is not enough: the last picture may still be being written, which m_busy
        // shows.
        m_changed.wait(hold, [&] { return m_failed || (m_waiting.empty() && !m_busy); });
    }
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard hold(m_lock);
    return !m_failed;
}

void PictureSender::run(std::stop_token stop)
{
    MediaPictureWire::Scaler scaler(m_threads);
    for (;;) {
        Given given;
        {
            std::unique_lock hold(m_lock);
            // A stop ends the wait but not the work: a picture still queued is taken and said
            // before the thread returns.
            m_changed.wait(hold, stop, [&] { return !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            given = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
        }
        const QSize stored(given.frame->width, given.frame->height);
        const QRect crop = MediaPictureWire::bandPixels(stored, m_band);
        MediaFFmpeg::FramePtr scaled = scaler.scaled(given.frame.get(), m_box, crop);
        // Gives up this reference to the decoded picture before the write, which may block.
        given.frame.reset();
        bool said = false;
        if (scaled) {
            const QRectF shows = crop.isEmpty() ? kWholeStoredPicture : MediaPictureWire::partOf(QRectF(crop), stored);
            std::vector<MediaPictureWire::Picture> one;
            one.push_back(MediaPictureWire::Picture{std::move(scaled), given.seconds, shows});
            // False and -1 leave the end of the run and the resume time unset; the reader's
            // closing record carries them.
            said = MediaPictureWire::sendRecord(m_out, one, false, -1, given.damage);
        }
        const std::lock_guard hold(m_lock);
        m_busy = false;
        m_failed = m_failed || !said;
        m_changed.notify_all();
        if (m_failed)
            return;
    }
}
