/*
 * Builds a cover sheet for each of two formats around one image and checks what assistive
 * technology is told: the name must carry the format's proportions, and the role must be a
 * graphic.
 */
#include "Features/Covers/CoverInspectorPicture.h"
#include "Features/Covers/CoverInspectorSheet.h"

#include <QAccessible>

#include <gtest/gtest.h>

TEST(CoverInspectorSheetTest, thePictureIsNamedForTheCoverItShows)
{
    const struct {
        RenderFormat format;
        const char* name;
    } rows[] = {
        {RenderFormat::vertical9x16, "Preview of the 9:16 cover"},
        {RenderFormat::horizontal16x9, "Preview of the 16:9 cover"},
    };
    QImage cover(64, 36, QImage::Format_ARGB32);
    cover.fill(Qt::darkCyan);
    for (const auto& row : rows) {
        CoverInspectorSheet sheet(row.format, cover);
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(sheet.picture());
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->text(QAccessible::Name), QString::fromLatin1(row.name));
        EXPECT_EQ(picture->role(), QAccessible::Graphic) << "a picture, not a filler";
    }
}
