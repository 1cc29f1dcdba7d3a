#include "Services/Reframer/Reframer.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A dim, evenly speckled field: texture everywhere, nothing standing out.
QImage reframerField(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int grey = 40 + int(random.bounded(12));
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

}  // namespace

TEST(ReframerTest, withoutFacesTheSalientObjectIsTheCentre)
{
    const QSize size(640, 480);
    for (const QPointF object : {QPointF(160, 120), QPointF(500, 360), QPointF(320, 240)}) {
        QImage image = reframerField(size);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 200, 60));
        painter.drawEllipse(object, 50, 50);
        painter.end();

        const std::optional<QPointF> centre = Reframer::interestCenter(image);
        ASSERT_TRUE(centre) << object.x() << ", " << object.y();
        EXPECT_NEAR(centre->x(), object.x() / size.width(), 0.06);
        EXPECT_NEAR(centre->y(), 1 - object.y() / size.height(), 0.06);  // y up
    }
}

TEST(ReframerTest, aFlatOrMissingPictureHasNoCentre)
{
    QImage flat(320, 240, QImage::Format_RGB32);
    flat.fill(QColor(90, 90, 90));
    EXPECT_FALSE(Reframer::interestCenter(flat));
    EXPECT_FALSE(Reframer::interestCenter(QImage()));
}

TEST(ReframerTest, aLongThinPictureIsLookedAtWithoutFailing)
{
    // Scaled down for detection, its short side would round to no rows at all.
    for (const QSize size : {QSize(5000, 2), QSize(2, 5000)}) {
        const QImage strip = reframerField(size);
        EXPECT_NO_THROW(Reframer::interestCenter(strip)) << size.width() << " x " << size.height();
    }
}
