#include "Features/Shared/FitWidth.h"

#include <QScrollArea>
#include <QScrollBar>

namespace FitWidth {

void hold(QScrollArea* scroll)
{
    if (!scroll)
        return;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An explicit least width keeps the layout from raising it to what its rows want, so the
    // area sizes the content to the view's width.
    if (QWidget* content = scroll->widget())
        content->setMinimumWidth(1);
    QScrollBar* bar = scroll->horizontalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [bar](int value) {
        if (value != bar->minimum())
            bar->setValue(bar->minimum());
    });
}

}  // namespace FitWidth
