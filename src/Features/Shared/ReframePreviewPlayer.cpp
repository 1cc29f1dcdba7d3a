/*
 * Plays a clip through a media player whose frames go to a video sink rather than to a video
 * widget, and draws each one through the current framing plan. A frame arrives at the sink, is
 * turned back to its stored orientation, is kept with its time, and is drawn at the next paint.
 * The plan begins as a provisional one and is replaced once the file's facts are read; a file
 * without usable facts marks the view failed and clears its source.
 */
#include "Features/Shared/ReframePreviewPlayer.h"

#include "Features/Shared/MediaBackend.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QTransform>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

QMediaPlayer* makePlayer(QObject* parent)
{
    // Runs before the player is constructed; the helper exists so that this order holds inside the
    // constructor's initialiser list.
    MediaBackend::choose();
    return new QMediaPlayer(parent);
}

}  // namespace

ReframePreviewPlayer* ReframePreviewPlayer::create(const QString& source, double centerA, double centerB,
                                                   QSize renderSize, QWidget* parent, std::function<void()> failedLater)
{
    if (renderSize.isEmpty())
        return nullptr;
    // Framed as a default clip until the file's facts are read, off the main thread; nothing
    // is drawn before the first picture anyway.
    auto* view = new ReframePreviewPlayer(ReframePreview::plan(ReframeSource{}, centerA, centerB, renderSize), parent);
    MediaBackend::setSource(*view->m_player, QUrl::fromLocalFile(source),
                            [view, centerA, centerB, renderSize,
                             failedLater = std::move(failedLater)](const MediaBackend::Answer& answer) {
                                // A refused file and one without usable video both end as an empty
                                // value here, so they share one failure path.
                                const std::optional<ReframeSource> facts =
                                    answer ? ReframePreview::sourceOf(*answer) : std::nullopt;
                                if (!facts) {
                                    view->m_failed = true;
                                    MediaBackend::setSource(*view->m_player, QUrl());
                                    // Told last, when failed() already answers true and the source
                                    // has been cleared.
                                    if (failedLater)
                                        failedLater();
                                    return;
                                }
                                // The render size is the one given at the start, so only the
                                // framing changes; the repaint redraws a picture already held.
                                view->m_plan = ReframePreview::plan(*facts, centerA, centerB, renderSize);
                                view->update();
                            });
    return view;
}

ReframePreviewPlayer::ReframePreviewPlayer(const ReframePreview& plan, QWidget* parent)
    : QWidget(parent)
    , m_plan(plan)
    , m_player(makePlayer(this))
    , m_sink(new QVideoSink(this))
{
    setAccessibleName(QStringLiteral("Reframe preview"));
    // Qt no longer clears the background for this widget, so paintEvent must cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &ReframePreviewPlayer::frameArrived);
}

bool ReframePreviewPlayer::isLoading() const
{
    return MediaBackend::isLoading(*m_player);
}

void ReframePreviewPlayer::play()
{
    MediaBackend::play(*m_player);
}

void ReframePreviewPlayer::pause()
{
    MediaBackend::pause(*m_player);
}

void ReframePreviewPlayer::frameArrived(const QVideoFrame& frame)
{
    // An invalid frame leaves the last picture standing. Frame times are in microseconds and the
    // player's position in milliseconds: 2500000 and 2500 both give 2.5 seconds.
    if (!frame.isValid())
        return;
    // A frame without its own time is the one the player stands at.
    const double seconds = frame.startTime() >= 0 ? frame.startTime() / 1e6 : m_player->position() / 1e3;
    showPicture(storedPicture(frame), seconds);
}

QImage ReframePreviewPlayer::storedPicture(const QVideoFrame& frame)
{
    const QImage shown = frame.toImage();
    const int angle = int(frame.rotationAngle());
    if ((angle == 0 && !frame.mirrored()) || shown.isNull())
        return shown;
    // Qt turns the picture clockwise first, then mirrors it left to right.
    QTransform toShown = QTransform().rotate(angle);
    if (frame.mirrored())
        toShown *= QTransform::fromScale(-1, 1);
    // The inverse undoes the mirroring first and then the turn: a picture shown as 1080×1920 after
    // a quarter turn comes back as 1920×1080.
    return shown.transformed(toShown.inverted());
}

void ReframePreviewPlayer::showPicture(const QImage& picture, double seconds)
{
    m_picture = picture;
    m_seconds = seconds;
    update();
}

QImage ReframePreviewPlayer::currentFrame() const
{
    return m_picture.isNull() ? QImage() : m_plan.frameAt(m_picture, m_seconds);
}

QSize ReframePreviewPlayer::sizeHint() const
{
    // The render size fitted into a 360 square: 1080×1350 gives 288×360.
    return m_plan.renderSize().scaled(QSize(360, 360), Qt::KeepAspectRatio);
}

void ReframePreviewPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Comes before the early return, so the view is black until there is a picture.
    painter.fillRect(rect(), Qt::black);
    const QSize frame = m_plan.renderSize();
    if (m_picture.isNull() || frame.isEmpty())
        return;
    // Straight into the view at its scale: no frame-sized image per played frame.
    QRectF target(QPointF(), QSizeF(frame).scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(QRectF(rect()).center());
    painter.translate(target.topLeft());
    // From here the painter works in render-size units: a 1000×2000 frame in a 600×1000 view is
    // drawn at half scale, 50 from the left.
    painter.scale(target.width() / frame.width(), target.height() / frame.height());
    m_plan.draw(painter, m_picture, m_seconds);
}
