/*
 * Paints a still with its move windows over it and turns mouse drags into edits of the model. The
 * widget keeps just the picture and the press point; window geometry and the move come from the
 * model, which is held by reference and must outlive it. A move event hands the model the
 * translation since the press and then calls the edited callback. It asks for no repaint itself.
 */
#include "Features/CameraMotion/CameraMotionStage.h"

#include "Features/CameraMotion/CameraMoveEditorModel.h"
#include "Features/Shell/AppStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CameraMotionStage::CameraMotionStage(CameraMoveEditorModel& model, std::function<void()> edited, QWidget* parent)
    : QWidget(parent), m_model(model), m_edited(std::move(edited))
{
    setFixedSize(kWidth, kHeight);
    setAccessibleName(QStringLiteral("Camera move stage"));
}

void CameraMotionStage::setImage(const QImage& image)
{
    m_image = image;
    update();
}

namespace {

void drawWindowBox(QPainter& p, const QRectF& window, bool dashed, bool highlighted, const std::optional<QRectF>& dim)
{
    if (dim) {
        // Under the odd-even rule the overlap of the two rectangles stays unfilled, so the
        // darkening stops at the window's edges.
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(*dim);
        outside.addRect(window);
        p.fillPath(outside, QColor(0, 0, 0, 128));
    }
    // The 2-wide pen is centred on its path, so an inset of 1 keeps the whole stroke within the
    // window.
    const QRectF inset = window.adjusted(1, 1, -1, -1);
    if (highlighted) {
        QPen glow(QColor(255, 255, 255, 84), 6);
        p.setPen(glow);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inset, 2, 2);
    }
    QPen pen(highlighted ? AppStyle::accent() : QColor(Qt::white), 2);
    if (dashed)
        pen.setDashPattern({3, 2});  // 6 on, 4 off at a 2-point width
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inset, 2, 2);
}

}  // namespace

void CameraMotionStage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both the picture and the model's pixel size must be set; with either missing, the text is
    // drawn instead.
    const std::optional<QRectF> fitted = m_image.isNull() ? std::nullopt : m_model.fittedImageFrame(size());
    if (!fitted) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Loading\u2026"));
        return;
    }
    p.drawImage(*fitted, m_image);
    const CameraMove& move = m_model.move();
    if (m_model.mode() == CameraMoveEditorModel::Mode::preview) {
        drawWindowBox(p, m_model.viewRect(*fitted, move.keyframe(m_model.previewT())), false, true, fitted);
        return;
    }
    drawWindowBox(p, m_model.viewRect(*fitted, move.start), false, !m_model.editingEnd(), fitted);
    // The start window's call has already darkened the picture, and a second dim would darken it
    // twice.
    if (m_model.endDiffers())
        drawWindowBox(p, m_model.viewRect(*fitted, move.end), true, m_model.editingEnd(), std::nullopt);
}

void CameraMotionStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_press = event->position();
}

void CameraMotionStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press || m_image.isNull())
        return;
    // This is the whole distance from the press, not from the last event: the model adds it to the
    // origin it kept when the drag began.
    m_model.dragChanged(size(), event->position() - *m_press);
    if (m_edited)
        m_edited();
}

void CameraMotionStage::mouseReleaseEvent(QMouseEvent*)
{
    m_press.reset();
    m_model.dragEnded();
}
