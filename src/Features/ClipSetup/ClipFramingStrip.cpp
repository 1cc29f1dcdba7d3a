/*
 * Shows a picture with draggable crop windows and reports where a drag ended. The constructor
 * starts a background read, and until it delivers, painting shows a spinner. A press or move goes
 * through dragTo(), which picks the window once and then updates a live centre beside the
 * committed ones. Release turns the live centre into the committed one and emits it. Painting and
 * hit testing both take their measures from geometryNow(), so what is drawn and what is grabbed
 * agree.
 */
#include "Features/ClipSetup/ClipFramingStrip.h"

#include "Features/ClipSetup/ClipPictureLoad.h"
#include "Features/Shared/ActivitySpinner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ClipFramingStrip::ClipFramingStrip(Mode mode, const QString& path, std::optional<FileRef> folder, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_folder(std::move(folder))
{
    setFixedHeight(96);
    setMinimumWidth(120);
    setCursor(Qt::SizeHorCursor);
    setAccessibleName(mode == Mode::pan ? QStringLiteral("9:16 pan") : QStringLiteral("9:16 crop"));
    describe();
    // The strip may be deleted while the read is running, so the callback holds a guarded pointer
    // and checks it before touching members.
    const QPointer<ClipFramingStrip> self(this);
    ClipPictureLoad::startShaped(path, m_folder, 700, this, [self](ClipPictureLoad::ShapedPicture read) {
        if (!self)
            return;
        self->m_picture = std::move(read.picture);
        self->m_shape = read.shape;
        self->update();
    });
}

void ClipFramingStrip::setCentres(double a, double b)
{
    m_a = a;
    m_b = b;
    describe();
    update();
}

void ClipFramingStrip::describe()
{
    // What a reader hears of the framing: the stored centres as fractions of the width.
    QString text = QString::number(m_a, 'f', 2);
    if (m_mode == Mode::pan)
        text = QStringLiteral("A ") + text + QStringLiteral(", B ") + QString::number(m_b, 'f', 2);
    setAccessibleDescription(text);
}

ClipStripGeometry ClipFramingStrip::geometryNow() const
{
    // The picture's own shape: the 700-pixel copy's rounded sides would move the clamp.
    std::optional<QSizeF> picture;
    // Without a picture the geometry is made from the strip's size alone. If the header gave no
    // shape, the downsampled copy's size stands in.
    if (!m_picture.isNull())
        picture = QSizeF(m_shape.isEmpty() ? m_picture.size() : m_shape);
    return ClipStripGeometry::make(QSizeF(size()), picture);
}

void ClipFramingStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragTo(event->position().x());
}

void ClipFramingStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position().x());
}

void ClipFramingStrip::dragTo(double x)
{
    const ClipStripGeometry g = geometryNow();
    if (height() <= 0 || width() <= 0)
        return;
    const auto centre = g.centreAt(x);
    if (!centre)
        return;
    // The window is chosen on the first usable position and kept for the whole drag, so A pulled
    // across B stays A. The stored centres are clamped first, since the clamped places are the
    // ones on screen.
    if (!m_dragging) {
        m_dragging = m_mode == Mode::pan && panWindowFor(*centre, g.clamp(m_a), g.clamp(m_b)) == PanWindow::b ? 1 : 0;
    }
    m_live = *centre;
    update();
}

void ClipFramingStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Copied before the reset, because the commit below still needs them. A release with no drag
    // under way has neither and emits nothing.
    const auto window = m_dragging;
    const auto live = m_live;
    m_dragging.reset();
    m_live.reset();
    if (!window || !live) {
        update();
        return;
    }
    if (*window == 0)
        m_a = *live;
    else
        m_b = *live;
    describe();
    update();
    // Emitted last, when the drag state is cleared and the centre stored, so a slot that reads or
    // sets the centres finds the strip settled.
    emit committed(*window, *live);
}

void ClipFramingStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    if (m_picture.isNull()) {
        QColor secondary = palette().color(QPalette::WindowText);
        secondary.setAlphaF(0.55f);
        ActivitySpinner::paint(painter, QRectF(rect()).center(), secondary, 0);
        return;
    }
    const ClipStripGeometry g = geometryNow();
    const double h = height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(g.pictureLeft, 0, g.pictureWidth, h), m_picture);
    // During a drag the live centre replaces the stored one for the dragged window alone; the
    // other stays put.
    const double shownA = m_live && m_dragging == 0 ? *m_live : m_a;
    const double shownB = m_live && m_dragging == 1 ? *m_live : m_b;
    if (m_mode == Mode::crop) {
        const double x = g.windowLeft(shownA);
        const QColor dim(0, 0, 0, 115);
        // The widths are held at zero or more, so a window touching or passing the picture's edge
        // gives no negative rectangle.
        painter.fillRect(QRectF(g.pictureLeft, 0, std::max(x - g.pictureLeft, 0.0), h), dim);
        const double right = x + g.windowWidth;
        painter.fillRect(QRectF(right, 0, std::max(g.pictureLeft + g.pictureWidth - right, 0.0), h), dim);
        drawWindow(painter, x, g, false, QString());
        return;
    }
    painter.fillRect(QRectF(g.pictureLeft, 0, g.pictureWidth, h), QColor(0, 0, 0, 102));
    // B is drawn first so that A lies on top where they overlap. With equal centres the solid A
    // covers the dashed B.
    drawWindow(painter, g.windowLeft(shownB), g, true, QStringLiteral("B"));
    drawWindow(painter, g.windowLeft(shownA), g, false, QStringLiteral("A"));
}

void ClipFramingStrip::drawWindow(QPainter& painter, double left, const ClipStripGeometry& g, bool dashed,
                                  const QString& label)
{
    const QRectF box(left, 0, g.windowWidth, height());
    QPen pen(Qt::white, 2);
    if (dashed)
        pen.setDashPattern({2.5, 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    if (label.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const QRectF tag(box.left() + 3, box.top() + 3, QFontMetricsF(font).horizontalAdvance(label) + 8,
                     QFontMetricsF(font).height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawRoundedRect(tag, 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(tag, Qt::AlignCenter, label);
}
