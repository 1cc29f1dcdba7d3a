#include "Features/Trim/TrimFramePlayer.h"

#include "Features/Trim/TrimServices.h"
#include "Platform/MediaFrameReader.h"
#include "Platform/MediaProbe.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int stageFramePixels = 960;

struct TrimDecodedFrame {
    QImage image;
    double seconds = 0;
};

}  // namespace

// The open reader of the file on show; only one decode uses it at a time, and a task still
// running when the player goes keeps it alive.
struct TrimFramePlayer::Decoder {
    std::mutex lock;
    QString path;
    std::unique_ptr<MediaFrameReader> reader;

    TrimDecodedFrame decode(const QString& file, const MediaFrameRequest& request)
    {
        const std::lock_guard hold(lock);
        if (!reader || path != file) {
            reader.reset();
            path = file;
            auto opened = MediaFrameReader::open(file);
            if (!opened)
                return {};
            reader = std::move(*opened);
        }
        auto image = reader->frame(request);
        if (!image)
            return {};
        return {*image, reader->pickedSeconds()};
    }
};

TrimFramePlayer::TrimFramePlayer(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_decoder(std::make_shared<Decoder>())
{
    m_timer->setInterval(1000 / ticksPerSecond);
    connect(m_timer, &QTimer::timeout, this, &TrimFramePlayer::advance);
}

TrimFramePlayer::~TrimFramePlayer()
{
    m_probe.cancel();
    m_decode.cancel();
}

void TrimFramePlayer::showSource(const QString& path)
{
    const bool sameFile = path == m_path;
    m_path = TrimClipPath::decodable(path) ? path : QString();
    m_edited.reset();
    if (!sameFile) {
        m_sourceDuration = 0;
        const int number = ++m_sourceNumber;
        const QString file = m_path;
        m_probe = Tasks::shared().run(
            [file](std::stop_token stop) {
                if (file.isEmpty())
                    return 0.0;
                const auto info = Media::probe(file, stop);
                return info ? info->durationSeconds : 0.0;
            },
            this, [this, number](double seconds) {
                if (number == m_sourceNumber)
                    m_sourceDuration = seconds;
            });
    }
    requestFrame();
}

void TrimFramePlayer::prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool)> done)
{
    // The edit needs no composition here: each frame is looked up through the time mapping.
    const bool ok = TrimClipPath::decodable(spec.path);
    if (ok)
        m_prepared = spec;
    QTimer::singleShot(0, this, [done = std::move(done), ok] { done(ok); });
}

void TrimFramePlayer::showPrepared()
{
    if (!m_prepared)
        return;
    m_edited = m_prepared;
    m_path = m_prepared->path;
    requestFrame();
}

void TrimFramePlayer::seek(double seconds, std::function<void()> done)
{
    m_time = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    requestFrame();
    if (done) {
        if (m_path.isEmpty())
            QTimer::singleShot(0, this, std::move(done));
        else
            m_seekWaiters.append({m_requested, std::move(done)});
    }
}

void TrimFramePlayer::setLookHook(LookHook hook)
{
    m_look = hook ? std::make_shared<const LookHook>(std::move(hook)) : nullptr;
    ++m_lookNumber;
    requestFrame();
}

void TrimFramePlayer::finishSeeks(int upTo)
{
    QList<std::function<void()>> due;
    m_seekWaiters.removeIf([&](auto& w) {
        if (w.first > upTo)
            return false;
        due.append(std::move(w.second));
        return true;
    });
    for (auto& done : due)
        done();
}

void TrimFramePlayer::play(double rate)
{
    m_rate = std::isfinite(rate) ? std::clamp(rate, -maxRate, maxRate) : 0;
    if (rate != 0)
        m_timer->start();
    else
        m_timer->stop();
}

void TrimFramePlayer::pause()
{
    play(0);
}

double TrimFramePlayer::itemDuration() const
{
    return m_edited ? TrimPreview::editedDuration(*m_edited) : m_sourceDuration;
}

void TrimFramePlayer::advance()
{
    const double end = itemDuration();
    m_time += m_rate / ticksPerSecond;
    if (m_time <= 0 || (end > 0 && m_time >= end)) {
        m_time = std::clamp(m_time, 0.0, std::max(end, 0.0));
        pause();
    }
    requestFrame();
    emit ticked(m_time);
}

double TrimFramePlayer::sourceSeconds() const
{
    return m_edited ? TrimPreview::sourceTime(m_time, *m_edited) : m_time;
}

void TrimFramePlayer::requestFrame()
{
    ++m_requested;
    if (m_path.isEmpty()) {
        finishSeeks(m_requested);
        return;
    }
    if (m_decoding) {
        m_wantsFrame = true;
        return;
    }
    m_decoding = true;
    m_wantsFrame = false;
    MediaFrameRequest request;
    request.seconds = sourceSeconds();
    request.maxSize = QSize(stageFramePixels, stageFramePixels);
    const QString path = m_path;
    const int number = m_requested;
    const int lookNumber = m_lookNumber;
    m_decode = Tasks::shared().run(
        [decoder = m_decoder, path, request, look = m_look](std::stop_token) {
            TrimDecodedFrame decoded = decoder->decode(path, request);
            if (look && *look && !decoded.image.isNull())
                decoded.image = (*look)(decoded.image, decoded.seconds);
            return decoded;
        },
        this, [this, number, lookNumber](TrimDecodedFrame decoded) {
            m_decoding = false;
            // A frame made with a look since replaced is not shown; the redraw is on its way.
            if (lookNumber != m_lookNumber)
                m_wantsFrame = true;
            else if (!decoded.image.isNull()) {
                m_frame = decoded.image;
                m_shownSource = decoded.seconds;
                emit frameChanged(m_frame);
            }
            if (m_wantsFrame)
                requestFrame();
            else
                finishSeeks(number);
        });
}
