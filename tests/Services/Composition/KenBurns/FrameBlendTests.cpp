/*
 * Compares FrameBlend::overlay with the overlay mode of QPainter, then checks clipping and an
 * unsupported format. The frame and tile strips line up so that one row of pixels covers each
 * pairing of the chosen tones, and the same inputs go through both blends before the results are
 * compared.
 */
#include "Services/Composition/KenBurns/FrameBlend.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
namespace frameBlendTest {

// Every pair of these tones, frame against tile, in one strip of pixels each.
const int kTones[] = {0, 1, 37, 127, 128, 129, 200, 254, 255};
constexpr int kCount = int(std::size(kTones));

// Pixel i * 9 + j holds tone i on the frame side and tone j on the tile side, so laying one
// 81-pixel strip over the other meets each pair once.
QImage strip(bool tileSide, QImage::Format format)
{
    QImage image(kCount * kCount, 1, format);
    for (int i = 0; i < kCount; ++i)
        for (int j = 0; j < kCount; ++j) {
            const int v = kTones[tileSide ? j : i];
            // Channels differ, so a swapped channel shows.
            image.setPixelColor(i * kCount + j, 0, QColor(v, 255 - v, v / 2));
        }
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, 0);
        const QRgb q = b.pixel(x, 0);
        largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
    return largest;
}

TEST(FrameBlendTest, OverlayMatchesQtsOverlayMode)
{
    // Every second pixel gets an alpha of 120, mixing opaque and translucent pixels in a single
    // tile.
    QImage translucent = strip(true, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < translucent.width(); x += 2)
        translucent.setPixelColor(x, 0, QColor::fromRgba(qRgba(x % 256, 90, 200, 120)));
    const struct {
        QImage tile;
        double opacity;
    } cases[] = {
        {strip(true, QImage::Format_RGB32), 1},
        {strip(true, QImage::Format_RGB32), 0.08},
        {strip(true, QImage::Format_ARGB32_Premultiplied), 0.5},
        {translucent, 1},
        {translucent, 0.3},
    };
    for (const auto& c : cases) {
        QImage expected = strip(false, QImage::Format_ARGB32_Premultiplied);
        // Copied before either blend runs, so both start from the same pixels; QImage separates
        // the two on the first write.
        QImage blended = expected;
        {
            QPainter painter(&expected);
            painter.setOpacity(c.opacity);
            painter.setCompositionMode(QPainter::CompositionMode_Overlay);
            painter.drawImage(QPoint(0, 0), c.tile);
        }
        FrameBlend::overlay(blended, c.tile, QPoint(0, 0), c.opacity);
        // The two may round differently, so a difference of up to 2 per channel is accepted.
        EXPECT_LE(largestDifference(blended, expected), 2) << "opacity " << c.opacity << " format " << c.tile.format();
    }
}

TEST(FrameBlendTest, OverlayTouchesOnlyWhereTheTileLies)
{
    QImage frame(6, 4, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(200, 200, 200));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::white);
    // Placed at (3, -2), the 4x4 tile reaches past the top and right edges; only columns 3 to 5 of
    // rows 0 and 1 lie on the frame.
    FrameBlend::overlay(frame, tile, QPoint(3, -2), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(frame.pixelColor(x, y), x >= 3 && y < 2 ? QColor(Qt::white) : QColor(200, 200, 200))
                << x << "," << y;

    // A format it cannot read leaves the frame as it was.
    QImage indexed = tile.convertToFormat(QImage::Format_Indexed8);
    FrameBlend::overlay(frame, indexed, QPoint(0, 0), 1);
    EXPECT_EQ(frame.pixelColor(0, 3), QColor(200, 200, 200));
}

}  // namespace frameBlendTest
}  // namespace
