/*
 * Lays a dimmed picture over the trim sheet and turns a click on it into a position within the
 * frame. The model owns the state: follow() copies its dropper frame and shows or hides the
 * overlay to match, while clicks, Cancel and Escape only call the model. Painting, clicking and
 * the cursor all take the picture's place from pictureRect(), so what is drawn and what can be hit
 * agree.
 */
#include "Features/Trim/TrimDropperOverlay.h"

#include "Features/Trim/TrimSheetModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int dropperTitleTop = 24;
constexpr int dropperTitleHeight = 24;
constexpr int dropperSide = 40;
constexpr int dropperFoot = 24 + 32 + 10;

}  // namespace

TrimDropperOverlay::TrimDropperOverlay(TrimSheetModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    // Without tracking, moves arrive only while a button is held and the cursor would not change
    // on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setFocusPolicy(Qt::TabFocus);
    connect(cancel, &QPushButton::clicked, this, [this] { m_model.cancelDropper(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Covers the children too, so Escape still works when Tab has moved the focus to Cancel.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_model.cancelDropper(); });
    m_cancel = cancel;
    hide();
}

void TrimDropperOverlay::follow()
{
    const bool shown = !m_model.dropperFrame.isNull();
    m_frame = m_model.dropperFrame;
    if (shown) {
        setGeometry(parentWidget()->rect());
        m_cancel->adjustSize();
        m_cancel->move((width() - m_cancel->width()) / 2, height() - 24 - m_cancel->height());
        raise();
        setFocus();
    }
    setVisible(shown);
    update();
}

QRectF TrimDropperOverlay::pictureBox() const
{
    const double top = dropperTitleTop + dropperTitleHeight + 10;
    return QRectF(dropperSide, top, std::max(0, width() - 2 * dropperSide), std::max(0.0, height() - top - dropperFoot));
}

QRectF TrimDropperOverlay::pictureRect() const
{
    if (m_frame.isNull())
        return {};
    const QRectF box = pictureBox();
    const double aspect = double(m_frame.width()) / std::max(m_frame.height(), 1);
    // Fits the frame inside the box without distorting it. In an 800 by 600 overlay the box is 720
    // by 476; a 16:9 frame needs 405 of height at full width, so it is drawn 720 by 405.
    QSizeF size = box.height() < box.width() / aspect ? QSizeF(box.height() * aspect, box.height())
                                                      : QSizeF(box.width(), box.width() / aspect);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void TrimDropperOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 191));
    QFont title = font();
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, dropperTitleTop, width(), dropperTitleHeight), Qt::AlignCenter,
               QStringLiteral("Click something that should be white or gray"));
    if (!m_frame.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pictureRect(), m_frame);
    }
}

void TrimDropperOverlay::mousePressEvent(QMouseEvent* event)
{
    const QRectF r = pictureRect();
    const QPointF at = event->position();
    // An empty rectangle also cancels, which keeps the divisions below from dividing by zero.
    if (r.isEmpty() || !r.contains(at)) {
        m_model.cancelDropper();
        return;
    }
    // Sent as fractions of the picture, 0 to 1 from its top left, so the overlay's size drops out:
    // with the picture 720 wide from x = 40, a click at x = 220 gives 0.25.
    m_model.pickNeutral(QPointF((at.x() - r.left()) / r.width(), (at.y() - r.top()) / r.height()));
}

void TrimDropperOverlay::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(pictureRect().contains(event->position()) ? Qt::CrossCursor : Qt::ArrowCursor);
}
