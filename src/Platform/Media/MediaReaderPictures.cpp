#include "Platform/Media/MediaReaderPictures.h"

#include "Platform/Media/MediaReadProcess.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct MediaReaderPictures::Run {
    std::mutex lock;
    std::condition_variable_any changed;
    std::deque<MediaTimedFrame> waiting;  // under `lock`, as the rest
    std::deque<MediaDamage> damageBefore;  // for each waiting picture, the run's damage up to it
    qint64 waitingBytes = 0;
    int given = 0;
    bool done = false;
    std::optional<MediaError> failed;
    MediaReadProcess::PicturesEnd end;
    std::jthread reading;  // last: stopped and joined before the rest goes
};

namespace {

// However small the pictures, so that a reader saying tiny ones cannot pile up their frames.
constexpr size_t kMostWaitingPictures = 64;

qint64 frameBytes(const AVFrame* frame)
{
    qint64 bytes = 0;
    for (int plane = 0; plane < 3 && frame; ++plane)
        bytes += qint64(frame->linesize[plane]) * (plane == 0 ? frame->height : (frame->height + 1) / 2);
    return bytes;
}

// What the pictures taken from the reader and not yet handed out may hold: two at least, so that
// the reader decodes one while the other is taken.
qint64 waitingBytes(QSize stored, QSize box, int bitDepth)
{
    const qint64 picture = MediaPictureWire::pictureBytes(MediaPictureWire::fittedSize(stored, box), bitDepth);
    return std::max(MediaReadProcess::kMostRunBytes, 2 * picture);
}

// Damage met in one run beside that met in others: each picture once, however many runs met it.
MediaDamage joined(MediaDamage earlier, const MediaDamage& run)
{
    earlier.join(run);
    return earlier;
}

}  // namespace

MediaReaderPictures::MediaReaderPictures(QString path, QSize box, QSize stored, int bitDepth, int most, int threads,
                                         QRectF band)
    : m_path(std::move(path))
    , m_box(box)
    , m_band(band)
    , m_most(most > 0 ? std::min(most, MediaReadProcess::kMostPicturesInARun) : MediaReadProcess::kMostPicturesInARun)
    , m_threads(std::max(1, threads))
{
    m_mostHeldBytes = waitingBytes(stored, box, bitDepth);
}

qint64 MediaReaderPictures::heldBytes(QSize stored, QSize box, int bitDepth)
{
    return waitingBytes(stored, box, bitDepth)
        + 2 * MediaPictureWire::pictureBytes(MediaPictureWire::fittedSize(stored, box), bitDepth);
}

MediaReaderPictures::~MediaReaderPictures() = default;
MediaReaderPictures::MediaReaderPictures(MediaReaderPictures&&) noexcept = default;
MediaReaderPictures& MediaReaderPictures::operator=(MediaReaderPictures&&) noexcept = default;

MediaDamage MediaReaderPictures::damage() const
{
    return joined(m_damage, m_runDamage);
}

void MediaReaderPictures::endRun()
{
    m_run.reset();
    m_damage = joined(m_damage, m_runDamage);
    m_runDamage = {};
}

void MediaReaderPictures::seek(double seconds)
{
    endRun();
    m_from = std::max(0.0, seconds);
    m_mode = MediaReadProcess::PicturesFrom::atOrBefore;
    m_ended = false;
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaReaderPictures::next()
{
    for (;;) {
        if (!m_run) {
            if (m_ended)
                return std::optional<MediaTimedFrame>();
            m_run = std::make_unique<Run>();
            Run* run = m_run.get();
            m_run->reading = std::jthread([run, path = m_path, from = m_from, mode = m_mode, most = m_most, box = m_box,
                                           threads = m_threads, band = m_band,
                                           mostHeld = m_mostHeldBytes](std::stop_token stop) {
                const auto onPicture = [&](MediaPictureWire::Picture&& picture, const MediaDamage& damage) {
                    const qint64 bytes = frameBytes(picture.frame.get());
                    std::unique_lock hold(run->lock);
                    run->changed.wait(hold, stop, [&] {
                        return run->waiting.empty()
                            || (run->waitingBytes + bytes <= mostHeld && run->waiting.size() < kMostWaitingPictures);
                    });
                    if (stop.stop_requested())
                        return false;
                    run->waiting.push_back(MediaTimedFrame{std::move(picture.frame), picture.seconds, picture.shows});
                    run->damageBefore.push_back(damage);
                    run->waitingBytes += bytes;
                    ++run->given;
                    run->changed.notify_all();
                    return true;
                };
                auto ended = MediaReadProcess::pictures(path, from, mode, most, box, threads, onPicture, stop, band);
                const std::lock_guard hold(run->lock);
                if (ended)
                    run->end = *ended;
                else
                    run->failed = ended.error();
                run->done = true;
                run->changed.notify_all();
            });
        }
        Run& run = *m_run;
        std::unique_lock hold(run.lock);
        run.changed.wait(hold, m_stop, [&] { return !run.waiting.empty() || run.done; });
        if (run.waiting.empty() && !run.done) {
            hold.unlock();
            endRun();
            return std::unexpected(MediaError{MediaError::Code::cancelled, m_path, {}});
        }
        if (!run.waiting.empty()) {
            MediaTimedFrame picture = std::move(run.waiting.front());
            run.waiting.pop_front();
            m_runDamage = std::move(run.damageBefore.front());
            run.damageBefore.pop_front();
            run.waitingBytes -= frameBytes(picture.frame.get());
            run.changed.notify_all();
            // Where a later run picks up, if this one is stopped before its end.
            m_from = picture.seconds;
            m_mode = MediaReadProcess::PicturesFrom::after;
            return std::optional<MediaTimedFrame>(std::move(picture));
        }
        const std::optional<MediaError> failed = run.failed;
        const MediaReadProcess::PicturesEnd end = run.end;
        const int given = run.given;
        hold.unlock();
        if (!failed)
            m_runDamage = end.damage;  // the whole run's, past its last picture
        endRun();
        if (failed)
            return std::unexpected(*failed);
        // A run of none that is not the end would be asked again without end.
        m_ended = end.ended || given == 0;
        if (end.resume >= 0) {
            m_from = end.resume;
            m_mode = MediaReadProcess::PicturesFrom::keyPicture;
        }
    }
}
