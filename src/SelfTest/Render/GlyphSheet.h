#pragma once

#include <QImage>

// The contact icons of the branded cards drawn side by side on one 560 × 80 sheet, written as
// "quintara-glyphs.png" into the private temporary base for a person to look at. Calling thread.
namespace SelfTest {

// The sheet; a null image when an icon cannot be drawn (`failedIcon` then names it).
QImage glyphSheet(QString* failedIcon = nullptr);

// Prints "Glyphs (<names>) → <path>" once the file is written; 1 after a "FAILED: " line.
int runGlyphs();

}  // namespace SelfTest
