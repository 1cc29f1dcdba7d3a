/*
 * Redraws a looping card from a timer that runs between the show and hide events. Each paint reads
 * the clock and asks the subclass's frameAt() for the frame, so a late or dropped tick skips ahead
 * rather than slowing the loop. A click asks frameAt() again and opens the inspector on the card
 * it returns, with the same clock, which keeps the two in phase.
 */
#include "Features/Shared/CardPreview.h"

#include "Features/Shared/CardInspectorSheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

CardPreview::CardPreview(QSize canvas, QWidget* parent, CardClock::Source clock)
    : QWidget(parent)
    , m_canvas(canvas)
    , m_clock(std::move(clock))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_timer.setInterval(1000 / framesPerSecond);
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
}

CardPreview::~CardPreview() = default;

void CardPreview::setClock(CardClock::Source clock)
{
    m_clock = std::move(clock);
    update();
}

void CardPreview::setCanvas(QSize canvas)
{
    if (canvas == m_canvas)
        return;
    m_canvas = canvas;
    updateGeometry();
    update();
}

QImage CardPreview::frameNow()
{
    m_last = frameAt(m_clock());
    return m_last.frame;
}

int CardPreview::heightForWidth(int width) const
{
    // For a 1920 x 1080 canvas, 300 px of width gives 169; a 1080 x 1920 one would need 533 and is
    // held at 320. Canvas sides must not be zero.
    return std::min(mostHeight, int(std::lround(width * double(m_canvas.height()) / m_canvas.width())));
}

QSize CardPreview::sizeHint() const
{
    const int width = 300;
    return {width, heightForWidth(width)};
}

QRect CardPreview::frameRect() const
{
    const double ratio = double(m_canvas.width()) / m_canvas.height();
    double height = std::min<double>(this->height(), mostHeight);
    double width = height * ratio;
    // Height is tried first and width corrects it: a 9:16 canvas in a 300 x 320 widget gets 180 x
    // 320, centred with 60 px at each side.
    if (width > this->width()) {
        width = this->width();
        height = width / ratio;
    }
    return QRect(int((this->width() - width) / 2), int((this->height() - height) / 2), int(width), int(height));
}

void CardPreview::paintEvent(QPaintEvent*)
{
    frameNow();
    if (m_last.frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRect target = frameRect();
    clip.addRoundedRect(QRectF(target), 6, 6);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(target), m_last.frame);
}

void CardPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cameOnScreen();
    m_timer.start();
}

void CardPreview::hideEvent(QHideEvent* event)
{
    // The timer stops before leftScreen(), so no tick comes after the subclass has let go of what
    // it loaded.
    m_timer.stop();
    leftScreen();
    QWidget::hideEvent(event);
}

void CardPreview::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the widget before release does not count as a click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Shown shown = frameAt(m_clock());
    if (m_inspector)
        m_inspector->close();
    m_inspector = new CardInspectorSheet(shown.spec, double(m_canvas.width()) / m_canvas.height(), shown.cardDuration,
                                         this, m_clock);
    m_inspector->open();
}
