#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// For UI tests (header only: the support library has no widgets): a widget and its children
// drawn over a plain background, at the widget's size.
inline QImage widgetShot(QWidget& widget, QColor background)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}
