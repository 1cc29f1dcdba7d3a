#include "Features/Shared/DoubleClickReset.h"

#include <QAbstractSlider>
#include <QMouseEvent>

DoubleClickReset::DoubleClickReset(QWidget* control, std::function<void()> reset, std::function<void()> afterReset)
    : QObject(control), m_reset(std::move(reset)), m_afterReset(std::move(afterReset))
{
    control->installEventFilter(this);
}

DoubleClickReset* DoubleClickReset::install(QWidget* control, std::function<void()> reset,
                                            std::function<void()> afterReset)
{
    return new DoubleClickReset(control, std::move(reset), std::move(afterReset));
}

DoubleClickReset* DoubleClickReset::install(QAbstractSlider* slider, int neutral, std::function<void()> afterReset)
{
    return install(slider, [slider, neutral] { slider->setValue(neutral); }, std::move(afterReset));
}

bool DoubleClickReset::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets receive the second press of a double-click as this event, and only for the widget
    // under the pointer in the window that has the click.
    if (event->type() != QEvent::MouseButtonDblClick ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    m_reset();
    if (m_afterReset)
        m_afterReset();
    return true;
}
