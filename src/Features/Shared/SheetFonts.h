#pragma once

#include <QFont>
#include <QWidget>

// The text sizes the sheets are drawn in, by the names of the platform's text styles, in pixels
// of the dark look's base font.
namespace SheetFonts {

enum class Style { title2, title3, headline, body, callout, caption, caption2 };

inline int pixelSize(Style style)
{
    switch (style) {
    case Style::title2:
        return 17;
    case Style::title3:
        return 15;
    case Style::headline:
    case Style::body:
        return 13;
    case Style::callout:
        return 12;
    case Style::caption:
        return 10;
    case Style::caption2:
        return 10;
    }
    return 13;
}

inline QFont of(const QWidget* widget, Style style, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize(style));
    font.setWeight(style == Style::headline && weight == QFont::Normal ? QFont::DemiBold : weight);
    return font;
}

inline void apply(QWidget* widget, Style style, QFont::Weight weight = QFont::Normal)
{
    widget->setFont(of(widget, style, weight));
}

}  // namespace SheetFonts
