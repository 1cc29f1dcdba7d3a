/*
 * Supplies the fixed gold colours and the holiday-dependent accent and greeting, and builds the
 * dark palette. Accent and greeting are asked of the holiday lookup on each call and stored
 * nowhere here. The palette, however, copies the accent when apply() runs, so highlight and link
 * colours keep that day's tint until it runs again.
 */
#include "Features/Shell/AppStyle.h"

#include "Features/Shell/AppLookStyle.h"
#include "Features/Shell/Holidays.h"

#include <QApplication>
#include <QPalette>

namespace AppStyle {

QColor brandGold() { return QColor::fromRgbF(0.796f, 0.631f, 0.357f); }
QColor badgeGold() { return QColor::fromRgbF(0.85f, 0.71f, 0.25f); }

QColor accent() { return Holidays::currentAccent(); }

std::optional<QString> holidayGreeting()
{
    const std::optional<HolidayTheme> holiday = Holidays::current();
    // None on an ordinary day, and also on a holiday that has no greeting, such as Good Friday.
    return holiday ? holiday->greeting : std::nullopt;
}

void apply()
{
    // The application takes ownership of the style object.
    QApplication::setStyle(new AppLookStyle);
    QPalette p;
    const QColor window(0x1e, 0x1f, 0x22);
    const QColor base(0x16, 0x17, 0x19);
    const QColor text(0xe8, 0xe6, 0xe3);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x2a, 0x2b, 0x2f));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, accent());
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x88, 0x85));
    // The disabled greys come after the plain roles, because setColor() without a group writes
    // every group and would overwrite them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    QApplication::setPalette(p);
}

}  // namespace AppStyle
