#include "Platform/Svg/SvgDrawnCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Once per document, size and format; a refusal is not kept, so the next caller asks again.
TEST(SvgDrawnCache, drawsEachDocumentOncePerSizeAndFormat)
{
    SvgDrawnCache cache(8, qint64(1) << 20);
    int drawings = 0;
    const auto drawing = [&](QSize size) {
        return [&drawings, size]() -> std::expected<QImage, ImageError> {
            ++drawings;
            return filled(size, Qt::red);
        };
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cache.drawnOnce("logo", QSize(4, 2), QImage::Format_ARGB32, drawing(QSize(4, 2)))->size(), QSize(4, 2));
    EXPECT_EQ(drawings, 1);
    cache.drawnOnce("logo", QSize(8, 4), QImage::Format_ARGB32, drawing(QSize(8, 4)));
    cache.drawnOnce("logo", QSize(4, 2), QImage::Format_RGBA8888, drawing(QSize(4, 2)));
    cache.drawnOnce("other logo", QSize(4, 2), QImage::Format_ARGB32, drawing(QSize(4, 2)));
    EXPECT_EQ(drawings, 4);

    int refusals = 0;
    const auto refused = [&]() -> std::expected<QImage, ImageError> {
        ++refusals;
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("no")});
    };
    EXPECT_FALSE(cache.drawnOnce("bad logo", QSize(4, 2), QImage::Format_ARGB32, refused).has_value());
    EXPECT_FALSE(cache.drawnOnce("bad logo", QSize(4, 2), QImage::Format_ARGB32, refused).has_value());
    EXPECT_EQ(refusals, 2);
}

TEST(SvgDrawnCache, keepsTheMostRecentWithinItsBounds)
{
    const QSize size(16, 16);  // 1 KiB
    SvgDrawnCache cache(3, 2 * 1024);
    int drawings = 0;
    const auto drawing = [&]() -> std::expected<QImage, ImageError> {
        ++drawings;
        return filled(size, Qt::blue);
    };
    cache.drawnOnce("a", size, QImage::Format_ARGB32, drawing);
    cache.drawnOnce("b", size, QImage::Format_ARGB32, drawing);
    cache.drawnOnce("a", size, QImage::Format_ARGB32, drawing);  // now the most recent
    cache.drawnOnce("c", size, QImage::Format_ARGB32, drawing);  // two fit in the bytes: b goes
    EXPECT_EQ(drawings, 3);
    cache.drawnOnce("a", size, QImage::Format_ARGB32, drawing);
    cache.drawnOnce("c", size, QImage::Format_ARGB32, drawing);
    EXPECT_EQ(drawings, 3);
    cache.drawnOnce("b", size, QImage::Format_ARGB32, drawing);
    EXPECT_EQ(drawings, 4);

    // An image larger than the whole bound is given, not kept.
    const QSize large(64, 64);
    const auto drawLarge = [&]() -> std::expected<QImage, ImageError> {
        ++drawings;
        return filled(large, Qt::blue);
    };
    EXPECT_EQ(cache.drawnOnce("large", large, QImage::Format_ARGB32, drawLarge)->size(), large);
    EXPECT_EQ(cache.drawnOnce("large", large, QImage::Format_ARGB32, drawLarge)->size(), large);
    EXPECT_EQ(drawings, 6);
}

// The cards of a film are made side by side: those asking for a drawing under way wait for it.
TEST(SvgDrawnCache, callersAtOnceShareOneDrawing)
{
    SvgDrawnCache cache(8, qint64(1) << 20);
    std::atomic<int> drawings = 0;
    std::atomic<int> same = 0;
    constexpr int kCallers = 6;
    std::barrier start(kCallers);
    {
        std::vector<std::jthread> callers;
        for (int i = 0; i < kCallers; ++i)
            callers.emplace_back([&] {
                start.arrive_and_wait();
                const auto drawn = cache.drawnOnce("logo", QSize(4, 4), QImage::Format_ARGB32, [&]() -> std::expected<QImage, ImageError> {
                    ++drawings;
                    return filled(QSize(4, 4), Qt::green);
                });
                if (drawn && drawn->pixelColor(1, 1) == QColor(Qt::green))
                    ++same;
            });
    }
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(same, kCallers);
}

// A drawing that throws leaves nothing behind: the next caller, here the same thread, draws
// again rather than waiting for ever on a drawing that will never come.
TEST(SvgDrawnCache, forgetsADrawingThatThrew)
{
    SvgDrawnCache cache(8, qint64(1) << 20);
    const auto throwing = []() -> std::expected<QImage, ImageError> { throw std::bad_alloc(); };
    EXPECT_THROW(cache.drawnOnce("logo", QSize(4, 2), QImage::Format_ARGB32, throwing), std::bad_alloc);
    const auto drawn = cache.drawnOnce("logo", QSize(4, 2), QImage::Format_ARGB32,
                                       []() -> std::expected<QImage, ImageError> { return filled(QSize(4, 2), Qt::red); });
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->pixelColor(0, 0), QColor(Qt::red));
}
