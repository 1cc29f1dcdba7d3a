/*
 * Renders the contact icons and judges them by their pixels, by the path data behind them and by
 * how the image cache behaves. ContactIcon::render draws afresh, so its result serves as the
 * yardstick for ContactIcon::image, which hands out cached images; QImage::cacheKey tells whether
 * two images share one set of pixels or merely look alike. The path data goes through
 * SVGPath::tokenize and is checked command by command. One list of kinds drives the loops,
 * including the reference strip.
 */
#include "Services/Composition/Cards/ContactIcon.h"

#include "Services/Composition/Cards/SVGPath.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The order matters twice: it is the left-to-right order of the icons in the reference strip, and
// the last entry is the icon the threaded test expects to find at the end of its loop.
constexpr ContactKind kIconKinds[] = {ContactKind::phone,    ContactKind::email,     ContactKind::website,
                                      ContactKind::facebook, ContactKind::instagram, ContactKind::linkedin,
                                      ContactKind::x};

struct IconInk {
    double inked = 0;  // in whole pixels' worth of alpha
    int transparent = 0;
};

// A half-covered edge pixel adds about 0.5 to the ink, while only a pixel with alpha 0 counts as
// transparent. The two figures therefore need not add up to the icon's area.
IconInk iconCoverage(const QImage& icon)
{
    IconInk counted;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            counted.inked += alpha / 255.0;
            counted.transparent += alpha == 0;
        }
    return counted;
}

TEST(ContactIconTest, everyIconDrawsAShapeOnATransparentSquareAtEachSize)
{
    for (ContactKind kind : kIconKinds)
        for (int size : {24, 48, 100}) {
            const QImage icon = ContactIcon::render(kind, Qt::white, size);
            // Stops the test here, since the limits below are worked out from size and mean
            // nothing for an image of other dimensions.
            ASSERT_EQ(icon.size(), QSize(size, size));
            const IconInk counted = iconCoverage(icon);
            // The limit is a tenth of the square in whole-number division: 57 for 24, 230 for 48
            // and 1000 for 100.
            EXPECT_GT(counted.inked, size * size / 10) << int(kind) << " at " << size;
            EXPECT_GT(counted.transparent, size * size / 10) << int(kind) << " at " << size;
        }
}

// The artwork uses only the commands the icons are drawn with, and no command carries a number
// left over from an incomplete group (a typo that would silently drop a point).
TEST(ContactIconTest, pathDataUsesOnlyIconCommandsInWholeGroups)
{
    // How many numbers one use of a command takes. A command may repeat its group, so 12 numbers
    // after C are two curves, but 11 are a broken one.
    const QHash<QChar, int> groupSizes = {{u'M', 2}, {u'L', 2}, {u'H', 1}, {u'V', 1},
                                          {u'C', 6}, {u'S', 4}, {u'A', 7}, {u'Z', 1}};
    for (ContactKind kind : kIconKinds) {
        const QString& data = ContactIcon::pathData(kind);
        // Rules out numbers in exponent notation before the text is split into tokens.
        EXPECT_FALSE(data.contains(u'e') || data.contains(u'E')) << int(kind);
        for (const SVGPath::Token& token : SVGPath::tokenize(data)) {
            // Lower-case letters are the relative forms and take as many numbers, so one entry
            // covers both.
            const QChar command = token.command.toUpper();
            // Has to be an ASSERT: for a missing command the lookup below would yield 0, and the
            // remainder would divide by zero.
            ASSERT_TRUE(groupSizes.contains(command)) << int(kind) << " uses " << command.toLatin1();
            if (command == u'Z')
                EXPECT_TRUE(token.numbers.isEmpty()) << int(kind);
            else
                EXPECT_TRUE(!token.numbers.isEmpty() && token.numbers.size() % groupSizes[command] == 0)
                    << int(kind) << " " << command.toLatin1() << " has " << token.numbers.size() << " numbers";
        }
    }
}

TEST(ContactIconTest, viewBoxIsYDownAndFillsInTheColour)
{
    // The camera mark's small dot sits near the top right; the envelope's flap is below its top edge.
    const QImage camera = ContactIcon::render(ContactKind::instagram, QColor(200, 30, 40), 48);
    EXPECT_EQ(camera.pixel(35, 13), qRgb(200, 30, 40));
    // Row 35 is row 13 counted from the bottom. Ink here would mean the drawing is upside down.
    EXPECT_EQ(qAlpha(camera.pixel(35, 48 - 13)), 0);

    const QImage envelope = ContactIcon::render(ContactKind::email, QColor(255, 255, 255, 128), 48);
    // QImage::pixel returns the stored value of a premultiplied image, so white arrives already
    // scaled by its alpha: 255 * 128 / 255 = 128.
    EXPECT_EQ(envelope.pixel(24, 14), qRgba(128, 128, 128, 128)) << "premultiplied half-transparent white";
    EXPECT_EQ(qAlpha(envelope.pixel(24, 4)), 0);
}

TEST(ContactIconTest, sizesRoundToWholePixelsAndShareTheirCacheEntry)
{
    // 0.4 would round to 0, but an icon is at least one pixel wide and high.
    EXPECT_EQ(ContactIcon::image(ContactKind::phone, Qt::white, 0.4).size(), QSize(1, 1));
    const QImage rounded = ContactIcon::image(ContactKind::phone, Qt::white, 28);
    const QImage fractional = ContactIcon::image(ContactKind::phone, Qt::white, 27.6);
    EXPECT_EQ(fractional.size(), QSize(28, 28));
    // Copies of a QImage keep their key, while a second drawing gets a new one even with equal
    // pixels. Equal keys thus prove that 27.6 was rounded to 28 before the cache was searched.
    EXPECT_EQ(fractional.cacheKey(), rounded.cacheKey()) << "the image drawn for 28 is handed out again";
}

TEST(ContactIconTest, cacheKeepsOneEntryPerKindColourAndSize)
{
    const QImage white = ContactIcon::image(ContactKind::email, Qt::white, 30);
    // Differs from the first request in alpha alone, so the alpha must be part of what the cache
    // looks up.
    const QImage veiled = ContactIcon::image(ContactKind::email, QColor::fromRgbF(1, 1, 1, 0.82), 30);
    EXPECT_NE(white.cacheKey(), veiled.cacheKey());
    EXPECT_NE(white, veiled);
    // The first image must still be held after the veiled one was added under the same kind and
    // size.
    EXPECT_EQ(ContactIcon::image(ContactKind::email, Qt::white, 30).cacheKey(), white.cacheKey());
    EXPECT_NE(ContactIcon::image(ContactKind::website, Qt::white, 30).cacheKey(), white.cacheKey());
    EXPECT_EQ(white, ContactIcon::render(ContactKind::email, Qt::white, 30));
}

TEST(ContactIconTest, threadsAskingTogetherAllGetTheSameIcon)
{
    const QColor colour(12, 200, 99);
    // Sized before the threads start, so the vector never reallocates under them. Each thread
    // writes only its own element and needs no lock.
    std::vector<QImage> seen(8);
    {
        // The inner block makes the jthread destructors join before the images are read below;
        // without it the reads would race with the writes.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, &colour, i] {
                // Each round overwrites the slot, so only the icon of the last kind remains to be
                // compared. The earlier rounds make the threads ask for several entries at once.
                for (ContactKind kind : kIconKinds)
                    seen[i] = ContactIcon::image(kind, colour, 41);
            });
    }
    for (const QImage& image : seen)
        EXPECT_EQ(image, ContactIcon::render(ContactKind::x, colour, 41));
}

TEST(ContactIconTest, artworkMatchesTheReference)
{
    constexpr int side = 32;
    // Seven icons of 32 pixels give a strip 224 wide.
    QImage strip(side * int(std::size(kIconKinds)), side, QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(30, 34, 44));
    {
        // The painter's block ends before the comparison, so painting on the strip is finished by
        // then.
        QPainter painter(&strip);
        int x = 0;
        for (ContactKind kind : kIconKinds) {
            painter.drawImage(x, 0, ContactIcon::render(kind, QColor(240, 220, 170), side));
            x += side;
        }
    }
    EXPECT_TRUE(matchesScreenshot(
        strip, TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/ContactIcons.png"))));
}

}  // namespace
