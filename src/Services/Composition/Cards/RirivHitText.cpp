#include "Services/Composition/Cards/RirivHitText.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardShadow.h"
#include "Services/Composition/Cards/FittedText.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace RirivHitText {

namespace {

// Sizes are never fitted below this, however long the text.
constexpr double kSmallestSize = 10;

// The look's fonts, best first, and the system weight when none is installed.
struct FontList {
    QStringList names;
    QFont::Weight fallbackWeight = QFont::Normal;
};

const FontList kSlamFonts{{QStringLiteral("HelveticaNeue-CondensedBlack"), QStringLiteral("AvenirNextCondensed-Heavy")},
                          QFont::Black};
const FontList kBlockFonts{{QStringLiteral("AvenirNext-Heavy"), QStringLiteral("HelveticaNeue-Bold")},
                           QFont::ExtraBold};
const FontList kEditorialFonts{{QStringLiteral("Didot"), QStringLiteral("TimesNewRomanPSMT")}, QFont::Normal};

// The margins around a slam and an editorial text: kinetic captions overlap words by them.
constexpr double kSlamMargin = 0.035;
constexpr double kEditorialMargin = 0.03;

const QColor kNearBlack = QColor::fromRgbF(0.08f, 0.08f, 0.08f);

QFont font(const FontList& list, double size)
{
    for (const QString& name : list.names)
        if (const std::optional<QFont> named = Fonts::named(name, size))
            return *named;
    return Fonts::system(size, list.fallbackWeight);
}

// A frame whose shorter side can scale a text; anything else draws nothing.
bool drawable(const QSizeF& renderSize)
{
    return std::isfinite(renderSize.width()) && std::isfinite(renderSize.height()) && renderSize.width() > 0 &&
           renderSize.height() > 0;
}

double shorterSide(const QSizeF& renderSize)
{
    return std::min(renderSize.width(), renderSize.height());
}

// One size for a text: shrunk in 6 % steps while wider than maxWidth, stopping at 10 points.
double fittedSize(const QString& text, const FontList& list, double nominal, double maxWidth, double kernRatio)
{
    if (nominal <= kSmallestSize)
        return kSmallestSize;
    double size = nominal;
    while (TypesetLine::make(text, font(list, size), Qt::white, kernRatio * size).width > maxWidth) {
        size *= 0.94;
        if (size <= kSmallestSize)
            break;
    }
    return std::max(size, kSmallestSize);
}

// An editorial text fitted as a title is: shrunk in 6 % steps down to 10 points, then wrapped
// onto two lines, then cut short with "…", so it never runs past the frame.
QList<TypesetLine> editorialLines(const QString& text, const QColor& color, double nominal, double maxWidth,
                                  double kernRatio, bool title)
{
    const FittedText::Face face = [&](const QString& piece, double size) {
        return TypesetLine::make(piece, font(kEditorialFonts, size), color, kernRatio * size);
    };
    // A title below the smallest size is set at it; a subtitle already that small stays as it is.
    const double start = title ? std::max(nominal, kSmallestSize) : nominal;
    const double floor = std::min(start, kSmallestSize);
    return FittedText::fit(text, face,
                           {.start = start, .floor = floor, .step = 0.94, .clampToFloor = true, .maxWidth = maxWidth,
                            .maxLines = 2})
        .lines;
}

// A title on one line, or, when one line would shrink below `splitBelow` of the nominal size and
// there is a space to break at, on two balanced lines sharing the smaller of their fitted sizes.
struct FittedTitle {
    QStringList lines;
    double size = 0;
};

FittedTitle fitTitle(const QString& title, const FontList& list, double nominal, double maxWidth, double kernRatio,
                     double splitBelow)
{
    const double oneLine = fittedSize(title, list, nominal, maxWidth, kernRatio);
    if (oneLine >= splitBelow * nominal || !title.contains(QLatin1Char(' ')))
        return {{title}, oneLine};
    FittedTitle fitted{balancedLines(title), nominal};
    for (const QString& line : fitted.lines)
        fitted.size = std::min(fitted.size, fittedSize(line, list, nominal, maxWidth, kernRatio));
    return fitted;
}

// A transparent canvas of the size rounded up to whole pixels, painted by `paint` with the
// canvas's width and height; null when it cannot be made.
QImage painted(double width, double height, const std::function<void(QPainter&, double, double)>& paint)
{
    if (!(width >= 1 && height >= 1))
        return {};
    QImage image = CardCanvas::make(QSizeF(std::ceil(width), std::ceil(height)));
    if (image.isNull())
        return {};
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    paint(painter, image.width(), image.height());
    painter.end();
    return image;
}

// The widest line's width and the height of the lines stacked with a gap between them.
QSizeF stackSize(const QList<const TypesetLine*>& lines, double gap)
{
    QSizeF size(0, gap * double(lines.size() - 1));
    for (const TypesetLine* line : lines)
        size = QSizeF(std::max(size.width(), line->width), size.height() + line->height());
    return size;
}

// Lines centred on their ink, stacked from the top with a gap.
void drawStacked(QPainter& painter, const QList<TypesetLine>& lines, double width, double height, double margin,
                 double gap)
{
    double baseline = height - margin;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TypesetLine& line = lines[i];
        baseline -= (i == 0 ? 0 : lines[i - 1].descent + gap) + line.ascent;
        line.draw(painter, (width - line.width) / 2 - line.opticalLeft, baseline, height);
    }
}

QString trimmedUpper(const QString& text)
{
    return text.trimmed().toUpper();
}

bool hasNumber(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
}

// One slam line: filled white with its trimmed part in the trim colour, outlined in black over
// the fill.
struct SlamLine {
    TypesetLine line;
    std::optional<OverlayRenderer::TextRange> trimmed;
    double strokeRatio = 0;  // of the font size

    // Draws with the text position at (x, y), y up from the painter's origin.
    void draw(QPainter& painter, double x, double y, const QColor& trim) const
    {
        const QPainterPath outline = line.outline(x, y, 0);
        painter.fillPath(outline, Qt::white);
        if (trimmed) {
            const double from = x + line.offsetForIndex(int(trimmed->start));
            const double to = x + line.offsetForIndex(int(trimmed->start + trimmed->length));
            const QRectF bounds = outline.boundingRect();
            painter.save();
            painter.setClipRect(QRectF(from, bounds.top() - 1, to - from, bounds.height() + 2), Qt::IntersectClip);
            painter.fillPath(outline, trim);
            painter.restore();
        }
        QPen pen(Qt::black, strokeRatio * line.pointSize());
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(outline, pen);
    }
};

// What of a slam line takes the trim colour: all of it when emphasised, else its emphasised
// word, else all of a single word with a figure in it (a price, a count).
std::optional<OverlayRenderer::TextRange> slamTrim(const QString& line, bool emphasized)
{
    const OverlayRenderer::TextRange whole{0, line.size()};
    if (emphasized)
        return whole;
    if (const auto word = OverlayRenderer::emphasisRange(line))
        return word;
    if (hasNumber(line))
        return whole;
    return std::nullopt;
}

}  // namespace

QImage editorial(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                 const QSizeF& renderSize, bool emphasized)
{
    if (title.isEmpty() || !drawable(renderSize))
        return {};
    const double s = shorterSide(renderSize);
    constexpr double kern = 0.16;
    const double maxWidth = 0.84 * renderSize.width();
    const QColor titleColor = emphasized ? OverlayRenderer::trimColor(theme) : QColor(Qt::white);
    QList<TypesetLine> lines = editorialLines(title, titleColor, 0.05 * s, maxWidth, kern, true);
    if (subtitle && !subtitle->isEmpty())
        lines.append(editorialLines(*subtitle, CardColor::withAlpha(Qt::white, 0.88), 0.026 * s, maxWidth, kern, false));

    const double margin = kEditorialMargin * s;
    const double gap = 0.016 * s;
    QList<const TypesetLine*> stacked;
    for (const TypesetLine& line : lines)
        stacked.append(&line);
    const QSizeF text = stackSize(stacked, gap);
    return painted(text.width() + 2 * margin, text.height() + 2 * margin, [&](QPainter& painter, double width, double height) {
        const auto text = [&](QPainter& p) { drawStacked(p, lines, width, height, margin, gap); };
        // A wide soft shadow lifts the thin serifs off any picture; a tight one keeps their edges crisp.
        const QRectF whole(0, 0, width, height);
        CardShadow{CardColor::withAlpha(Qt::black, 0.95), QPointF(0, 0), 0.014 * s}.draw(painter, height, whole, text);
        CardShadow{CardColor::withAlpha(Qt::black, 0.45), QPointF(0, -0.0015 * s), 0.003 * s}.draw(painter, height,
                                                                                                whole, text);
    });
}

QImage slam(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
            const QSizeF& renderSize, double tiltDegrees, bool emphasized)
{
    if (title.isEmpty() || !drawable(renderSize) || !std::isfinite(tiltDegrees))
        return {};
    const double s = shorterSide(renderSize);
    constexpr double kern = 0.005;
    const FittedTitle fitted = fitTitle(title, kSlamFonts, 0.088 * s, 0.86 * renderSize.width(), kern, 0.62);
    QList<SlamLine> lines;
    for (const QString& text : fitted.lines)
        lines.append({TypesetLine::make(text, font(kSlamFonts, fitted.size), Qt::white, kern * fitted.size),
                      slamTrim(text, emphasized), 0.06});
    if (subtitle && !subtitle->isEmpty()) {
        const double size = 0.034 * s;
        lines.append(
            {TypesetLine::make(*subtitle, font(kSlamFonts, size), Qt::white, 0.04 * size), std::nullopt, 0.04});
    }

    const double margin = kSlamMargin * s;
    const double gap = 0.01 * s;
    QList<const TypesetLine*> stacked;
    for (const SlamLine& line : lines)
        stacked.append(&line.line);
    const QSizeF block = stackSize(stacked, gap);
    const double w = block.width();
    const double h = block.height();
    const double lean = std::abs(tiltDegrees) * std::numbers::pi / 180;
    const QColor trim = OverlayRenderer::trimColor(theme);
    return painted(2 * margin + w * std::cos(lean) + h * std::sin(lean),
                   2 * margin + w * std::sin(lean) + h * std::cos(lean),
                   [&](QPainter& painter, double width, double height) {
                       // Drawn about the canvas centre, y up (a card of height 0), turned
                       // counter-clockwise by the tilt.
                       painter.translate(width / 2, height / 2);
                       painter.rotate(-tiltDegrees);
                       const auto text = [&](QPainter& p) {
                           double baseline = h / 2;
                           for (qsizetype i = 0; i < lines.size(); ++i) {
                               const TypesetLine& line = lines[i].line;
                               baseline -= (i == 0 ? 0 : lines[i - 1].line.descent + gap) + line.ascent;
                               lines[i].draw(p, -line.width / 2 - line.opticalLeft, baseline, trim);
                           }
                       };
                       const QRectF reach(-width, -height, 2 * width, 2 * height);
                       CardShadow{CardColor::withAlpha(Qt::black, 0.9), QPointF(0, -0.006 * s), 0.004 * s}.draw(
                           painter, 0, reach, text);
                   });
}

QImage block(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
             const QSizeF& renderSize, bool emphasized)
{
    if (title.isEmpty() || !drawable(renderSize))
        return {};
    const double s = shorterSide(renderSize);
    const QColor trim = OverlayRenderer::trimColor(theme);
    const QColor ink = trim.toRgb().valueF() > 0.72 ? kNearBlack : QColor(Qt::white);
    const QColor boxColor = emphasized ? kNearBlack : trim;
    const QColor textColor = emphasized ? trim : ink;

    constexpr double kern = 0.01;
    const FittedTitle fitted = fitTitle(title, kBlockFonts, 0.058 * s, 0.78 * renderSize.width(), kern, 0.66);
    QList<TypesetLine> lines;
    for (const QString& text : fitted.lines)
        lines.append(TypesetLine::make(text, font(kBlockFonts, fitted.size), textColor, kern * fitted.size));
    if (subtitle && !subtitle->isEmpty()) {
        const double size = 0.03 * s;
        lines.append(TypesetLine::make(*subtitle, font(kBlockFonts, size), textColor, 0.02 * size));
    }

    const double padX = 0.026 * s;
    const double padY = 0.013 * s;
    const double gap = 0.007 * s;
    const double edge = 0.01 * s;
    QList<QSizeF> boxes;
    double widest = 0;
    double stacked = gap * double(lines.size() - 1);
    for (const TypesetLine& line : lines) {
        boxes.append(QSizeF(line.width + 2 * padX, line.height() + 2 * padY));
        widest = std::max(widest, boxes.back().width());
        stacked += boxes.back().height();
    }
    return painted(widest + 2 * edge, stacked + 2 * edge, [&](QPainter& painter, double width, double height) {
        const CardShadow shadow{CardColor::withAlpha(Qt::black, 0.35), QPointF(0, -0.003 * s), 0.003 * s};
        double top = height - edge;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double bottom = top - boxes[i].height();
            // A card rectangle: its y is its bottom.
            const QRectF box(QPointF((width - boxes[i].width()) / 2, bottom), boxes[i]);
            shadow.draw(painter, height, box, [&](QPainter& p) {
                CardCanvas::fillRoundedRect(p, box, 0.012 * s, boxColor, height);
            });
            const TypesetLine& line = lines[i];
            line.draw(painter, box.left() + padX - line.opticalLeft, bottom + padY + line.descent, height);
            top = bottom - gap;
        }
    });
}

QImage render(const QString& title, const std::optional<QString>& subtitle, RirivHitTreatment treatment,
              const BrandingTheme& theme, const QSizeF& renderSize, qint64 seed, double tiltDegrees,
              bool emphasized)
{
    const QString text = trimmedUpper(title);
    if (text.isEmpty())
        return {};
    const std::optional<QString> small = subtitle ? std::optional(trimmedUpper(*subtitle)) : std::nullopt;
    switch (treatment) {
    case RirivHitTreatment::slam: {
        const double tilt = tiltDegrees == 0 ? 0 : (seed % 2 != 0 ? -tiltDegrees : tiltDegrees);
        return slam(text, small, theme, renderSize, tilt, emphasized);
    }
    case RirivHitTreatment::block: return block(text, small, theme, renderSize, emphasized);
    case RirivHitTreatment::editorial: break;
    }
    return editorial(text, small, theme, renderSize, emphasized);
}

std::optional<KineticCaption> kinetic(const QString& title, RirivHitTreatment treatment, const BrandingTheme& theme,
                                      const QSizeF& renderSize, double beatInterval, qint64 seed)
{
    const QStringList words = trimmedUpper(title).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || !drawable(renderSize))
        return std::nullopt;
    KineticCaption caption;
    for (const QString& word : words) {
        const bool emphasis = isTwistWord(word);
        const QImage image = render(word, std::nullopt, treatment, theme, renderSize, seed, 0, emphasis);
        if (!image.isNull())
            caption.words.append({image, QRectF(QPointF(0, 0), image.size()), 0, emphasis});
    }
    if (caption.words.size() < 2)
        return std::nullopt;

    const double s = shorterSide(renderSize);
    double across = 0.008 * s;
    double down = 0.008 * s;
    if (treatment != RirivHitTreatment::block) {
        // Slam and editorial words carry wide transparent margins of their own: overlap them.
        const double margin = (treatment == RirivHitTreatment::slam ? kSlamMargin : kEditorialMargin) * s;
        across = 0.016 * s - 2 * margin;
        down = -0.8 * margin;
    }

    // Rows of word indices, wrapped before a word that would take a row past the allowed width.
    struct Row {
        QList<qsizetype> words;
        double width = 0;
        double height = 0;
    };
    const double maxRow = 0.86 * renderSize.width();
    QList<Row> rows;
    for (qsizetype i = 0; i < caption.words.size(); ++i) {
        const QSizeF size = caption.words[i].rect.size();
        if (rows.isEmpty() || (!rows.back().words.isEmpty() && rows.back().width + across + size.width() > maxRow))
            rows.append(Row{});
        Row& row = rows.back();
        row.width += (row.words.isEmpty() ? 0 : across) + size.width();
        row.height = std::max(row.height, size.height());
        row.words.append(i);
    }
    double widest = 0;
    double tall = down * double(rows.size() - 1);
    for (const Row& row : rows) {
        widest = std::max(widest, row.width);
        tall += row.height;
    }
    caption.size = QSizeF(std::max(widest, 1.0), std::max(tall, 1.0));

    double y = 0;
    for (const Row& row : rows) {
        double x = (caption.size.width() - row.width) / 2;
        for (qsizetype i : row.words) {
            QRectF& rect = caption.words[i].rect;
            rect.moveTopLeft(QPointF(x, y + (row.height - rect.height()) / 2));
            x += rect.width() + across;
        }
        y += row.height + down;
    }

    // A beat's worth of words arrives within about 0.6 of it, never in a blur nor a crawl.
    const double beat = std::isfinite(beatInterval) ? beatInterval : 0;
    const double step = std::clamp(beat * 0.6 / double(caption.words.size()), 0.07, 0.16);
    for (qsizetype k = 0; k < caption.words.size(); ++k)
        caption.words[k].delay = double(k) * step;

    caption.composed = painted(caption.size.width(), caption.size.height(), [&](QPainter& painter, double, double) {
        for (const KineticCaption::Word& word : caption.words)
            painter.drawImage(word.rect.topLeft(), word.image);
    });
    if (caption.composed.isNull())
        return std::nullopt;
    return caption;
}

bool isTwistWord(const QString& word)
{
    static const QSet<QString> twists{
        QStringLiteral("POOL"),  QStringLiteral("VIEW"),  QStringLiteral("VIEWS"),     QStringLiteral("ACRE"),
        QStringLiteral("ACRES"), QStringLiteral("BED"),   QStringLiteral("BEDS"),      QStringLiteral("BATH"),
        QStringLiteral("BATHS"), QStringLiteral("SQFT"),  QStringLiteral("BARN"),      QStringLiteral("SHOP"),
        QStringLiteral("POND"),  QStringLiteral("CREEK"), QStringLiteral("GATED"),     QStringLiteral("NEW"),
        QStringLiteral("REMODELED"), QStringLiteral("UPDATED"), QStringLiteral("PRIMARY"),
    };
    if (word.contains(QLatin1Char('$')) || hasNumber(word))
        return true;
    QString letters;
    for (QChar c : word.toUpper())
        if (c.isLetter())
            letters.append(c);
    return twists.contains(letters);
}

QStringList balancedLines(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return {text};
    QStringList best;
    qsizetype bestDifference = -1;
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString first = words.first(k).join(QLatin1Char(' '));
        const QString rest = words.sliced(k).join(QLatin1Char(' '));
        const qsizetype difference = std::abs(first.size() - rest.size());
        if (bestDifference < 0 || difference < bestDifference) {
            best = {first, rest};
            bestDifference = difference;
        }
    }
    return best;
}

}  // namespace RirivHitText
