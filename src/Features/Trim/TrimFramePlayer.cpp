#include "Features/Trim/TrimFramePlayer.h"

#include "Features/Trim/TrimServices.h"
#include "Platform/MediaFrameReader.h"
#include "Platform/MediaProbe.h"

#include <QTimer>

namespace {

constexpr int playerTickMs = 66;
constexpr int stageFramePixels = 960;

}  // namespace

TrimFramePlayer::TrimFramePlayer(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(playerTickMs);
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
    m_time = std::max(seconds, 0.0);
    requestFrame();
    QTimer::singleShot(0, this, std::move(done));
}

void TrimFramePlayer::play(double rate)
{
    m_rate = rate;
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
    m_time += m_rate * playerTickMs / 1000.0;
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
    if (m_path.isEmpty())
        return;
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
    m_decode = Tasks::shared().run(
        [path, request](std::stop_token) {
            const auto image = Media::grabFrame(path, request);
            return image ? *image : QImage();
        },
        this, [this](QImage image) {
            m_decoding = false;
            if (!image.isNull()) {
                m_frame = image;
                emit frameChanged(m_frame);
            }
            if (m_wantsFrame)
                requestFrame();
        });
}
