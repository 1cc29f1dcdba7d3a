/*
 * Paints each symbol that the two tab enums report, plus a fixed list of names, onto a clear image
 * and counts the pixels that took colour, so a name with no drawing behind it fails under its own
 * trace.
 */
#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/GridTab.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(EditorGlyphTest, everySymbolTheEditorNamesIsDrawn)
{
    QStringList symbols = {"plus.rectangle.on.folder", "arrow.up.arrow.down", "photo.on.rectangle.angled",
                           "slider.horizontal.3", "checkmark.seal", "film", "info.circle", "xmark"};
    for (GridTab tab : enumAllCases<GridTab>())
        symbols.append(GridTabs::symbol(tab));
    for (InspectorTab tab : enumAllCases<InspectorTab>())
        symbols.append(InspectorTabs::symbol(tab));
    for (const QString& symbol : symbols) {
        SCOPED_TRACE(symbol.toStdString());
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EditorGlyph::paint(painter, QRectF(2, 2, 20, 20), symbol, Qt::white);
        painter.end();
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += qAlpha(image.pixel(x, y)) > 0;
        // More than 12 of the 576 pixels must carry some alpha, so a stray dot does not pass for a
        // drawing.
        EXPECT_GT(lit, 12);
    }
    EXPECT_FALSE(EditorGlyph::knows(QStringLiteral("no.such.symbol")));
}
