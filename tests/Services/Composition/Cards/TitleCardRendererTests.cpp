/*
 * Tests the title card in the three steps it is built from: introLines() picks texts and styles,
 * layout() fits and places them with an optional logo, and introCard() paints the result over a
 * gradient. Layout coordinates have y rising from the bottom of the card, while the finished image
 * counts rows from the top. Sizes and gaps scale with the card, so most expected values are
 * written as a fraction times a side. The last test compares a whole card with a stored picture.
 */
#include "Services/Composition/Cards/TitleCardRenderer.h"

#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace TitleCardRenderer;

QImage titleLogo(int width, int height)
{
    // A new QImage has undefined pixels, hence the fill before painting.
    QImage logo(width, height, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.fillRect(QRect(0, 0, width, height), QColor(0xCB, 0xA1, 0x5B));
    painter.fillRect(QRect(width / 4, height / 3, width / 2, height / 3), QColor(0x10, 0x11, 0x14));
    return logo;
}

// The inked box of the text: pixels much lighter than the gradient behind them.
QRect titleInk(const QImage& card, const QRect& within)
{
    // Uniting with a null QRect yields the other rectangle, so the box starts at the first light
    // pixel and stays null when there is none. The logo's gold is also lighter than 90, so this
    // only measures text on cards drawn without a logo.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(card.pixel(x, y)) > 90)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(TitleCardRendererTest, introLinesAreTheAddressOverJustListed)
{
    const QList<Line> lines = introLines(QStringLiteral("12 Elm Street"), QSizeF(1920, 1080));
    ASSERT_EQ(lines.size(), 2);
    // 0.075 × 1080 = 81.
    EXPECT_DOUBLE_EQ(lines[0].pointSize, 81);
    EXPECT_EQ(lines[0].weight, QFont::DemiBold);
    EXPECT_EQ(lines[0].color, QColor(Qt::white));
    EXPECT_EQ(lines[1].text, QStringLiteral("Just Listed"));
    EXPECT_DOUBLE_EQ(lines[1].pointSize, 0.035 * 1080);
    EXPECT_EQ(lines[1].weight, QFont::Normal);
    EXPECT_NEAR(lines[1].color.alphaF(), 0.75, 0.002);

    // Only a truly empty address drops its line; the text is not trimmed first.
    EXPECT_EQ(introLines(QString(), QSizeF(1080, 1920)).size(), 1);
    EXPECT_EQ(introLines(QStringLiteral("  "), QSizeF(1080, 1920)).size(), 2) << "spaces still make a line";
}

TEST(TitleCardRendererTest, stacksCentredLinesAroundTheMiddle)
{
    const QSizeF size(1920, 1080);
    const Layout placed = layout(introLines(QStringLiteral("12 Elm Street"), size), size, QImage());
    ASSERT_EQ(placed.lines.size(), 2);
    EXPECT_TRUE(placed.logoRect.isEmpty());
    const TypesetLine& address = placed.lines[0].line;
    const TypesetLine& label = placed.lines[1].line;
    EXPECT_DOUBLE_EQ(address.pointSize(), 81) << "fits at full size";
    EXPECT_DOUBLE_EQ(address.kern, 0.03 * 81);
    const double gap = 0.025 * 1080;
    // The block is both lines plus the gap. Half the free height lies below it, so its top edge is
    // (1080 + block) / 2, and each line's y is its lower edge, found by stepping down from there.
    const double top = (1080 + address.height() + gap + label.height()) / 2;
    EXPECT_NEAR(placed.lines[0].y, top - address.height(), 1e-9);
    EXPECT_NEAR(placed.lines[1].y, top - address.height() - gap - label.height(), 1e-9);
    for (const PlacedLine& line : placed.lines)
        EXPECT_NEAR(line.x + line.line.opticalLeft + line.line.width / 2, 960, 1e-9) << "ink centred";
}

TEST(TitleCardRendererTest, logoSitsAboveTheTextNeverEnlarged)
{
    const QSizeF size(1000, 500);
    const QList<Line> lines = {{QStringLiteral("Open"), 30, QFont::Normal, Qt::white}};
    const struct {
        QImage logo;
        QSizeF drawn;
    } cases[] = {
        {titleLogo(100, 400), QSizeF(20, 80)},     // tall: 16 % of the height
        {titleLogo(4000, 100), QSizeF(400, 10)},   // wide: 40 % of the width
        {titleLogo(30, 12), QSizeF(30, 12)},       // small: its own pixels
    };
    // The logo keeps its proportions within 400 × 80, so 100 × 400 scales by 0.2 to 20 × 80 and
    // 4000 × 100 by 0.1 to 400 × 10. For 30 × 12 the scale stops at 1.
    for (const auto& c : cases) {
        const Layout placed = layout(lines, size, c.logo);
        EXPECT_NEAR(placed.logoRect.width(), c.drawn.width(), 1e-9);
        EXPECT_NEAR(placed.logoRect.height(), c.drawn.height(), 1e-9);
        EXPECT_NEAR(placed.logoRect.center().x(), 500, 1e-9);
        const double text = placed.lines[0].line.height();
        // The gap under the logo is 0.04 × 500 = 20, and logo, gap and text are centred as one
        // block.
        const double top = (500 + c.drawn.height() + 0.04 * 500 + text) / 2;
        EXPECT_NEAR(placed.logoRect.top() + placed.logoRect.height(), top, 1e-9) << "card rectangles rise from y";
        EXPECT_NEAR(placed.lines[0].y, top - c.drawn.height() - 20 - text, 1e-9);
    }
}

TEST(TitleCardRendererTest, aLongAddressBreaksOnceAndStaysInsideTheCard)
{
    const QString address = QStringLiteral("48210 Northwest Meadowbrook Boulevard, Unit 1207, Springfield, Illinois 62704");
    for (const QSizeF size : {QSizeF(480, 270), QSizeF(270, 480)}) {
        const Layout placed = layout(introLines(address, size), size, QImage());
        // Two halves of the address plus the label. The comma and space at the break are dropped,
        // which is why joining the halves with them restores the address.
        ASSERT_EQ(placed.lines.size(), 3);
        EXPECT_FALSE(placed.lines[0].line.text.endsWith(u','));
        EXPECT_EQ(placed.lines[0].line.text + QStringLiteral(", ") + placed.lines[1].line.text, address);
        EXPECT_EQ(placed.lines[0].line.pointSize(), placed.lines[1].line.pointSize()) << "both halves at one size";
        EXPECT_LT(placed.lines[0].line.pointSize(), 0.075 * 270);

        const QImage image = introCard(address, size, QImage());
        const QRect ink = titleInk(image, image.rect());
        ASSERT_FALSE(ink.isEmpty());
        // The text keeps a margin of 6 % on each side, 28.8 px on a card 480 wide; the extra pixel
        // allows for soft glyph edges.
        EXPECT_GE(ink.left(), 0.06 * size.width() - 1);
        EXPECT_LE(ink.right(), 0.94 * size.width() + 1);
        EXPECT_GT(ink.top(), 0);
        EXPECT_LT(ink.bottom(), size.height() - 1);
    }
}

TEST(TitleCardRendererTest, paintsTheGradientBehindCentredText)
{
    // Fractional sizes are cut, not rounded: 320.7 becomes 320. Column 2 is sampled because it
    // lies clear of the centred text.
    const QImage image = introCard(QString(), QSizeF(320.7, 180.2), QImage());
    ASSERT_EQ(image.size(), QSize(320, 180));
    const QColor top = image.pixelColor(2, 0);
    const QColor bottom = image.pixelColor(2, 179);
    EXPECT_NEAR(top.red(), 25, 2);
    EXPECT_NEAR(top.blue(), 33, 2);
    EXPECT_NEAR(bottom.red(), 5, 2);
    EXPECT_NEAR(bottom.blue(), 8, 2);
    EXPECT_EQ(image.pixelColor(300, 90).alpha(), 255);

    const QRect ink = titleInk(image, image.rect());
    ASSERT_FALSE(ink.isEmpty()) << "Just Listed is drawn alone";
    EXPECT_NEAR(ink.center().x(), 160, 1.5);
    EXPECT_NEAR(ink.center().y(), 90, 0.04 * 180);

    // A side of zero gives a null image instead of an empty card.
    EXPECT_TRUE(card({}, QSizeF(0, 100), QImage()).isNull());
}

TEST(TitleCardRendererTest, introCardMatchesItsReference)
{
    // The 90 × 30 logo is just over the height limit of 0.16 × 180 = 28.8, so it is drawn at 86.4
    // × 28.8 and the picture covers a scaled logo too.
    const QImage image = introCard(QStringLiteral("12 Elm Street, Springfield"), QSizeF(320, 180), titleLogo(90, 30));
    EXPECT_TRUE(matchesScreenshot(image, QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/title-intro-320x180.png")))));
}

}  // namespace
