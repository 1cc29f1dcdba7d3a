/*
 * Draws film captions as images sized to their text: a lower third, a scene caption and a spoken
 * phrase. Each one trims its text, fits it through FittedText, computes the box from the fitted
 * lines, and only then allocates the image and paints background, decoration and text. Lengths are
 * mostly shares of the render size's shorter side, and y runs upwards from the box's bottom, so
 * text is laid out by lowering a baseline. drawLines returns the last baseline, from which the
 * parts further down are placed.
 */
#include "Services/Composition/Cards/OverlayRenderer.h"

#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/FittedText.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace OverlayRenderer {

namespace {

// Stands in when a theme's colour can't be parsed, and in trimColor also when it is too grey.
const QColor kGold = QColor::fromRgbF(0.79f, 0.64f, 0.15f);

// What a caption's text is set in; the size alone changes while a line is fitted.
struct CaptionFace {
    // Held by reference, so a face must not outlive the theme it was built from.
    const BrandingTheme& theme;
    bool headline = false;
    bool heavy = false;
    QColor color;
    double kernRatio = 0;  // letter spacing as a fraction of the size

    TypesetLine line(const QString& text, double size) const
    {
        const QFont font = BrandedCards::themeFont(theme.fontName, size, headline, heavy);
        // Spacing is scaled with the size, so a shrunk line keeps its proportions: a ratio of 0.03
        // gives 1.8 at size 60 and 0.9 at size 30.
        return TypesetLine::make(text, font, color, kernRatio * size);
    }
};

// A caption's title or subtitle fitted to its width: shrunk in 8 % steps until it fits or its
// size is no longer above the floor, then wrapped onto two lines, then cut short with "…".
FittedText fitted(const QString& text, const CaptionFace& face, double size, double maxWidth, double floor)
{
    // The lambda refers to `face`, which may be a caller's temporary; that holds because fit calls
    // it only while running and returns finished lines. Without clamping the last size may fall
    // below the floor: from 10 with a floor of 8 the sizes are 10, 9.2, 8.46 and 7.79.
    return FittedText::fit(
        text, [&face](const QString& piece, double at) { return face.line(piece, at); },
        {.start = size, .floor = floor, .step = 0.92, .clampToFloor = false, .maxWidth = maxWidth, .maxLines = 2});
}

// A blank subtitle is no subtitle: no line and no gap.
FittedText subtitleLines(const std::optional<QString>& subtitle, const CaptionFace& face, double size, double maxWidth,
                         double floor)
{
    // Empty text comes back from fit without lines, so callers must check for lines before they
    // use first() on the result.
    return fitted(subtitle.value_or(QString()).trimmed(), face, size, maxWidth, floor);
}

// The gap between the wrapped lines of one text.
double lineGap(const FittedText& text)
{
    // Follows the size the text ended up at, not the one it started from.
    return 0.12 * text.size;
}

// Draws the lines down from the first one's baseline at (x of each, baseline); answers the
// last line's baseline.
double drawLines(QPainter& painter, const FittedText& text, double baseline, double cardHeight,
                 const std::function<double(const TypesetLine&)>& x)
{
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const TypesetLine& line = text.lines[i];
        // The step between baselines is the upper line's descent, the gap and the lower line's
        // ascent. The first line stays where the caller put it, and without lines the baseline is
        // returned unchanged.
        if (i > 0)
            baseline -= text.lines[i - 1].descent + lineGap(text) + line.ascent;
        line.draw(painter, x(line), baseline, cardHeight);
    }
    return baseline;
}

// The usable colour of a hex text: saturated enough to read as a colour, made vivid.
std::optional<QColor> vivid(const QString& hex)
{
    const std::optional<QColor> parsed = CardColor::fromHex(hex);
    if (!parsed)
        return std::nullopt;
    const QColor hsv = parsed->toHsv();
    const double saturation = hsv.hsvSaturationF();
    // Near-greys give no colour, which lets trimColor move on to its next choice.
    if (saturation < 0.18)
        return std::nullopt;
    // Qt reports a hue of -1 for colours without one, hence the lower bound of 0. A pale colour
    // with saturation 0.3 and value 1 becomes 0.5 and 0.95.
    return QColor::fromHsvF(std::max(hsv.hsvHueF(), 0.0f), std::max(saturation, 0.5),
                            std::clamp(double(hsv.valueF()), 0.62, 0.95), 1.0)
        .toRgb();
}

}  // namespace

QImage lowerThird(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                  const QSizeF& renderSize)
{
    const QString text = title.trimmed();
    if (text.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    // Takes the accent as given, even a grey one, unlike sceneCaption, which goes through
    // trimColor.
    const QColor accent = CardColor::fromHex(theme.accentColorHex).value_or(kGold);

    const double maxWidth = 0.72 * renderSize.width();
    const FittedText titleText = fitted(text, {theme, true, true, Qt::white, 0.02}, 0.034 * s, maxWidth, 8);
    const FittedText subtitleText =
        subtitleLines(subtitle, {theme, false, false, CardColor::withAlpha(Qt::white, 0.88), 0.02}, 0.024 * s, maxWidth, 8);
    const bool hasSubtitle = !subtitleText.lines.isEmpty();
    const double gap = hasSubtitle ? 0.006 * s : 0;
    const double subtitleHeight = subtitleText.height(lineGap(subtitleText));

    const double pad = 0.02 * s;
    const double inset = 0.024 * s;
    const double bar = 0.009 * s;
    // From the left: inset, bar, pad, text. At s = 1080 the bar covers 25.92 to 35.64 and the text
    // starts at 57.24; the box adds another inset at the right.
    const double textX = pad + inset + bar;
    const double textWidth = std::max({titleText.width(), subtitleText.width(), 0.0});
    const double blockHeight = titleText.height(lineGap(titleText)) + gap + subtitleHeight;

    const QSizeF box(std::ceil(inset + textX + textWidth), std::ceil(2 * pad + blockHeight));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double height = box.height();
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.01 * s, CardColor::withAlpha(Qt::black, 0.52),
                                height);
    // The bar is measured from the bottom and the text from the top, so rounding the box up can
    // set them apart by less than a pixel.
    CardCanvas::fillRoundedRect(painter, QRectF(inset, pad, bar, blockHeight), bar / 2, accent, height);

    const auto left = [textX](const TypesetLine&) { return textX; };
    // first() relies on the early return above: fit yields at least one line for text that isn't
    // empty.
    const double lastTitle =
        drawLines(painter, titleText, height - pad - titleText.lines.first().ascent, height, left);
    if (hasSubtitle)
        drawLines(painter, subtitleText,
                  lastTitle - titleText.lines.last().descent - gap - subtitleText.lines.first().ascent, height, left);
    return image;
}

QImage sceneCaption(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                    const QSizeF& renderSize)
{
    // Upper-casing comes before the emphasis search because it can change the length ("ß" becomes
    // "SS"), and the range has to index the text that is typeset.
    const QString text = title.trimmed().toUpper();
    if (text.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    const QColor underline = trimColor(theme);
    const std::optional<TextRange> emphasis = emphasisRange(text);

    const double maxWidth = 0.84 * renderSize.width();
    const FittedText titleText = fitted(text, {theme, true, true, Qt::white, 0.03}, 0.06 * s, maxWidth, 10);
    const FittedText subtitleText =
        subtitleLines(subtitle, {theme, false, false, CardColor::withAlpha(Qt::white, 0.9), 0.03}, 0.028 * s, maxWidth, 10);
    const bool hasSubtitle = !subtitleText.lines.isEmpty();
    const double gap = hasSubtitle ? 0.01 * s : 0;
    const double subtitleHeight = subtitleText.height(lineGap(subtitleText));

    const double padX = 0.04 * s;
    const double padY = 0.03 * s;
    const double barHeight = 0.006 * s;
    const double barGap = 0.014 * s;
    const double textWidth = std::max({titleText.width(), subtitleText.width(), 0.0});

    // The height adds up the stack drawn below, from top to bottom: title, barGap, bar, gap,
    // subtitle. A change to one must be made in the other.
    const QSizeF box(std::ceil(2 * padX + textWidth),
                     std::ceil(2 * padY + barHeight + barGap + titleText.height(lineGap(titleText)) + gap + subtitleHeight));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double height = box.height();
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.014 * s, CardColor::withAlpha(Qt::black, 0.46),
                                height);

    const auto centred = [&box](const TypesetLine& line) { return (box.width() - line.width) / 2; };
    const double titleBaseline =
        drawLines(painter, titleText, height - padY - titleText.lines.first().ascent, height, centred);
    const TypesetLine& titleLine = titleText.lines.last();
    const double titleX = centred(titleLine);

    // The underline runs under the last line: the emphasised word's, when that line shows it whole.
    const qsizetype lineStart = titleText.offsets.last();
    // Leaves out the "…" of a shortened title, so a word cut by it doesn't count as whole. For
    // "SPRING SALE 50% OFF" broken before "50%", the line starts at 12 and the range 12 + 3
    // becomes 0 + 3 on it.
    const qsizetype shown = titleLine.text.size() - (titleText.elided ? 1 : 0);
    std::optional<TextRange> onLine;
    if (emphasis && emphasis->start >= lineStart && emphasis->start + emphasis->length <= lineStart + shown)
        onLine = TextRange{emphasis->start - lineStart, emphasis->length};
    // This is the bar's lower edge, as y runs upwards.
    const double barY = titleBaseline - titleLine.descent - barGap - barHeight;
    QRectF bar;
    if (onLine) {
        // In right-to-left text the end offset can lie left of the start, hence min and abs. A
        // narrow word such as "1" still gets a bar of at least 0.03 s.
        const double a = titleLine.offsetForIndex(int(onLine->start));
        const double b = titleLine.offsetForIndex(int(onLine->start + onLine->length));
        bar = QRectF(titleX + std::min(a, b), barY, std::max(std::abs(b - a), 0.03 * s), barHeight);
    } else {
        // With no emphasised word whole on the last line, a short bar is centred under the text
        // instead.
        const double width = std::max(0.18 * textWidth, 0.04 * s);
        bar = QRectF((box.width() - width) / 2, barY, width, barHeight);
    }
    CardCanvas::fillRoundedRect(painter, bar, barHeight / 2, underline, height);

    // Hangs from the bar's lower edge, not from the title, so the underline stays between the two.
    if (hasSubtitle)
        drawLines(painter, subtitleText, barY - gap - subtitleText.lines.first().ascent, height, centred);
    return image;
}

QImage spokenCaption(const QString& text, const BrandingTheme& theme, const QSizeF& renderSize)
{
    const QString phrase = text.trimmed();
    if (phrase.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    const FittedText lines =
        fitted(phrase, {theme, true, false, Qt::white, 0.015}, 0.038 * s, 0.86 * renderSize.width(), 8);

    const double padV = 0.014 * s;
    const QSizeF box(std::ceil(2 * 0.026 * s + lines.width()), std::ceil(2 * padV + lines.height(lineGap(lines))));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.01 * s, CardColor::withAlpha(Qt::black, 0.42),
                    box.height());
    // Counts up from the bottom padding, so the fraction gained by rounding the box up ends at the
    // top.
    drawLines(painter, lines, padV + lines.height(lineGap(lines)) - lines.lines.first().ascent, box.height(),
              [&box](const TypesetLine& line) { return (box.width() - line.width) / 2; });
    return image;
}

std::optional<TextRange> emphasisRange(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    // isNumber also accepts signs such as "½". indexOf finds this very word: an earlier match
    // would lie inside an earlier word, which would then hold the same number and have been
    // returned already.
    for (const QString& word : words)
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isNumber(); }))
            return TextRange{text.indexOf(word), word.size()};
    // Searching from the end finds the final word itself, even if the same letters occur earlier.
    const qsizetype last = text.lastIndexOf(words.back());
    if (last < 0)
        return std::nullopt;
    return TextRange{last, words.back().size()};
}

QColor trimColor(const BrandingTheme& theme)
{
    // A grey or unreadable accent falls through to the primary colour, and that in turn to gold.
    if (const std::optional<QColor> accent = vivid(theme.accentColorHex))
        return *accent;
    return vivid(theme.primaryColorHex).value_or(kGold);
}

}  // namespace OverlayRenderer
