/*
 * Draws the disclaimer as a pill of text, works out where it sits in the frame, and reads the two
 * disclosure settings. caption() draws the pill level and turns it for a portrait frame;
 * captionFrame() expects the size of that finished, turned image. Both treat a frame as portrait
 * only when it is higher than wide, and must go on agreeing.
 */
#include "Services/Composition/Cards/DisclaimerRenderer.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace DisclaimerRenderer {

namespace {

const QString defaultTextKey = QStringLiteral("disclaimerDefaultText");
const QString prominenceKey = QStringLiteral("disclosureProminence");

std::optional<QString> customText(const Defaults& defaults)
{
    // A missing and an empty setting both become nullopt here, so the two public functions that
    // ask cannot disagree.
    std::optional<QString> text = defaults.stringValue(defaultTextKey);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

bool isDefaultCustomized(const Defaults& defaults)
{
    return customText(defaults).has_value();
}

QString configuredDefaultText(const Defaults& defaults)
{
    return customText(defaults).value_or(builtInDefaultText);
}

DisclosureProminence configuredProminence(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.stringValue(prominenceKey);
    return stored && enumFromStored<DisclosureProminence>(*stored) == DisclosureProminence::prominent
        ? DisclosureProminence::prominent
        : DisclosureProminence::standard;
}

QImage caption(const QString& text, QSize renderSize)
{
    // One line: line breaks inside the text are read as spaces.
    QString line = text.trimmed();
    // Each break becomes its own space, so "\r\n" leaves two.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line.isEmpty())
        return {};
    // Type size and padding all follow from P: a 1920 × 1080 frame gives 18.36, with about 16.5 of
    // padding at each end and 9.2 above and below.
    const double P = 0.017 * std::min(renderSize.width(), renderSize.height());
    const TypesetLine typeset =
        TypesetLine::make(line, Fonts::system(P, QFont::Medium), QColor::fromRgbF(1, 1, 1, 0.92f), 0.02 * P);
    QImage image = CardCanvas::make(
        QSizeF(std::ceil(2 * 0.9 * P + typeset.width), std::ceil(2 * 0.5 * P + typeset.ascent + typeset.descent)));
    if (image.isNull())
        return image;
    {
        QPainter painter(&image);
        CardCanvas::prepare(painter);
        // Half the height as radius makes the ends full semicircles.
        const double radius = image.height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.42f));
        painter.drawRoundedRect(QRectF(image.rect()), radius, radius);
        typeset.draw(painter, 0.9 * P, 0.5 * P + typeset.descent, image.height());
    }
    return renderSize.width() < renderSize.height() ? rotated90CCW(image) : image;
}

QImage rotated90CCW(const QImage& image)
{
    if (image.isNull())
        return image;
    // With y down, Qt's positive angles turn clockwise, hence the minus.
    QImage turned = image.transformed(QTransform().rotate(-90));
    if (turned.isNull())
        return image;
    // The axes have changed places, so the two resolutions do too.
    turned.setDotsPerMeterX(image.dotsPerMeterY());
    turned.setDotsPerMeterY(image.dotsPerMeterX());
    return turned;
}

QRectF captionFrame(QSizeF captionSize, QSizeF renderSize)
{
    const double W = renderSize.width();
    const double H = renderSize.height();
    const double w = captionSize.width();
    const double h = captionSize.height();
    // For 1080 × 1920 the margin is 32.4, and a turned caption of 40 × 600 starts at (32.4,
    // 1287.6). For 1920 × 1080 a caption of 600 × 40 starts at (1287.6, 37.8).
    const double margin = std::min(W, H) * 0.03;
    return H > W ? QRectF(margin, H - margin - h, w, h) : QRectF(W - w - margin, H * 0.035, w, h);
}

}  // namespace DisclaimerRenderer
