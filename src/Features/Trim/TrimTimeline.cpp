/*
 * Draws the clip timeline and translates mouse input into calls on the model, which holds the
 * times, sections, tool and hover position. xOf() and secondsAt() convert between clip seconds and
 * widget points, and windowRect() serves both painting and hit testing, so the handles are grabbed
 * where they are drawn. A press settles the target through hitAt(), moves go to the model call for
 * that target, and the release ends the drag or counts as a tap. The widget itself keeps only the
 * state of the current press.
 */
#include "Features/Trim/TrimTimeline.h"

#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimTimeText.h"
#include "Models/Listing/SpeedMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor timelineYellow(255, 204, 0);

}  // namespace

TrimTimeline::TrimTimeline(TrimSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // Moves without a button arrive only with tracking on, and the blade's hover line depends on
    // them.
    setMouseTracking(true);
    setMinimumHeight(stripHeight + spacing + rulerHeight);
    setAccessibleName(QStringLiteral("Clip timeline"));
}

QSize TrimTimeline::sizeHint() const
{
    return {600, stripHeight + spacing + rulerHeight};
}

double TrimTimeline::xOf(double seconds) const
{
    // Linear over the full width: at 600 points and 10 seconds, 2.5 seconds lie at 150. The floor
    // of 0.01 avoids dividing by zero for a clip without duration.
    return width() * seconds / std::max(m_model.duration, 0.01);
}

double TrimTimeline::secondsAt(double x) const
{
    // Not clamped: a drag beyond the right edge gives more than the duration, one beyond the left
    // edge a negative time.
    return x / std::max(double(width()), 1.0) * m_model.duration;
}

QRectF TrimTimeline::windowRect() const
{
    const double w = width();
    // The window is drawn at least 24 points wide, and pulled left where the strip's end leaves
    // less room. At 600 points and 10 seconds, a window of 0.1 seconds starting at 9.9 would span
    // 594 to 600 but is placed at 576 to 600. Take exact times from the model, not from this
    // rectangle.
    const double winX = std::min(xOf(m_model.inPoint), w - 24);
    const double winW = std::min(std::max(xOf(m_model.windowLength()), 24.0), w - winX);
    return {winX, 0, winW, double(stripHeight)};
}

TrimTimeline::Hit TrimTimeline::hitAt(QPointF p, int* cutIndex) const
{
    // The gap below the strip counts as ruler too.
    if (p.y() > stripHeight)
        return Hit::ruler;
    const double w = width();
    // Tested before cuts and handles, so a playhead lying on one of them can still be picked up.
    const double playX = std::clamp(xOf(std::min(m_model.duration, m_model.playheadTime)), 0.0, w);
    if (std::abs(p.x() - playX) <= 6)
        return Hit::playhead;
    if (!m_model.sections.isEmpty() && m_model.duration > 0) {
        const QRectF win = windowRect();
        // Uses the same arguments as paintStrip(), so the index found here means the cut that is
        // drawn. The loop begins at 1 because a cut lies between two sections.
        const QList<SpeedSection> s = SpeedMath::normalized(m_model.sections, m_model.inPoint, m_model.windowEnd());
        for (qsizetype i = 1; i < s.size(); ++i) {
            const double x0 = std::min(win.right(), std::max(win.left(), xOf(s[i].startSec)));
            if (std::abs(p.x() - x0) <= 5) {
                if (cutIndex)
                    *cutIndex = int(i);
                return Hit::cut;
            }
        }
    }
    const QRectF win = windowRect();
    // The painted handle runs from 7 left of the edge to 9 right of it, with 6 more to grab on
    // each side. On a 24-point window the two zones overlap from 9 to 15 points after its left
    // edge, and there the in handle wins.
    if (p.x() >= win.left() - 7 - 6 && p.x() <= win.left() + 9 + 6)
        return Hit::inHandle;
    if (p.x() >= win.right() - 9 - 6 && p.x() <= win.right() + 7 + 6)
        return Hit::outHandle;
    if (win.contains(p))
        return Hit::window;
    return Hit::none;
}

void TrimTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    paintStrip(painter, w);
    painter.translate(0, stripHeight + spacing);
    paintRuler(painter, w);
}

void TrimTimeline::paintStrip(QPainter& painter, double w)
{
    const double h = stripHeight;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
    painter.save();
    painter.setClipPath(clip);
    const QList<QImage>& strip = m_model.filmstrip;
    if (strip.isEmpty()) {
        painter.fillRect(QRectF(0, 0, w, h), palette().color(QPalette::Midlight));
    } else {
        const double cell = w / strip.size();
        for (qsizetype i = 0; i < strip.size(); ++i) {
            const QRectF target(cell * i, 0, cell, h);
            const QImage& image = strip[i];
            // The larger ratio fills the cell and lets the rest overflow: a 160×90 image in a
            // 60×64 cell is drawn about 114×64 and cut at the sides.
            const double scale = std::max(cell / image.width(), h / image.height());
            const QSizeF drawn(image.width() * scale, image.height() * scale);
            painter.save();
            // Intersecting keeps the rounded outline set above; replacing the clip would square
            // off the strip's corners.
            painter.setClipRect(target, Qt::IntersectClip);
            painter.drawImage(QRectF(target.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
            painter.restore();
        }
    }
    const QRectF win = windowRect();
    painter.fillRect(QRectF(0, 0, win.left(), h), QColor(0, 0, 0, 128));
    painter.fillRect(QRectF(win.right(), 0, std::max(w - win.right(), 0.0), h), QColor(0, 0, 0, 128));
    painter.restore();

    if (!m_model.sections.isEmpty() && m_model.duration > 0) {
        const QList<SpeedSection> s = SpeedMath::normalized(m_model.sections, m_model.inPoint, m_model.windowEnd());
        for (qsizetype i = 0; i < s.size(); ++i) {
            const double e = i + 1 < s.size() ? s[i + 1].startSec : m_model.windowEnd();
            const double x0 = std::min(win.right(), std::max(win.left(), xOf(s[i].startSec)));
            const double x1 = std::min(win.right(), std::max(x0, xOf(e)));
            const double r = s[i].rate;
            // With a single section there is nothing to tell apart, so it gets no selection mark.
            const bool selected = s.size() >= 2 && m_model.selectedSection == i;
            QColor fill = r > 1.001 ? QColor(255, 149, 0) : r < 0.999 ? QColor(50, 173, 230) : QColor(Qt::white);
            const bool white = r <= 1.001 && r >= 0.999;
            fill.setAlphaF(white ? (selected ? 0.18 : 0.06) : (selected ? 0.4 : 0.24));
            // At least 2 points wide, so a very short section still shows.
            const QRectF band(x0, 0, std::max(x1 - x0, 2.0), h);
            painter.fillRect(band, fill);
            if (selected) {
                painter.setPen(QPen(Qt::white, 2));
                painter.drawRoundedRect(band.adjusted(1, 1, -1, -1), 3, 3);
            }
            if (r < 0.999 || r > 1.001 || s.size() > 1) {
                painter.setPen(Qt::white);
                QFont font = painter.font();
                font.setBold(true);
                font.setPointSizeF(8);
                painter.setFont(font);
                painter.drawText(QPointF((x0 + x1) / 2 - 14, 16), TrimTimeText::rateLabel(r));
            }
            if (i >= 1)
                painter.fillRect(QRectF(x0 - 1, 0, 2, h), QColor(255, 149, 0));
        }
    }

    painter.setPen(QPen(timelineYellow, 3));
    painter.setBrush(Qt::NoBrush);
    // Moved inward by half the pen width, so the line stays inside the window.
    painter.drawRoundedRect(win.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(timelineYellow);
    painter.drawRoundedRect(QRectF(win.left() - 7, 0, 16, h), 4, 4);
    painter.drawRoundedRect(QRectF(win.right() - 9, 0, 16, h), 4, 4);

    if (m_model.timelineTool == TrimSheetModel::Tool::blade && m_model.bladeHoverX) {
        const double hx = *m_model.bladeHoverX;
        painter.fillRect(QRectF(hx - 1, 0, 2, h), Qt::red);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(std::min(w - 40, std::max(hx - 16, 0.0)), h - 4),
                         QStringLiteral("%1s").arg(secondsAt(hx), 0, 'f', 2));
    }

    // The same position as in hitAt(), painted last so that nothing in the strip covers it.
    const double playX = std::clamp(xOf(std::min(m_model.duration, m_model.playheadTime)), 0.0, w);
    painter.fillRect(QRectF(playX - 1, 0, 2, h), Qt::white);
    QPainterPath triangle;
    triangle.moveTo(playX - 5, 0);
    triangle.lineTo(playX + 5, 0);
    triangle.lineTo(playX, 8);
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::white);
}

void TrimTimeline::paintRuler(QPainter& painter, double w)
{
    const double d = m_model.duration;
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    QColor base = secondary;
    base.setAlphaF(0.25);
    painter.fillRect(QRectF(0, 0, w, 1), base);
    const double step = TrimTimeText::rulerStep(d, w);
    QFont font = painter.font();
    font.setPointSizeF(7);
    painter.setFont(font);
    for (int i = 0; d > 0; ++i) {
        // Four ticks to a label, computed from the index so that rounding errors do not add up. A
        // 10-second clip on 600 points has a step of 2, so ticks are 0.5 seconds apart. The slack
        // below keeps a tick that falls on the very end.
        const double t = i * step / 4;
        if (t > d + 0.001)
            break;
        // Whole for labelled ticks: with a step of 2, 4 seconds give 2, while 1.5 seconds give
        // 0.75.
        const double q = t / step;
        const bool major = std::abs(std::round(q) - q) < 0.001;
        QColor tick = secondary;
        tick.setAlphaF(major ? 0.7 : 0.3);
        const double x = std::min(w - 1, xOf(t));
        painter.fillRect(QRectF(x, 0, 1, major ? 8 : 4), tick);
        if (major) {
            painter.setPen(secondary);
            painter.drawText(QPointF(std::min(w - 34, x + 3), 18), TrimTimeText::rulerLabel(t));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(212, 175, 55));
    for (const double m : m_model.markers) {
        // Holds the centre between 3 and w - 4, so a marker at zero seconds is not cut in half.
        const double x = std::min(w - 7, std::max(xOf(m) - 3, 0.0)) + 3;
        QPainterPath diamond;
        diamond.moveTo(x, 0);
        diamond.lineTo(x + 3.5, 3.5);
        diamond.lineTo(x, 7);
        diamond.lineTo(x - 3.5, 3.5);
        diamond.closeSubpath();
        painter.drawPath(diamond);
    }
    const QString chip = m_model.playheadChip();
    const double p = std::clamp(xOf(std::min(m_model.playheadTime, d)), 0.0, w);
    // The 64-point chip stops 4 points short of the right edge: at 600 wide, a playhead at 590
    // asks for 564 and gets 532.
    const double chipX = std::min(std::max(w - 68, 0.0), std::max(p - 26, 0.0));
    const QRectF chipRect(chipX, 4, 64, 15);
    painter.setBrush(QColor(0, 0, 0, 217));
    painter.drawRoundedRect(chipRect, 7.5, 7.5);
    painter.setPen(Qt::white);
    painter.drawText(chipRect, Qt::AlignCenter, chip);
}

void TrimTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_model.duration <= 0)
        return;
    m_start = event->position();
    // The target is settled here for the whole drag; passing over another handle later does not
    // change it.
    m_pressed = hitAt(m_start, &m_cut);
    m_dragging = false;
    if (m_pressed == Hit::ruler || m_pressed == Hit::playhead) {
        // Already a drag, so the release does not take this press for a tap.
        m_dragging = true;
        m_model.stopPlayback();
        m_model.seek(secondsAt(m_start.x()));
        update();
    }
}

void TrimTimeline::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    if (!(event->buttons() & Qt::LeftButton)) {
        if (m_model.timelineTool == TrimSheetModel::Tool::blade && p.y() <= stripHeight) {
            m_model.bladeHoverX = p.x();
            setCursor(Qt::CrossCursor);
        } else {
            m_model.bladeHoverX.reset();
            unsetCursor();
        }
        update();
        return;
    }
    const double dx = p.x() - m_start.x();
    if (!m_dragging && std::abs(dx) < 1 && std::abs(p.y() - m_start.y()) < 1)
        return;
    m_dragging = true;
    const double w = width();
    switch (m_pressed) {
    case Hit::ruler:
        m_model.stopPlayback();
        m_model.seek(secondsAt(p.x()));
        break;
    case Hit::playhead:
        m_model.scrubTo(secondsAt(p.x()));
        break;
    case Hit::cut:
        m_model.dragBlade(m_cut, p.x(), w);
        break;
    case Hit::inHandle:
        // Gets the start point and the total distance, not the step since the last move, so
        // m_start must stay fixed during a drag.
        m_model.dragInEdge(m_start, dx, w);
        break;
    case Hit::outHandle:
        m_model.dragOutEdge(m_start, dx, w);
        break;
    case Hit::window:
        m_model.dragWindow(m_start, dx, w);
        break;
    case Hit::none:
        break;
    }
    update();
}

void TrimTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit pressed = std::exchange(m_pressed, Hit::none);
    // A press that moved less than a point is a tap, both on the window's parts and on the strip
    // outside it. A ruler drag only stops playback and seeks, and ends without endDrag().
    if (!m_dragging && pressed != Hit::none && pressed != Hit::ruler && pressed != Hit::playhead) {
        m_model.tapTimeline(event->position().x(), width());
    } else if (!m_dragging && pressed == Hit::none && event->position().y() <= stripHeight) {
        m_model.tapTimeline(event->position().x(), width());
    } else if (m_dragging && pressed != Hit::ruler) {
        m_model.endDrag();
    }
    m_dragging = false;
    update();
}

void TrimTimeline::leaveEvent(QEvent*)
{
    // The red blade line is painted from this value and would stay behind after the pointer has
    // left.
    m_model.bladeHoverX.reset();
    unsetCursor();
    update();
}
