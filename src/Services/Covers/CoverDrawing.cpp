/*
 * Paints a listing cover onto a fixed-size canvas and can answer it as PNG bytes. The hero
 * pictures go down first, cropped to fill their slots; the chosen pattern then lays shades, text,
 * logo and agent photo over them. Sizes are mostly fractions of the canvas's shorter side, so one
 * set of numbers serves both orientations. Text positions are reckoned upwards from the bottom
 * edge and flipped when they reach the painter, whereas logos take their top measured downwards.
 */
#include "Services/Covers/CoverDrawing.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardShadow.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace CoverDrawing {

namespace {

// Positions in the layouts are measured from the bottom edge upwards; the painter's origin is
// the top left, so every vertical position goes through here.
struct CoverCanvas {
    QSize size;
    bool portrait = false;
    // The shorter side, which fonts, gaps and shadows scale with.
    double base = 0;
    double pad = 0;
    // Distance kept from the top or bottom edge, larger on the vertical canvas.
    double bandInset = 0;

    double width() const { return size.width(); }
    double height() const { return size.height(); }
    double down(double yUp) const { return height() - yUp; }
};

CoverCanvas coverCanvasOf(RenderFormat format)
{
    // For 1080×1920 this gives base 1080, pad 59.4 and bandInset 355.2; for 1280×720 it gives 720,
    // 39.6 and 72.
    CoverCanvas canvas;
    canvas.size = canvasSize(format);
    canvas.portrait = format == RenderFormat::vertical9x16;
    canvas.base = std::min(canvas.width(), canvas.height());
    canvas.pad = 0.055 * canvas.base;
    canvas.bandInset = (canvas.portrait ? 0.185 : 0.1) * canvas.height();
    return canvas;
}

// A theme colour that is absent or cannot be read as hex falls back to a fixed gold.
QColor coverAccent(const BrandingTheme& theme)
{
    return CardColor::fromHex(theme.accentColorHex).value_or(QColor::fromRgbF(0.79f, 0.64f, 0.15f));
}

QColor coverPrimary(const BrandingTheme& theme)
{
    return CardColor::fromHex(theme.primaryColorHex).value_or(QColor(Qt::black));
}

// A black gradient from `alpha` at fromUp to clear at toUp, painted only between the two.
void coverShade(QPainter& painter, const CoverCanvas& canvas, double fromUp, double alpha, double toUp)
{
    const QPointF start(0, canvas.down(fromUp));
    const QPointF end(0, canvas.down(toUp));
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    // The shade may run upwards from the bottom or downwards from the top, so the edges are sorted
    // to give the rectangle a positive height. On a 720 px canvas, a shade from 0 up to 396 covers
    // 324 to 720.
    const double top = std::min(start.y(), end.y());
    const double bottom = std::max(start.y(), end.y());
    painter.fillRect(QRectF(0, top, canvas.width(), bottom - top), gradient);
}

// Draws what `paint` draws with a soft black shadow under it, the cards' drop shadow. `bounds`
// is where the drawing falls and `offset` where the shadow goes, both in canvas pixels from the
// top left; blur is the width of the shadow's soft edge.
void withCoverShadow(QPainter& painter, const CoverCanvas& canvas, const QRectF& bounds, QPointF offset, double blur,
                     double alpha, const std::function<void(QPainter&)>& paint)
{
    // The vertical offset changes sign because the cards measure upwards: a shadow meant to fall
    // below the drawing has a negative offset there.
    const CardShadow shadow{QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)), QPointF(offset.x(), -offset.y()),
                            blur};
    // Flipping a rectangle between the canvas's and the cards' vertical directions is its own inverse.
    shadow.draw(painter, canvas.height(), CardCanvas::toDevice(bounds, canvas.height()), paint);
}

QFont coverThemeFont(const BrandingTheme& theme, double size, bool headline, bool heavy)
{
    return BrandedCards::themeFont(theme.fontName, size, headline, heavy);
}

QFont coverDisplayFont(const BrandingTheme& theme, const std::optional<CardTypography>& typography, double size)
{
    // The typography's font comes first and keeps its own weight. If it cannot be found, the
    // choice goes on to the theme's font, which is made extra bold, and at last to the system
    // font.
    if (typography) {
        const QString name = typography->coverFont.value_or(typography->displayFont);
        if (std::optional<QFont> named = Fonts::named(name, size))
            return *named;
    }
    constexpr QFont::Weight heavy = QFont::ExtraBold;
    if (!theme.fontName)
        return Fonts::system(size, heavy);
    if (*theme.fontName == QLatin1String("system-serif"))
        return Fonts::system(size, heavy, Fonts::Design::serif);
    if (*theme.fontName == QLatin1String("system-rounded"))
        return Fonts::system(size, heavy, Fonts::Design::rounded);
    if (std::optional<QFont> named = Fonts::named(*theme.fontName, size)) {
        named->setWeight(heavy);
        return *named;
    }
    return Fonts::system(size, heavy);
}

QFont coverKerned(QFont font, double kern)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    font.setKerning(true);
    return font;
}

// Shrinks by 6 % a step from `start` until the line fits `maxWidth`; the minimum is never
// measured, so a very long line at the minimum may still run over.
QFont fittedCoverLine(const QString& text, const BrandingTheme& theme, const std::optional<CardTypography>& typography,
                      double start, double minimum, double maxWidth)
{
    // On a vertical price banner the sizes tried are 172.8, then about 162.4, 152.7 and so on,
    // each measured in the very font that will be drawn.
    double size = start;
    while (minimum < size) {
        const QFont font = coverDisplayFont(theme, typography, size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= maxWidth)
            break;
        size *= 0.94;
    }
    // The last step can land under the minimum, so the size is raised back: with a minimum of
    // 75.6, a step from 76 to 71.4 ends at 75.6.
    return coverDisplayFont(theme, typography, std::max(size, minimum));
}

// One centred line with its shadow, baseline given from the bottom edge.
void centredCoverLine(QPainter& painter, const CoverCanvas& canvas, const QString& text, const QFont& font,
                      const QColor& color, double baselineUp, QPointF shadowOffset, double blur, double alpha)
{
    const QFontMetricsF metrics(font);
    const double lineWidth = metrics.horizontalAdvance(text);
    const QPointF origin(canvas.width() / 2 - lineWidth / 2, canvas.down(baselineUp));
    // The text origin lies on the baseline, so the box the shadow needs starts one ascent above
    // it.
    const QRectF bounds(origin.x(), origin.y() - metrics.ascent(), lineWidth, metrics.ascent() + metrics.descent());
    withCoverShadow(painter, canvas, bounds, shadowOffset, blur, alpha, [&](QPainter& into) {
        into.setFont(font);
        into.setPen(color);
        into.drawText(origin, text);
    });
}

void coverLogo(QPainter& painter, const QImage& logo, double height, double left, double topQt)
{
    // A missing logo draws nothing, which lets the patterns call this unchecked; the height test
    // also guards the division below.
    if (logo.isNull() || logo.height() <= 0)
        return;
    const double width = height * logo.width() / logo.height();
    painter.drawImage(QRectF(left, topQt, width, height), logo);
}

// A wrapped block in the classic column: lays the text out at the column width and answers its
// height, rounded up to whole pixels; draws it with its bottom at `bottomUp` when asked.
struct CoverBlock {
    QString text;
    QFont font;
    QList<QTextLayout::FormatRange> runs;
};

// Leaves the layout filled and laid out, so the caller can draw that same object once the height
// is known.
double coverBlockHeight(QTextLayout& layout, const CoverBlock& block, double width)
{
    layout.setText(block.text);
    layout.setFont(block.font);
    layout.setFormats(block.runs);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // Each line needs its width before its height can be read, as the width decides which words it
    // holds. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return std::ceil(y);
}

QTextLayout::FormatRange coverRun(int start, int length, const QColor& color)
{
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format.setForeground(color);
    return range;
}

void drawHeroes(QPainter& painter, const CoverCanvas& canvas, const Inputs& inputs)
{
    // There may be fewer slots than heroes, so the loop runs over the slots: the landscape cover
    // shows the first hero only, the vertical one three at most.
    const QList<QRectF> areas = heroSlots(inputs.format, inputs.heroes.size());
    // With several slots the primary colour shows through the gaps between them, and fills the
    // slot of a hero whose image is null.
    if (areas.size() > 1)
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(canvas.size)), coverPrimary(inputs.theme));
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const Hero& hero = inputs.heroes.at(i);
        if (hero.image.isNull())
            continue;
        painter.save();
        // The picture is scaled to cover its slot and usually sticks out on one axis; without the
        // clip it would paint over its neighbours.
        painter.setClipRect(areas.at(i));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(placement(QSizeF(hero.image.size()), areas.at(i), hero.cropCenterX), hero.image);
        painter.restore();
    }
}

void drawClassic(QPainter& painter, const CoverCanvas& canvas, const Inputs& inputs)
{
    const double h = canvas.height();
    const double w = canvas.width();
    const double base = canvas.base;
    const bool hasLogo = !inputs.logo.isNull();
    const bool hasAgent = !inputs.agentPhoto.isNull();
    const bool luxury = inputs.tier == ThumbnailTier::luxury;
    const QColor accent = coverAccent(inputs.theme);

    coverShade(painter, canvas, 0, 0.85, 0.55 * h);
    if (hasLogo)
        coverShade(painter, canvas, h, 0.45, canvas.portrait ? 0.7 * h : 0.8 * h);

    // The column narrows when there is an agent photo so that the text stays clear of the disc. In
    // landscape its right edge is at 0.6 × 1280 = 768, while the larger disc starts at 866.
    const double columnWidth = w * (canvas.portrait ? (hasAgent ? 0.55 : 0.88) : (hasAgent ? 0.6 : 0.74)) - canvas.pad;
    const double y0 = canvas.portrait ? 0.185 * h : canvas.pad;
    const double gap = 0.018 * base;
    // The cursor, measured up from the bottom. Blocks are placed from the lowest to the highest,
    // so the code runs facts, address, headline, eyebrow while the viewer reads them the other way
    // round.
    double y = y0;

    const auto place = [&](const CoverBlock& block, double gapAfter) {
        QTextLayout layout;
        const double height = coverBlockHeight(layout, block, columnWidth);
        // A layout is drawn from its top left corner, hence y plus the height: a 35 px block at y
        // = 39.6 on a 720 px canvas starts 645.4 px down. A longer block pushes up all those
        // placed after it.
        layout.draw(&painter, QPointF(canvas.pad, canvas.down(y + height)));
        y += height + gapAfter;
    };

    // Facts: the price in the accent colour, four spaces, the facts in soft white.
    CoverBlock facts;
    facts.font = coverThemeFont(inputs.theme, 0.04 * base, false, false);
    if (!inputs.price.isEmpty()) {
        // Every run is added before its text, so the text's length so far is the run's start. With
        // a price of 8 characters the runs begin at 0, 8 and 12.
        facts.runs.append(coverRun(0, static_cast<int>(inputs.price.size()), accent));
        facts.text += inputs.price;
    }
    if (!inputs.price.isEmpty() && !inputs.stats.isEmpty()) {
        facts.runs.append(coverRun(static_cast<int>(facts.text.size()), 4, Qt::white));
        facts.text += QStringLiteral("    ");
    }
    if (!inputs.stats.isEmpty()) {
        QColor soft(Qt::white);
        soft.setAlphaF(0.92f);
        facts.runs.append(coverRun(static_cast<int>(facts.text.size()), static_cast<int>(inputs.stats.size()), soft));
        facts.text += inputs.stats;
    }
    if (!facts.text.isEmpty())
        place(facts, gap);

    if (!inputs.address.isEmpty()) {
        const QString line = street(inputs.address);
        CoverBlock block{line, coverThemeFont(inputs.theme, 0.036 * base, false, false),
                         {coverRun(0, static_cast<int>(line.size()), Qt::white)}};
        place(block, gap);
    }
    if (!inputs.headline.isEmpty()) {
        const QFont font = luxury ? coverThemeFont(inputs.theme, 0.064 * base, true, false)
                                  : coverThemeFont(inputs.theme, 0.082 * base, true, true);
        CoverBlock block{inputs.headline, font, {coverRun(0, static_cast<int>(inputs.headline.size()), Qt::white)}};
        place(block, 0.6 * gap);
    }
    if (!inputs.eyebrow.isEmpty()) {
        // Upper-casing can lengthen a text (ß becomes SS), so the run's length is taken from the
        // converted line.
        const QString line = inputs.eyebrow.toUpper();
        CoverBlock block{line, coverKerned(coverThemeFont(inputs.theme, 0.03 * base, false, false), 0.004 * base),
                         {coverRun(0, static_cast<int>(line.size()), accent)}};
        place(block, 0);
    }

    if (hasLogo) {
        const double top = canvas.portrait ? 0.16 * h : canvas.pad;
        coverLogo(painter, inputs.logo, 0.1 * base, canvas.pad, top);
    }

    if (hasAgent) {
        const double d = (canvas.portrait ? (luxury ? 0.30 : 0.36) : (luxury ? 0.42 : 0.52)) * base;
        // The disc's bottom sits at y0, level with the bottom of the lowest text block.
        const QRectF disc(w - canvas.pad - d, canvas.down(y0 + d), d, d);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Drawn before the clip is set, which would otherwise cut away the shadow outside the
        // disc. The dark disc also backs a photo with transparent parts.
        withCoverShadow(painter, canvas, disc, QPointF(0, 0.02 * d), 0.08 * d, 0.55, [&](QPainter& into) {
            into.setRenderHint(QPainter::Antialiasing, true);
            into.setPen(Qt::NoPen);
            into.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.1f));
            into.drawEllipse(disc);
        });
        QPainterPath clip;
        clip.addEllipse(disc);
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage& photo = inputs.agentPhoto;
        // Scales the photo to cover the disc, centred sideways but aligned at the top, so a tall
        // portrait loses its lower part and not the head. A 600×800 photo in a 374.4 px disc
        // becomes 374.4×499.2, and the bottom 124.8 px are clipped.
        const double s = std::max(d / photo.width(), d / photo.height());
        const double dw = s * photo.width();
        const double dh = s * photo.height();
        painter.drawImage(QRectF(disc.center().x() - dw / 2, disc.top(), dw, dh), photo);
        // The clip is lifted before the ring is drawn, so that the ring's outer edge is not
        // trimmed by it.
        painter.setClipping(false);
        const double lineWidth = (luxury ? 0.004 : 0.008) * base;
        painter.setPen(QPen(accent, lineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the ellipse shrinks by half the line width to keep the
        // ring inside the disc.
        painter.drawEllipse(disc.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2));
        painter.restore();
    }
}

void drawPriceBanner(QPainter& painter, const CoverCanvas& canvas, const Inputs& inputs)
{
    const double h = canvas.height();
    const double base = canvas.base;
    coverShade(painter, canvas, h, 0.62, (canvas.portrait ? 0.58 : 0.48) * h);
    const QString streetText = street(inputs.address);
    // The price leads, and without one the street takes its place. With neither, the cover gets
    // the shade alone, without a second line or a logo.
    const QString main = !inputs.price.isEmpty() ? inputs.price : streetText.toUpper();
    if (main.isEmpty())
        return;
    const QFont font = fittedCoverLine(main, inputs.theme, inputs.typography, (canvas.portrait ? 0.16 : 0.19) * base,
                                       0.07 * base, 0.86 * canvas.width());
    // The line hangs from the top: its ascent begins bandInset below the upper edge, so the
    // baseline moves down as the fitted font grows.
    const double baseline = h - canvas.bandInset - QFontMetricsF(font).ascent();
    centredCoverLine(painter, canvas, main, font, Qt::white, baseline, QPointF(0, 0.003 * base), 0.035 * base, 0.65);
    // The street is the second line only when the price is the main one; otherwise the headline is
    // used, so the street does not appear twice.
    const QString second = (!inputs.price.isEmpty() && !streetText.isEmpty() ? streetText : inputs.headline).toUpper();
    if (!second.isEmpty()) {
        const QFont small = coverKerned(coverThemeFont(inputs.theme, 0.034 * base, false, false), 0.012 * base);
        centredCoverLine(painter, canvas, second, small, coverAccent(inputs.theme), baseline - 0.055 * base, {},
                         0.012 * base, 0.7);
    }
    const double logoHeight = 0.06 * base;
    // The logo's bottom edge stands half a bandInset above the lower edge.
    coverLogo(painter, inputs.logo, logoHeight, canvas.pad, canvas.down(canvas.bandInset / 2 + logoHeight));
}

void drawDetailPunch(QPainter& painter, const CoverCanvas& canvas, const Inputs& inputs)
{
    const double h = canvas.height();
    const double base = canvas.base;
    coverShade(painter, canvas, 0, 0.55, 0.5 * h);
    const bool fromHeadline = !inputs.headline.isEmpty();
    const QString main = fromHeadline ? inputs.headline.toUpper() : inputs.price;
    if (main.isEmpty())
        return;
    const QFont font =
        fittedCoverLine(main, inputs.theme, inputs.typography, 0.115 * base, 0.055 * base, 0.8 * canvas.width());
    const double baseline = (canvas.portrait ? 0.34 : 0.24) * h;
    centredCoverLine(painter, canvas, main, font, Qt::white, baseline, QPointF(0, 0.003 * base), 0.03 * base, 0.65);
    // The price follows as a small line only under a headline. Without a headline it is already
    // the main line.
    if (fromHeadline && !inputs.price.isEmpty()) {
        const QFont small = coverKerned(coverThemeFont(inputs.theme, 0.042 * base, true, false), 0.004 * base);
        centredCoverLine(painter, canvas, inputs.price, small, coverAccent(inputs.theme), baseline - 0.06 * base, {},
                         0.012 * base, 0.7);
    }
    // Here the inset counts from the top edge, which puts the logo at the top left, away from the
    // text below.
    coverLogo(painter, inputs.logo, 0.06 * base, canvas.pad, canvas.bandInset);
}

void drawMinimal(QPainter& painter, const CoverCanvas& canvas, const Inputs& inputs)
{
    // The shade serves only to set off the logo, so without one the picture stays untouched.
    if (inputs.logo.isNull())
        return;
    coverShade(painter, canvas, 0, 0.35, 0.22 * canvas.height());
    const double logoHeight = 0.075 * canvas.base;
    coverLogo(painter, inputs.logo, logoHeight, canvas.pad, canvas.down(canvas.bandInset + logoHeight));
}

}  // namespace

QSize canvasSize(RenderFormat format)
{
    return format == RenderFormat::vertical9x16 ? QSize(1080, 1920) : QSize(1280, 720);
}

QRectF placement(QSizeF picture, const QRectF& area, std::optional<double> cropCenterX)
{
    // A picture without width or height would lead to a division by zero below.
    if (picture.isEmpty())
        return area;
    const double s = std::max(area.width() / picture.width(), area.height() / picture.height());
    const double dw = s * picture.width();
    const double dh = s * picture.height();
    const double c = cropCenterX.value_or(0.5);
    // Puts the crop centre in the middle of the area, then holds the picture so that no side is
    // left bare. A 1600×900 picture on 1080×1920 becomes about 3413 wide: centre 0.5 gives left
    // −1167, 0.1 is held at 0 and 0.9 at −2333.
    const double left = area.x() + std::min(0.0, std::max(area.width() / 2 - c * dw, area.width() - dw));
    const double top = area.y() + (area.height() - dh) / 2;
    return QRectF(left, top, dw, dh);
}

QList<QRectF> heroSlots(RenderFormat format, qsizetype heroCount)
{
    const QSize size = canvasSize(format);
    if (heroCount <= 0)
        return {};
    const qsizetype n = std::min<qsizetype>(heroCount, 3);
    if (format != RenderFormat::vertical9x16 || n == 1)
        return {QRectF(QPointF(0, 0), QSizeF(size))};
    const double gap = 0.004 * size.width();
    // The gaps come off the height before it is divided, so the last slot ends on the lower edge.
    // Three heroes on 1080×1920 get a gap of 4.32 and slots of 637.12, starting at 0, 641.44 and
    // 1282.88.
    const double slot = (size.height() - static_cast<double>(n - 1) * gap) / static_cast<double>(n);
    QList<QRectF> areas;
    for (qsizetype i = 0; i < n; ++i)
        areas.append(QRectF(0, (slot + gap) * static_cast<double>(i), size.width(), slot));
    return areas;
}

// Takes what stands before the first comma, without spaces or tabs at its ends: "12 Hill Road,
// Springfield" gives "12 Hill Road". An address without a comma is kept whole.
QString street(const QString& address)
{
    const QString head = address.section(u',', 0, 0);
    qsizetype begin = 0;
    qsizetype end = head.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(head.at(begin)))
        ++begin;
    while (end > begin && blank(head.at(end - 1)))
        --end;
    return head.mid(begin, end - begin);
}

// Answers a null image when there are no heroes or the canvas cannot be allocated, which render
// turns into no result.
QImage draw(const Inputs& inputs)
{
    if (inputs.heroes.isEmpty())
        return {};
    const CoverCanvas canvas = coverCanvasOf(inputs.format);
    QImage image(canvas.size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised memory, and a null hero may leave parts of it unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawHeroes(painter, canvas, inputs);
    switch (inputs.pattern) {
    case CoverPattern::classic:
        drawClassic(painter, canvas, inputs);
        break;
    case CoverPattern::priceBanner:
        drawPriceBanner(painter, canvas, inputs);
        break;
    case CoverPattern::detailPunch:
        drawDetailPunch(painter, canvas, inputs);
        break;
    case CoverPattern::minimal:
        drawMinimal(painter, canvas, inputs);
        break;
    case CoverPattern::clean:
        break;
    }
    // Painting is ended before the image is returned, so no painter is active on it any more.
    painter.end();
    return image;
}

std::optional<QByteArray> render(const Inputs& inputs)
{
    const QImage image = draw(inputs);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding answers nothing, so bytes already written to the buffer are not taken for
    // a cover.
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

}  // namespace CoverDrawing
