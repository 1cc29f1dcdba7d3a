#include "Features/Trim/TrimStage.h"

#include <QPainter>
#include <QTransform>

TrimStage::TrimStage(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Clip preview"));
}

void TrimStage::setFrame(const QImage& frame)
{
    m_frame = frame;
    update();
}

void TrimStage::setVerticalCrop(std::optional<double> center)
{
    if (m_crop != center) {
        m_crop = center;
        update();
    }
}

void TrimStage::setTurns(int quarterTurns, bool mirrored)
{
    if (m_turns != quarterTurns || m_mirrored != mirrored) {
        m_turns = quarterTurns;
        m_mirrored = mirrored;
        update();
    }
}

void TrimStage::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    update();
}

void TrimStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) {
        painter.setPen(Qt::gray);
        painter.drawText(rect(), Qt::AlignCenter, m_placeholder);
        return;
    }
    QTransform turn;
    turn.rotate(90 * m_turns);
    if (m_mirrored)
        turn.scale(-1, 1);
    QImage shown = m_frame.transformed(turn);
    if (m_crop && shown.height() > 0) {
        const int cropWidth = std::min(shown.width(), int(shown.height() * 9.0 / 16.0));
        const int left = std::clamp(int(*m_crop * shown.width() - cropWidth / 2.0), 0, shown.width() - cropWidth);
        shown = shown.copy(left, 0, cropWidth, shown.height());
    }
    const QSizeF fitted = QSizeF(shown.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown);
}
