#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The secondary and tertiary text of the dark look: the window's text colour at lower strength.
namespace TextTone {

inline constexpr double secondary = 0.55;
inline constexpr double tertiary = 0.35;

inline QColor of(const QWidget* widget, double strength)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(float(strength));
    return color;
}

// Draws the widget's text, and its children's, in this colour.
inline void set(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace TextTone
