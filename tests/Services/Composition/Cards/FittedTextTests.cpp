#include "Services/Composition/Cards/FittedText.h"

#include <gtest/gtest.h>

namespace {

// Every character half as wide as the size: widths can be worked out by hand.
TypesetLine fittedTextFace(const QString& text, double size)
{
    TypesetLine line;
    line.text = text;
    line.width = 0.5 * size * double(text.size());
    line.typographicWidth = line.width;
    line.ascent = 0.8 * size;
    line.descent = 0.2 * size;
    return line;
}

QStringList fittedTexts(const FittedText& fitted)
{
    QStringList texts;
    for (const TypesetLine& line : fitted.lines)
        texts.append(line.text);
    return texts;
}

TEST(FittedText, aTextShrinksThenWrapsThenEndsInAnEllipsisAndNeverRunsPastItsWidth)
{
    const FittedText::Rules rules{.start = 20, .floor = 8, .step = 0.92, .maxWidth = 100, .maxLines = 2};
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
        bool shrunk;
        bool elided;
    };
    const Case cases[] = {
        {"fits as it is", "Kitchen", {"Kitchen"}, false, false},
        // 14 characters need a size of at most 14.3: three steps down from 20.
        {"shrinks", "Primary suites", {"Primary suites"}, true, false},
        // 29 characters are 116 wide at the floor; as two lines of 12 and 16 they fit from 12.1.
        {"wraps at a space", "Sunlit great room, oak floors", {"Sunlit great", "room, oak floors"}, true, false},
        {"cut short on its last line",
         "A wall of windows over the garden, the pool and the hills beyond",
         {"A wall of windows over", "the garden, the pool and\u2026"},
         true,
         true},
        {"one word too long for any line", "Supercalifragilisticexpialidocious", {"Supercalifragilisticexpi\u2026"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedText fitted = FittedText::fit(c.text, fittedTextFace, rules);
        EXPECT_EQ(fittedTexts(fitted), c.lines);
        EXPECT_EQ(fitted.elided, c.elided);
        EXPECT_EQ(fitted.size < 20, c.shrunk);
        EXPECT_LE(fitted.width(), 100);
        EXPECT_EQ(fitted.offsets.size(), fitted.lines.size());
        for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
            const QString shown = fitted.lines[i].text.chopped(fitted.elided && i + 1 == fitted.lines.size() ? 1 : 0);
            EXPECT_EQ(c.text.mid(fitted.offsets[i], shown.size()), shown) << "line " << i;
        }
    }
    EXPECT_TRUE(FittedText::fit(QString(), fittedTextFace, rules).lines.isEmpty());
}

TEST(FittedText, aShrinkStopsOnceTheSizeIsNoLongerAboveTheFloorOrAtItWhenClamped)
{
    // 100 characters: never one line; sizes step 20, 18.4, … and stop at the first at or below 8.
    const QString text(100, u'x');
    FittedText::Rules rules{.start = 20, .floor = 8, .step = 0.92, .maxWidth = 100, .maxLines = 1};
    const FittedText loose = FittedText::fit(text, fittedTextFace, rules);
    EXPECT_LT(loose.size, 8);
    EXPECT_GT(loose.size, 8 * 0.92);
    rules.clampToFloor = true;
    EXPECT_EQ(FittedText::fit(text, fittedTextFace, rules).size, 8);
}

}  // namespace
