#include "Platform/ImageRecycler.h"

#include <gtest/gtest.h>

#include <optional>

// A lent image's buffer is lent again only once the image and every copy of it are gone, and
// one still out when the recycler goes comes back without harm (the sanitizers watch).
TEST(ImageRecycler, aLentBufferComesBackWhenItsLastCopyGoes)
{
    std::optional<ImageRecycler> canvases(QSize(64, 32));
    QImage first = canvases->lend();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(64, 32));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    const uchar* const firstBits = first.constBits();
    first.fill(Qt::red);

    QImage copy = first;
    first = QImage();
    QImage second = canvases->lend();
    EXPECT_NE(second.constBits(), firstBits) << "lent again while a copy of it was still drawn from";
    copy = QImage();
    QImage third = canvases->lend();
    EXPECT_EQ(third.constBits(), firstBits);
    EXPECT_EQ(third.pixel(3, 3), QColor(Qt::red).rgba()) << "it holds what its last user left";

    canvases.reset();
    third.fill(Qt::blue);
    EXPECT_EQ(third.pixel(0, 0), QColor(Qt::blue).rgba());
}
