/*
 * Sets a form and its previews side by side in a splitter that fills the host. Neither column can
 * be dragged shut, and extra width goes to the previews.
 */
#include "Features/Branding/BrandEditorSplit.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace BrandEditorSplit {

void fill(QWidget& host, QWidget* form, QWidget* previews)
{
    form->setMinimumWidth(320);
    form->setMaximumWidth(440);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    split->addWidget(form);
    split->addWidget(previews);
    split->setStretchFactor(1, 1);
    split->setSizes({360, 480});
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
}

}  // namespace BrandEditorSplit
