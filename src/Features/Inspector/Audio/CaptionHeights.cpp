/*
 * Raises the minimum heights of the wrapped, visible labels first and of the panel second, because
 * the layout's total for the panel's width builds on those labels.
 */
#include "Features/Inspector/Audio/CaptionHeights.h"

#include <QLabel>
#include <QLayout>

namespace CaptionHeights {

void fit(QWidget& panel)
{
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->wordWrap() && label->isVisibleTo(&panel) && label->width() > 0)
            label->setMinimumHeight(label->heightForWidth(label->width()));
    if (QLayout* rows = panel.layout(); rows && rows->hasHeightForWidth())
        panel.setMinimumHeight(rows->totalHeightForWidth(panel.width()));
}

}  // namespace CaptionHeights
