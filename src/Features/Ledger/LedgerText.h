#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

// The small texts of the ledger's panels and board: plain text always (names and details come
// from files and users), at the title sizes of the sheets and the caption sizes of the sidebar.
namespace LedgerText {

inline constexpr int title2 = 17;
inline constexpr int title3 = 15;
inline constexpr int caption = 11;
inline constexpr int caption2 = 10;
inline constexpr int tiny = 9;

inline QFont font(const QWidget* widget, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A plain-text label at a pixel size, in the window text at a strength (1: primary).
QLabel* label(const QString& text, int pixels, double strength = 1, QFont::Weight weight = QFont::Normal,
              QWidget* parent = nullptr);

}  // namespace LedgerText
