/*
 * Stacks one agent's headshot, name, details and contacts into a centred column, in two passes.
 * layoutColumn turns the agent into fitted rows and adds up their height, so that a caller can
 * place the column before anything is drawn; ColumnLayout::draw then walks the same rows from the
 * top. Both passes must count the same gaps, so a distance changed in one has to change in the
 * other. Card coordinates have y up, so moving down the column subtracts from y.
 */
#include "Services/Composition/Cards/ColumnLayout.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/ContactIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace BrandedCards {

namespace {

struct RowText {
    QString text;
    double scale = 0;
    bool headline = false;
    QColor color;
    std::optional<ContactKind> icon;
    TypeRole role = TypeRole::supporting;
};

QList<RowText> rowTexts(const AgentBlock& agent, const QColor& textColor, bool compact, bool includeBrokerage)
{
    const QColor secondary = CardColor::withAlpha(textColor, 0.78);
    QList<RowText> rows;
    const auto add = [&rows](const QString& text, double scale, bool headline, const QColor& color,
                             std::optional<ContactKind> icon, TypeRole role) {
        // An empty text adds no row, so it costs neither height nor spacing.
        if (!text.isEmpty())
            rows.append(RowText {text, scale, headline, color, icon, role});
    };
    add(agent.name, compact ? 0.038 : 0.055, true, textColor, std::nullopt, TypeRole::display);
    add(agent.title, compact ? 0.022 : 0.026, false, secondary, std::nullopt, TypeRole::eyebrow);
    if (includeBrokerage)
        add(agent.brokerage, compact ? 0.024 : 0.03, false, secondary, std::nullopt, TypeRole::eyebrow);
    for (const CardContact& contact : agent.contactItems)
        add(contact.text, compact ? 0.02 : 0.026, false, secondary, contact.kind, TypeRole::supporting);
    return rows;
}

// The headshot fills its circle keeping its aspect ratio, ringed in the trim colour.
void drawHeadshot(const QImage& photo, const QRectF& circle, const QColor& trimColor, double base, double cardHeight,
                  QPainter& painter)
{
    // A 300 × 200 photo in a circle 100 across is drawn 150 × 100, so 25 is clipped off on either
    // side. The cast keeps the fraction; whole-number division would make the ratio 1.
    const double aspect = double(photo.width()) / photo.height();
    const QSizeF filled = aspect >= 1 ? QSizeF(circle.height() * aspect, circle.height())
                                      : QSizeF(circle.width(), circle.width() / aspect);
    const QRectF imageRect(circle.center().x() - filled.width() / 2, circle.center().y() - filled.height() / 2,
                           filled.width(), filled.height());
    painter.save();
    QPainterPath clip;
    clip.addEllipse(CardCanvas::toDevice(circle, cardHeight));
    painter.setClipPath(clip);
    CardCanvas::drawImage(painter, photo, imageRect, cardHeight);
    painter.restore();

    // A pen straddles its path, so the circle shrinks by half the pen's width to keep the ring's
    // outer edge on it: at a base of 1000, a pen of 6 and an inset of 3.
    const double inset = 0.003 * base;
    painter.save();
    painter.setPen(QPen(trimColor, 0.006 * base));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(CardCanvas::toDevice(circle.adjusted(inset, inset, -inset, -inset), cardHeight));
    painter.restore();
}

void drawRow(const ColumnRow& row, double centreX, double baseline, const QColor& iconColor, double cardHeight,
             QPainter& painter)
{
    const TypesetLine& line = row.line;
    if (!row.icon) {
        line.draw(painter, centreX - line.width / 2, baseline, cardHeight);
        return;
    }
    const double iconSide = 0.82 * line.height();
    const double gap = 0.45 * iconSide;
    const double left = centreX - (iconSide + gap + line.width) / 2;
    const QImage icon = ContactIcon::image(*row.icon, iconColor, iconSide);
    if (!icon.isNull())
        CardCanvas::drawImage(painter, icon, QRectF(left, baseline - 0.1 * line.height(), iconSide, iconSide),
                              cardHeight);
    line.draw(painter, left + iconSide + gap, baseline, cardHeight);
}

}  // namespace

ColumnLayout layoutColumn(const AgentBlock& agent, const BrandingTheme& theme, const QColor& textColor, double base,
                          double columnWidth, const QSizeF& size, CardStyle style, bool compact, bool includeBrokerage,
                          const std::optional<CardTypography>& typography)
{
    ColumnLayout column;
    column.photo = agent.photo;
    column.spacing = (compact ? 0.012 : 0.018) * size.height();
    column.photoGap = (compact ? 0.018 : 0.03) * size.height();
    if (!agent.photo.isNull())
        column.photoSide = (compact ? 0.14 : 0.22) * base;

    // The line-font rule reads the look from a spec.
    Spec look;
    look.theme = theme;
    look.cardStyle = style;
    look.typography = typography;

    double total = 0;
    for (const RowText& row : rowTexts(agent, textColor, compact, includeBrokerage)) {
        const LineFont lf = lineFont(row.scale, row.headline, row.role, base, look, textColor);
        // Capitals are usually wider, so the change has to come before the fitting.
        const QString text = typography && row.role == TypeRole::eyebrow ? row.text.toUpper() : row.text;
        // Width kept free for the icon and its gap, which drawRow makes about 1.19 line heights
        // wide together (0.82 × 1.45).
        const double allowance = row.icon ? 1.5 * TypesetLine::sizeOf(lf.font) : 0;
        const QList<TypesetLine> fitted = fittedLines(text, lf.font, row.color, columnWidth - allowance, lf.kernRatio);
        for (qsizetype i = 0; i < fitted.size(); ++i) {
            const OutroLayer layer
                = row.headline ? OutroLayer::name : (row.icon ? OutroLayer::contacts : OutroLayer::details);
            // The index is that of the row about to be appended, so this must run before the
            // append.
            if (row.headline && i == 0) {
                column.nameRowIndex = int(column.rows.size());
                column.nameDescent = fitted[i].descent;
            }
            column.rows.append(ColumnRow {fitted[i], i == 0 ? row.icon : std::nullopt, layer});
            total += fitted[i].height() + column.spacing;
        }
    }
    // The spacing after the last row is taken off: rows of 40 and 30 with a spacing of 10 sum to
    // 90 and give 80. Without rows the height stays 0 instead of turning negative.
    column.height = total > 0 ? total - column.spacing : total;
    if (!column.photo.isNull())
        column.height += column.photoGap + column.photoSide;
    if (column.nameRowIndex)
        column.height += 0.022 * base + column.nameDescent;
    return column;
}

void ColumnLayout::draw(double centreX, double top, const QColor& textColor, const QColor& trimColor,
                        const QSizeF& size, const LayerSet& layers, QPainter& painter) const
{
    const double cardHeight = size.height();
    const double base = std::min(size.width(), size.height());
    double y = top;
    if (!photo.isNull() && photoSide > 0) {
        if (includesLayer(layers, OutroLayer::chrome))
            drawHeadshot(photo, QRectF(centreX - photoSide / 2, y - photoSide, photoSide, photoSide), trimColor, base,
                         cardHeight, painter);
        // The step down is outside the layer test, so layers drawn in separate calls line up with
        // each other.
        y -= photoSide + photoGap;
    }
    const QColor iconColor = CardColor::withAlpha(textColor, 0.82);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ColumnRow& row = rows[i];
        // The whole line height comes off first, and y is then the row's baseline. Descenders hang
        // below it into the spacing, which is why the underline's step adds the name's descent.
        y -= row.line.height();
        if (includesLayer(layers, row.layer))
            drawRow(row, centreX, y, iconColor, cardHeight, painter);
        if (nameRowIndex == i) {
            if (includesLayer(layers, OutroLayer::name)) {
                // At a base of 1080 and a name 200 wide, the bar is 100 long, the smaller of 129.6
                // and half the name, and 6.48 thick.
                const QSizeF bar(std::min(0.12 * base, row.line.width / 2), 0.006 * base);
                const QRectF rect(QPointF(centreX - bar.width() / 2, y - nameDescent - 0.01 * base), bar);
                painter.fillRect(CardCanvas::toDevice(rect, cardHeight), trimColor);
            }
            y -= 0.022 * base + nameDescent;
        }
        y -= spacing;
    }
}

}  // namespace BrandedCards
