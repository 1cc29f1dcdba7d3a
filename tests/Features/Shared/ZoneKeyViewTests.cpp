/*
 * Checks the zone key's short names and the geometry of its layout by numbers alone, without
 * showing the widget. Both the height and each item's rectangle are asked for with a width as
 * argument, so one key can be measured at several widths without resizing it.
 */
#include "Features/Shared/ZoneKeyView.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZoneKeyViewTest, shortNamesAreTheFirstPartOfTheMeaning)
{
    // The name is the first non-empty part between middle dots (U+00B7), trimmed. A leading dot is
    // therefore skipped, giving "word", while a lone dot leaves nothing.
    const QList<std::pair<QString, QString>> cases = {
        {"Twilight · luxury", "Twilight"},
        {"Gate & road · ranch", "Gate & road"},
        {"Agent on camera", "Agent on camera"},
        {QString(QChar(0x00B7)) + " word", "word"},
        {"\t Exterior, ground  ", "Exterior, ground"},
        {"", ""},
        {QString(QChar(0x00B7)), ""},
    };
    for (const auto& [meaning, expected] : cases)
        EXPECT_EQ(ZoneKeyView::shortName(meaning), expected) << meaning.toStdString();
}

TEST(ZoneKeyViewTest, wrapsIntoMoreRowsWhenNarrower)
{
    ZoneKeyView key;
    EXPECT_TRUE(key.hasHeightForWidth());
    const int wide = key.heightForWidth(4000);
    const int narrow = key.heightForWidth(300);
    EXPECT_GT(narrow, wide);
    EXPECT_GT(wide, 16) << "two rows and the padding";
    EXPECT_EQ(key.accessibleName(), "Zone key");
    EXPECT_TRUE(key.accessibleDescription().contains("PB"));
}

TEST(ZoneKeyViewTest, theZonesHaveRowsOfTheirOwnAndTheVariantsAndSubCodesEachWrapInTheirHalf)
{
    ZoneKeyView key;
    // The pointers passed in come from temporary byte arrays, which live until the end of the
    // calling expression, long enough for the copy made here. An unknown code such as "Q" gives an
    // empty rectangle.
    const auto at = [&](const char* code, int width) { return key.itemRect(QString::fromLatin1(code), width); };
    EXPECT_TRUE(at("Q", 2000).isEmpty());
    for (const int width : {2000, 900, 520}) {
        SCOPED_TRACE(width);
        // The zones end before the variant zones begin, however wide the key is.
        qreal zonesBottom = 0;
        for (const ReferenceCard::CodeEntry& zone : ReferenceCard::zones())
            zonesBottom = std::max(zonesBottom, at(zone.code.toLatin1().constData(), width).bottom());
        EXPECT_EQ(at("E", width).topLeft(), QPointF(8, 8));
        EXPECT_DOUBLE_EQ(at("T", width).left(), 8);
        EXPECT_DOUBLE_EQ(at("T", width).top(), zonesBottom + 5);
        // The sub-codes start the second half, 14 after the first, level with the variant zones.
        const qreal half = (width - 16 - 14) / 2.0;
        EXPECT_DOUBLE_EQ(at("PB", width).left(), 8 + half + 14);
        EXPECT_DOUBLE_EQ(at("PB", width).top(), at("T", width).top());
        for (const ReferenceCard::CodeEntry& variant : ReferenceCard::variantZones()) {
            const QRectF r = at(variant.code.toLatin1().constData(), width);
            // An item that starts a row may be wider than the half, so only items further along
            // must end inside it.
            EXPECT_TRUE(r.left() == 8 || r.right() <= 8 + half) << variant.code.toStdString();
        }
        for (const ReferenceCard::CodeEntry& sub : ReferenceCard::subCodes())
            EXPECT_GE(at(sub.code.toLatin1().constData(), width).left(), 8 + half + 14) << sub.code.toStdString();
    }
    // Narrow, the sub-codes wrap within their half rather than under the variant zones.
    EXPECT_GT(at("RT", 520).top(), at("PB", 520).top());
    // The taller of the two halves sets the height: its bottom plus 8 of padding, rounded up to a
    // whole pixel.
    EXPECT_EQ(key.heightForWidth(520), int(std::ceil(std::max(at("R", 520).bottom(), at("RT", 520).bottom()) + 8)));
}
