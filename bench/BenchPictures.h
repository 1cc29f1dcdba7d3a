#pragma once

// Pictures the film benchmarks make for themselves: photos and scenes with the detail and grain
// of a real listing's, since flat areas would make the encoder's work unrealistically light.

#include "BenchProcess.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace BenchPictures {

// Sky, shapes and fine grain of up to `grain` levels: after downscaling, about the detail of a real
// listing photo.
inline QImage photo(int seed, QSize size, int grain = 8)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed + 1));
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(200 + seed % 30, 90, 230));
    sky.setColorAt(1, QColor::fromHsv(30 + seed % 40, 60, 120));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 160; ++i) {
        const QRectF box(random.bounded(size.width()), random.bounded(size.height()), 80 + random.bounded(900),
                         80 + random.bounded(700));
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor::fromHsv(random.bounded(360), 40 + random.bounded(150), 60 + random.bounded(190)));
        fill.setColorAt(1, QColor::fromHsv(random.bounded(360), 40 + random.bounded(150), 60 + random.bounded(190)));
        painter.setBrush(fill);
        painter.setPen(Qt::NoPen);
        if (i % 2)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    }
    painter.end();
    BenchProcess::addGrain(image, random, grain);
    return image;
}

}  // namespace BenchPictures
