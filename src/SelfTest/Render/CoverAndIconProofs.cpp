#include "SelfTest/Render/CoverAndIconProofs.h"

#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Covers/CoverDrawing.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace SelfTest {

namespace {

// One theme serves the covers and the caption, so differences between the pictures come from
// format, tier and heroes and not from the brand colours.
BrandingTheme coverTheme()
{
    return BrandingTheme{QStringLiteral("#14253D"), QStringLiteral("#E8BA45"), std::nullopt,
                         CardBackground::gradientDrift, CardBackgroundMode::brand, QString()};
}

// Channels run from 0 to 1. The narrowing to float is written out because fromRgbF takes floats.
QColor rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// A gradient from the lower-left corner to the far corner, drawn y up.
QImage diagonalHero(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Qt's y grows downwards, so the lower-left start is (0, height). For 1280 × 720 the gradient
    // runs from (0, 720) to (1280, 0).
    QLinearGradient gradient(0, size.height(), size.width(), 0);
    gradient.setColorAt(0, rgb(0.45, 0.62, 0.78));
    gradient.setColorAt(1, rgb(0.82, 0.74, 0.58));
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage headshotProof()
{
    QImage image(420, 560, QImage::Format_ARGB32_Premultiplied);
    image.fill(rgb(0.42, 0.42, 0.42));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(0.72, 0.72, 0.72));
    // The top edge is converted from a height measured upwards: 560 − 330 − 160 = 70. With x from
    // 130 to 290 the head is centred on 210, half the width of 420.
    painter.drawEllipse(QRectF(130, 560 - 330 - 160, 160, 160));
    return image;
}

QImage flat(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

bool writeProofBytes(const QString& path, const QByteArray& bytes)
{
    return AtomicFile::write(path, bytes).has_value();
}

// A null image is caught before the encoder is called, and a failed encoding gives the same empty
// answer, so a caller needs one test for both.
std::optional<QByteArray> pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

}  // namespace

int renderThumbnailSample()
{
    const QString base = privateBase();
    // An empty path would make QDir mean the current directory, and the proofs would land there.
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    const QDir out(base);
    const QImage headshot = headshotProof();
    // The tag becomes part of the file name, as in "thumb-16x9-luxury.png", so it must differ from
    // row to row.
    struct Sample {
        const char* tag;
        RenderFormat format;
        ThumbnailTier tier;
        const char* price;
    };
    const Sample samples[] = {
        {"16x9-standard", RenderFormat::horizontal16x9, ThumbnailTier::standard, "$850,000"},
        {"16x9-luxury", RenderFormat::horizontal16x9, ThumbnailTier::luxury, "$2,400,000"},
        {"9x16-standard", RenderFormat::vertical9x16, ThumbnailTier::standard, "$850,000"},
        {"9x16-luxury", RenderFormat::vertical9x16, ThumbnailTier::luxury, "$2,400,000"},
    };
    for (const Sample& sample : samples) {
        const QString tag = QString::fromLatin1(sample.tag);
        CoverDrawing::Inputs inputs;
        // The hero is drawn at the canvas size of its own format, so its proportions already match
        // and cropping plays no part in these four covers.
        inputs.heroes = {CoverDrawing::Hero{diagonalHero(CoverDrawing::canvasSize(sample.format)), std::nullopt}};
        inputs.format = sample.format;
        inputs.theme = coverTheme();
        inputs.eyebrow = QStringLiteral("Just Listed");
        inputs.headline = QStringLiteral("Modern Lakefront Retreat");
        inputs.stats = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF");
        inputs.price = QString::fromUtf8(sample.price);
        inputs.address = QStringLiteral("1208 Lakeshore Drive, Austin, TX 78746");
        inputs.agentPhoto = headshot;
        inputs.tier = sample.tier;
        const std::optional<QByteArray> png = CoverDrawing::render(inputs);
        if (!png) {
            print(QStringLiteral("FAILED: ") + tag);
            continue;
        }
        const QString path = out.filePath(QStringLiteral("thumb-%1.png").arg(tag));
        print(writeProofBytes(path, *png) ? QStringLiteral("OK: ") + path : QStringLiteral("FAILED: write ") + tag);
    }

    // Red on the left fades to blue on the right, so the colour of a finished cover tells which
    // part of the picture was kept: mostly red for the centre 0.15 and mostly blue for 0.85.
    QImage wide(1600, 700, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends the painter before the image is handed on to the heroes.
        QPainter painter(&wide);
        QLinearGradient gradient(0, 0, 1600, 0);
        gradient.setColorAt(0, rgb(0.85, 0.25, 0.2));
        gradient.setColorAt(1, rgb(0.2, 0.4, 0.85));
        painter.fillRect(wide.rect(), gradient);
    }
    for (const auto& [name, centre] : {std::pair{QStringLiteral("left"), 0.15}, std::pair{QStringLiteral("right"), 0.85}}) {
        CoverDrawing::Inputs inputs;
        inputs.heroes = {CoverDrawing::Hero{wide, centre}};
        inputs.format = RenderFormat::vertical9x16;
        inputs.theme = coverTheme();
        if (const std::optional<QByteArray> png = CoverDrawing::render(inputs)) {
            const QString path = out.filePath(QStringLiteral("thumb-crop-%1.png").arg(name));
            print(writeProofBytes(path, *png) ? QStringLiteral("OK: ") + path
                                              : QStringLiteral("FAILED: write crop-") + name);
        }
    }

    // Three clearly different flat colours make the borders and the order of the panels easy to
    // see.
    const QList<CoverDrawing::Hero> panels{
        {flat(QSize(1600, 1000), rgb(0.3, 0.45, 0.65)), std::nullopt},
        {flat(QSize(1600, 1000), rgb(0.6, 0.52, 0.38)), std::nullopt},
        {flat(QSize(1600, 1000), rgb(0.35, 0.55, 0.42)), std::nullopt},
    };
    for (int count : {2, 3}) {
        CoverDrawing::Inputs inputs;
        // first() requires a count no larger than the list, so a larger count in the loop needs
        // more panels above.
        inputs.heroes = panels.first(count);
        inputs.format = RenderFormat::vertical9x16;
        inputs.theme = coverTheme();
        inputs.eyebrow = QStringLiteral("Just Listed");
        inputs.headline = QStringLiteral("Modern Lakefront Retreat");
        inputs.stats = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF");
        inputs.price = QStringLiteral("$1,250,000");
        if (const std::optional<QByteArray> png = CoverDrawing::render(inputs)) {
            const QString path = out.filePath(QStringLiteral("thumb-panels-%1.png").arg(count));
            print(writeProofBytes(path, *png) ? QStringLiteral("OK: ") + path
                                              : QStringLiteral("FAILED: write panels-%1").arg(count));
        }
    }

    // The caption is rendered for the same 1280 × 720 as the frame it is placed on. If it comes
    // back null, the frame is written without it.
    const QImage caption = OverlayRenderer::lowerThird(QStringLiteral("Chef's Kitchen"),
                                                       QStringLiteral("Quartz waterfall island"), coverTheme(),
                                                       QSizeF(1280, 720));
    QImage frame = diagonalHero(QSize(1280, 720));
    if (!caption.isNull()) {
        QPainter painter(&frame);
        // Its lower-left corner 64 px in and 7 % of the height up.
        painter.drawImage(QPointF(64, 720 - 720 * 0.07 - caption.height()), caption);
    }
    const QString lowerThird = out.filePath(QStringLiteral("lower-third.png"));
    if (const auto png = pngOf(frame); png && writeProofBytes(lowerThird, *png))
        print(QStringLiteral("OK: ") + lowerThird);
    return 0;
}

QImage appIcon(int side, bool fullBleed)
{
    // A side of 0, or one too large to allocate, gives a null image, which is returned before a
    // painter is opened on it.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels, and the area outside the rounded tile is not painted
    // later, so it has to be cleared here.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn y up, as the icon's points are given.
    painter.translate(0, side);
    // Together with the translation this maps y to side − y. The order matters: flipping first and
    // moving afterwards would put the drawing above the image.
    painter.scale(1, -1);
    // For a side of 1024 the inset is about 100.4, the tile about 823.3 and the corner radius
    // about 184.2. Full bleed has no inset, and its smaller factor gives nearly the same radius,
    // 184.3, on the larger tile.
    const double inset = fullBleed ? 0 : side * 0.098;
    const double tile = side - 2 * inset;
    const double radius = (fullBleed ? 0.18 : 0.2237) * tile;
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(inset, inset, tile, tile), radius, radius);
    // With y pointing up, the first stop is the bottom edge, so the tile is darkest below and
    // lightens towards the top.
    QLinearGradient tileFill(0, inset, 0, inset + tile);
    tileFill.setColorAt(0, QColor(20, 20, 22));
    tileFill.setColorAt(1, QColor(44, 44, 51));
    painter.fillPath(tilePath, tileFill);
    // The hairline scales with the icon, 4.096 px at 1024, but is held at 1 px once the side falls
    // below 250, where it would otherwise fade.
    painter.setPen(QPen(rgb(1, 1, 1, 0.06), std::max(side * 0.004, 1.0)));
    painter.drawPath(tilePath);

    // The house is laid out in units of w around the tile's centre, so it scales with the tile.
    // Its widest points, the eaves at 0.94 w, are about 325 px from the centre at a side of 1024,
    // within the half tile of about 412.
    const double cx = inset + tile / 2, cy = inset + tile / 2, w = tile * 0.42;
    QPainterPath house;
    house.moveTo(cx, cy + 0.92 * w);
    for (const QPointF& p : {QPointF(cx + 0.94 * w, cy + 0.1 * w), QPointF(cx + 0.6 * w, cy + 0.1 * w),
                             QPointF(cx + 0.6 * w, cy - 0.8 * w), QPointF(cx - 0.6 * w, cy - 0.8 * w),
                             QPointF(cx - 0.6 * w, cy + 0.1 * w), QPointF(cx - 0.94 * w, cy + 0.1 * w)})
        house.lineTo(p);
    house.closeSubpath();
    // The triangle must stay inside the house to read as a hole. It spans about −0.26 w to 0.37 w
    // across, within the walls at ±0.6 w, and −0.44 w to 0.20 w in height, above the floor at −0.8
    // w.
    const double a = 0.6 * w * 1.05, y0 = cy - 0.12 * w, h = a * 1.02 * 0.5;
    QPainterPath glyph = house;
    glyph.moveTo(cx - 0.42 * a, y0 + h);
    glyph.lineTo(cx - 0.42 * a, y0 - h);
    glyph.lineTo(cx + 0.58 * a, y0);
    glyph.closeSubpath();
    // Points inside both outlines are crossed twice and stay unfilled, so the dark tile shows
    // through the triangle whichever way the outlines run.
    glyph.setFillRule(Qt::OddEvenFill);
    const QRectF box = house.boundingRect();
    // QRectF::bottom() is the largest y, which is the roof in this flipped drawing. The gradient
    // therefore starts with the deeper gold at the floor and ends with the lighter one at the
    // ridge.
    QLinearGradient gold(0, box.bottom() - box.height(), 0, box.bottom());
    gold.setColorAt(0, QColor(181, 134, 60));
    gold.setColorAt(1, QColor(230, 197, 135));
    painter.setPen(Qt::NoPen);
    painter.fillPath(glyph, gold);
    return image;
}

int renderAppIcon()
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    const QString folder = QDir(base).filePath(QStringLiteral("icon-out"));
    QDir().mkpath(folder);
    // The preview is drawn afresh at 512 and not scaled down from the master, so the
    // size-dependent border is worked out for it.
    const std::pair<QString, QImage> icons[] = {
        {QStringLiteral("appicon-master-1024.png"), appIcon(1024, false)},
        {QStringLiteral("favicon-master-1024.png"), appIcon(1024, true)},
        {QStringLiteral("appicon-preview-512.png"), appIcon(512, false)},
    };
    for (const auto& [name, icon] : icons)
        if (const auto png = pngOf(icon))
            writeProofBytes(QDir(folder).filePath(name), *png);
    print(QStringLiteral("OK: icon \u2192 ") + folder);
    return 0;
}

}  // namespace SelfTest
