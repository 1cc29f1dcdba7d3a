/*
 * Builds a row of frame, choose button and remove button, and paints the frame from an event
 * filter, so a plain QWidget serves without a subclass. showFile() is the one way new content
 * comes in: it keeps the picture, rewords the buttons and asks the frame to repaint. Clicks only
 * go out as signals.
 */
#include "Features/Settings/BrandKitWell.h"

#include "Features/Shared/TextTone.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

BrandKitWell::BrandKitWell(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_frame = new QWidget;
    m_frame->setFixedSize(56, 28);
    m_frame->installEventFilter(this);
    row->addWidget(m_frame, 0, Qt::AlignVCenter);
    m_choose = new QPushButton(QStringLiteral("Choose\u2026"));
    connect(m_choose, &QPushButton::clicked, this, &BrandKitWell::chooseRequested);
    row->addWidget(m_choose, 0, Qt::AlignVCenter);
    m_remove = new QPushButton(QStringLiteral("Remove"));
    m_remove->setAccessibleName(QStringLiteral("Remove ") + title.toLower());
    connect(m_remove, &QPushButton::clicked, this, &BrandKitWell::removeRequested);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Runs last, because showFile() uses the frame and both buttons; it gives them their first
    // state and hides Remove.
    showFile(false, std::nullopt);
}

void BrandKitWell::showFile(bool hasFile, const std::optional<QImage>& picture)
{
    m_picture = picture;
    const QString verb = hasFile ? QStringLiteral("Replace") : QStringLiteral("Choose");
    m_choose->setText(verb + QStringLiteral("\u2026"));
    m_choose->setAccessibleName(verb + u' ' + m_title.toLower() + QStringLiteral("\u2026"));
    m_remove->setVisible(hasFile);
    // Goes by the picture, not by hasFile: a stored file without a decoded picture has Replace and
    // Remove beside an empty frame.
    m_frame->setAccessibleName(m_title + (picture ? QStringLiteral(" picture") : QStringLiteral(" (no picture)")));
    m_frame->update();
}

bool BrandKitWell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frame || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    QPainter painter(m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 pixel outline falls on whole pixels and stays inside:
    // 56 by 28 gives 55 by 27.
    const QRectF box = QRectF(m_frame->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_picture) {
        QPainterPath rounded;
        rounded.addRoundedRect(box, 4, 4);
        painter.fillPath(rounded, QColor(0, 0, 0, 64));
        painter.setClipPath(rounded);
        // Fits the whole picture without cropping: 200 by 100 becomes 54 by 27, centred with 0.5
        // left at either side.
        QSizeF fitted = QSizeF(m_picture->size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *m_picture);
    } else {
        QColor outline = TextTone::of(this, TextTone::secondary);
        outline.setAlphaF(outline.alphaF() * 0.4f);
        QPen pen(outline, 1);
        pen.setDashPattern({3, 2});
        painter.setPen(pen);
        painter.drawRoundedRect(box, 4, 4);
    }
    // The frame is painted by now, so the event stops here and the frame's own handler does not
    // run.
    return true;
}
