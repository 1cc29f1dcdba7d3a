/*
 * Draws a capsule with a tick and a message over the bottom of the editor and takes it away after
 * a set time. `show` stores the text, restarts the single timer and places the widget; the timeout
 * goes through `clear` and then emits `expired`. An event filter on the editor keeps the capsule
 * in place as the editor changes size.
 */
#include "Features/ProjectEditor/EditorToast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>

EditorToast::EditorToast(QWidget* editor)
    : QWidget(editor)
    , m_label(new QLabel(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // A coarse timer may end a 3.5-second showing anywhere within 5 % of it.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Cleared before the signal, so that a listener already finds `message()` empty.
        clear();
        emit expired();
    });
    setObjectName(QStringLiteral("editorToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setTextFormat(Qt::PlainText);
    QFont font = m_label->font();
    font.setWeight(QFont::Medium);
    m_label->setFont(font);

    auto* tick = new QLabel(this);
    tick->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(14, 14));
    tick->setAccessibleName(QStringLiteral("Done"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 9, 14, 9);
    layout->setSpacing(6);
    layout->addWidget(tick);
    layout->addWidget(m_label);

    editor->installEventFilter(this);
    // Without an explicit hide, Qt would show this child together with the editor.
    hide();
}

void EditorToast::show(const QString& message)
{
    m_message = message;
    m_label->setText(message);
    setAccessibleName(message);
    // Restarting the one timer is what lets the newest message keep its full time.
    m_timer->start(m_showing);
    place();
    raise();
    // Qualified because this class's own `show` hides the one of QWidget.
    QWidget::show();
}

void EditorToast::clear()
{
    // A toast cleared early must not emit `expired` later.
    m_timer->stop();
    m_message.reset();
    hide();
}

void EditorToast::place()
{
    // Sized to the new text first, as the position depends on it. In an 800 by 600 editor a 200 by
    // 36 toast lands at x 300 and y 540.
    adjustSize();
    const QWidget* editor = parentWidget();
    move((editor->width() - width()) / 2, editor->height() - height() - bottomMargin);
}

void EditorToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by a pixel so the outline is not cut off at the widget's edge; a radius of half the
    // height rounds the ends fully.
    const QRectF capsule = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = capsule.height() / 2;
    painter.setPen(QPen(QColor(52, 199, 89, 128), 1));
    painter.setBrush(QColor(40, 40, 44, 230));
    painter.drawRoundedRect(capsule, radius, radius);
}

bool EditorToast::eventFilter(QObject* watched, QEvent* event)
{
    // `isHidden` is false for a shown toast even while the editor itself is not visible, so it is
    // placed correctly by the time the editor appears.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
}
