#include "Services/Composition/Cards/OverlayRenderer.h"

#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace OverlayRenderer {

namespace {

const QColor kGold = QColor::fromRgbF(0.79f, 0.64f, 0.15f);

// What a caption's text is set in; the size alone changes while a line is fitted.
struct CaptionFace {
    const BrandingTheme& theme;
    bool headline = false;
    bool heavy = false;
    QColor color;
    double kernRatio = 0;  // letter spacing as a fraction of the size

    TypesetLine line(const QString& text, double size) const
    {
        const QFont font = BrandedCards::themeFont(theme.fontName, size, headline, heavy);
        return TypesetLine::make(text, font, color, kernRatio * size);
    }
};

// Shrinks in 8 % steps until the line fits or its size is no longer above the floor; a line that
// still does not fit is drawn wider, and its box grows with it.
TypesetLine fitted(const QString& text, const CaptionFace& face, double size, double maxWidth, double floor)
{
    TypesetLine line = face.line(text, size);
    while (line.width > maxWidth && size > floor) {
        size *= 0.92;
        line = face.line(text, size);
    }
    return line;
}

// A blank subtitle is no subtitle: no line and no gap.
std::optional<TypesetLine> subtitleLine(const std::optional<QString>& subtitle, const CaptionFace& face, double size)
{
    const QString text = subtitle.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return face.line(text, size);
}

// The usable colour of a hex text: saturated enough to read as a colour, made vivid.
std::optional<QColor> vivid(const QString& hex)
{
    const std::optional<QColor> parsed = CardColor::fromHex(hex);
    if (!parsed)
        return std::nullopt;
    const QColor hsv = parsed->toHsv();
    const double saturation = hsv.hsvSaturationF();
    if (saturation < 0.18)
        return std::nullopt;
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
    const QColor accent = CardColor::fromHex(theme.accentColorHex).value_or(kGold);

    const TypesetLine titleLine =
        fitted(text, {theme, true, true, Qt::white, 0.02}, 0.034 * s, 0.72 * renderSize.width(), 8);
    const std::optional<TypesetLine> subtitleText =
        subtitleLine(subtitle, {theme, false, false, CardColor::withAlpha(Qt::white, 0.88), 0.02}, 0.024 * s);
    const double gap = subtitleText ? 0.006 * s : 0;
    const double subtitleHeight = subtitleText ? subtitleText->height() : 0;

    const double pad = 0.02 * s;
    const double inset = 0.024 * s;
    const double bar = 0.009 * s;
    const double textX = pad + inset + bar;
    const double textWidth = std::max({titleLine.width, subtitleText ? subtitleText->width : 0.0, 0.0});
    const double blockHeight = titleLine.height() + gap + subtitleHeight;

    const QSizeF box(std::ceil(inset + textX + textWidth), std::ceil(2 * pad + blockHeight));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double height = box.height();
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.01 * s, CardColor::withAlpha(Qt::black, 0.52),
                                height);
    CardCanvas::fillRoundedRect(painter, QRectF(inset, pad, bar, blockHeight), bar / 2, accent, height);

    const double titleBaseline = height - pad - titleLine.ascent;
    titleLine.draw(painter, textX, titleBaseline, height);
    if (subtitleText)
        subtitleText->draw(painter, textX, titleBaseline - titleLine.descent - gap - subtitleText->ascent, height);
    return image;
}

QImage sceneCaption(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                    const QSizeF& renderSize)
{
    const QString text = title.trimmed().toUpper();
    if (text.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    const QColor underline = trimColor(theme);
    const std::optional<TextRange> emphasis = emphasisRange(text);

    const TypesetLine titleLine =
        fitted(text, {theme, true, true, Qt::white, 0.03}, 0.06 * s, 0.84 * renderSize.width(), 10);
    const std::optional<TypesetLine> subtitleText =
        subtitleLine(subtitle, {theme, false, false, CardColor::withAlpha(Qt::white, 0.9), 0.03}, 0.028 * s);
    const double gap = subtitleText ? 0.01 * s : 0;
    const double subtitleHeight = subtitleText ? subtitleText->height() : 0;

    const double padX = 0.04 * s;
    const double padY = 0.03 * s;
    const double barHeight = 0.006 * s;
    const double barGap = 0.014 * s;
    const double textWidth = std::max({titleLine.width, subtitleText ? subtitleText->width : 0.0, 0.0});

    const QSizeF box(std::ceil(2 * padX + textWidth),
                     std::ceil(2 * padY + barHeight + barGap + titleLine.height() + gap + subtitleHeight));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double height = box.height();
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.014 * s, CardColor::withAlpha(Qt::black, 0.46),
                                height);

    const double titleX = (box.width() - titleLine.width) / 2;
    const double titleBaseline = height - padY - titleLine.ascent;
    titleLine.draw(painter, titleX, titleBaseline, height);

    const double barY = titleBaseline - titleLine.descent - barGap - barHeight;
    QRectF bar;
    if (emphasis) {
        const double a = titleLine.offsetForIndex(int(emphasis->start));
        const double b = titleLine.offsetForIndex(int(emphasis->start + emphasis->length));
        bar = QRectF(titleX + std::min(a, b), barY, std::max(std::abs(b - a), 0.03 * s), barHeight);
    } else {
        const double width = std::max(0.18 * textWidth, 0.04 * s);
        bar = QRectF((box.width() - width) / 2, barY, width, barHeight);
    }
    CardCanvas::fillRoundedRect(painter, bar, barHeight / 2, underline, height);

    if (subtitleText)
        subtitleText->draw(painter, (box.width() - subtitleText->width) / 2, barY - gap - subtitleText->ascent,
                           height);
    return image;
}

QImage spokenCaption(const QString& text, const BrandingTheme& theme, const QSizeF& renderSize)
{
    const QString phrase = text.trimmed();
    if (phrase.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    const TypesetLine line =
        fitted(phrase, {theme, true, false, Qt::white, 0.015}, 0.038 * s, 0.86 * renderSize.width(), 8);

    const double padV = 0.014 * s;
    const QSizeF box(std::ceil(2 * 0.026 * s + line.width), std::ceil(2 * padV + line.height()));
    QImage image = CardCanvas::make(box);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    CardCanvas::fillRoundedRect(painter, QRectF(QPointF(0, 0), box), 0.01 * s, CardColor::withAlpha(Qt::black, 0.42),
                    box.height());
    line.draw(painter, (box.width() - line.width) / 2, padV + line.descent, box.height());
    return image;
}

std::optional<TextRange> emphasisRange(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    for (const QString& word : words)
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isNumber(); }))
            return TextRange{text.indexOf(word), word.size()};
    const qsizetype last = text.lastIndexOf(words.back());
    if (last < 0)
        return std::nullopt;
    return TextRange{last, words.back().size()};
}

QColor trimColor(const BrandingTheme& theme)
{
    if (const std::optional<QColor> accent = vivid(theme.accentColorHex))
        return *accent;
    return vivid(theme.primaryColorHex).value_or(kGold);
}

}  // namespace OverlayRenderer
