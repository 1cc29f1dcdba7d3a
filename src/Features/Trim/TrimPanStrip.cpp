/*
 * Draws the poster fitted into the strip and outlines on it the 9:16 window at the pan's start and
 * end. fittedFrame places the picture and window places each outline within that rectangle, so
 * both follow the same displayed aspect. Values are read from the model on each paint; a change
 * there shows once the widget is updated.
 */
#include "Features/Trim/TrimPanStrip.h"

#include "Features/Trim/TrimSheetModel.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TrimPanStrip::TrimPanStrip(const TrimSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setFixedHeight(100);
    setAccessibleName(QStringLiteral("Pan preview"));
}

std::optional<QRectF> TrimPanStrip::fittedFrame(QSizeF size, double aspect)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(aspect > 0))
        return std::nullopt;
    double w = size.width();
    double h = w / aspect;
    // Full width is tried first. In 240×100 a 16:9 picture would be 135 high, so the height
    // becomes 100 and the width about 178, with about 31 left on each side.
    if (size.height() < h) {
        h = size.height();
        w = h * aspect;
    }
    return QRectF((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

QRectF TrimPanStrip::window(const QRectF& picture, double center, double aspect)
{
    // 0.5625 is 9/16. On a 16:9 picture the window takes about 0.316 of the width; on one already
    // 9:16 or narrower it takes all of it.
    const double w = picture.width() * std::min(0.5625 / aspect, 1.0);
    // Keeps the window's middle half a window from either edge, so a center of 0 puts its left
    // side on the picture's left edge.
    const double x = std::min(std::max(picture.left() + center * picture.width(), picture.left() + w / 2), picture.right() - w / 2);
    return QRectF(x - w / 2, picture.top(), w, picture.height());
}

void TrimPanStrip::paintEvent(QPaintEvent*)
{
    const double aspect = m_model.displayedAspect();
    const std::optional<QRectF> r = fittedFrame(size(), aspect);
    if (!r)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_model.poster.isNull()) {
        QTransform turn;
        turn.rotate(90.0 * m_model.quarterTurns);
        // The turn comes before the mirroring, so the flip is left to right as the picture is
        // seen.
        QImage shown = m_model.poster.transformed(turn);
        if (m_model.mirrored)
            shown = shown.mirrored(true, false);
        painter.drawImage(*r, shown);
    } else {
        QPainterPath placeholder;
        placeholder.addRoundedRect(*r, 6, 6);
        QColor fill = palette().color(QPalette::Mid);
        fill.setAlpha(90);
        painter.fillPath(placeholder, fill);
    }
    const auto outline = [&](double center, bool dashed) {
        // Stroked inside its border: the 2-point line is drawn 1 point in.
        const QRectF w = window(*r, center, aspect).adjusted(1, 1, -1, -1);
        QPen pen(Qt::white, 2);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (dashed)
            pen.setDashPattern({2.5, 2});  // 5 on, 4 off at a 2-point width
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(w, 4, 4);
    };
    outline(m_model.startCenter, false);
    if (m_model.panMode != TrimSheetModel::PanMode::center)
        outline(m_model.endCenter, true);
}
