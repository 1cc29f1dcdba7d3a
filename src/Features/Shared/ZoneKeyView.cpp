/*
 * Draws a wrapping key of code chips and names from the reference card's three code tables. No
 * placement is stored: one layout pass answers the height for a width, the place of a single code
 * and the rectangles that the painter fills. Size queries and drawing agree because both go
 * through that pass with the same two fonts. The chips are painted rather than child widgets, so
 * the constructor also spells the key out as text for assistive tools.
 */
#include "Features/Shared/ZoneKeyView.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// Distances in pixels. chipPadY and nameGap are applied both when items are measured in layout()
// and when they are drawn in paintEvent(), so the two must keep using the same values.
constexpr qreal padding = 8;
constexpr qreal itemGap = 5;
constexpr qreal rowGap = itemGap;
constexpr qreal tableGap = 14;
constexpr qreal nameGap = 4;
constexpr qreal chipPadX = 5;
constexpr qreal chipPadY = 2;

QFont codeFont()
{
    return Fonts::system(10, QFont::Bold, Fonts::Design::monospaced);
}

QFont nameFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

}  // namespace

ZoneKeyView::ZoneKeyView(QWidget* parent) : QWidget(parent)
{
    // The rows wrap, so the height depends on the width; the policy says so in step with
    // hasHeightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Zone key"));
    QStringList codes;
    for (const auto* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones(), &ReferenceCard::subCodes()}) {
        for (const ReferenceCard::CodeEntry& entry : *table)
            codes.append(entry.code + QStringLiteral(" ") + shortName(entry.meaning));
    }
    setAccessibleDescription(codes.join(QStringLiteral(", ")));
}

QString ZoneKeyView::shortName(const QString& meaning)
{
    // Empty pieces are dropped, so a meaning that begins with the dot still yields the text after
    // it, and one made of dots alone yields an empty name. "A · B" splits into "A " and " B", and
    // the trimming below leaves "A".
    const QStringList pieces = meaning.split(QChar(0x00B7), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    QString piece = pieces.first();
    // Line breaks do not count as blank, so unlike QString::trimmed() the loops stop at one and
    // keep it.
    auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    while (!piece.isEmpty() && blank(piece.front()))
        piece.remove(0, 1);
    while (!piece.isEmpty() && blank(piece.back()))
        piece.chop(1);
    return piece;
}

QColor ZoneKeyView::zoneTint()
{
    return QColor::fromRgbF(0.35f, 0.66f, 0.60f);
}

// Measures and places in one pass; a null `placed` asks for the height alone. At width 700 the
// limit is 684, each half is (684 - 14) / 2 = 335, and the sub-codes start at x = 8 + 335 + 14 =
// 357.
qreal ZoneKeyView::layout(qreal width, QList<Item>* placed) const
{
    const QFontMetricsF code(codeFont());
    const QFontMetricsF name(nameFont());
    const qreal chipHeight = code.height() + 2 * chipPadY;
    const qreal rowHeight = std::max(chipHeight, name.height());
    // Never below 1: in a widget narrower than its padding each item simply takes a row of its
    // own.
    const qreal limit = std::max<qreal>(width - 2 * padding, 1);

    QList<Item> items;
    // Items of one table wrap inside [left, left + width) from `top`; answers the height taken.
    const auto flow = [&](const QList<ReferenceCard::CodeEntry>& table, bool filled, const QColor& tint, qreal left,
                          qreal limitWidth, qreal top) {
        qreal x = 0;
        qreal y = 0;
        for (const ReferenceCard::CodeEntry& entry : table) {
            Item item{entry, filled, tint, {}, code.horizontalAdvance(entry.code) + 2 * chipPadX, 0};
            const qreal w = item.chipWidth + nameGap + name.horizontalAdvance(shortName(entry.meaning));
            // Without the x > 0 test, an item wider than the whole row would leave a blank row
            // above it. Such an item keeps its full rect, past the limit, and paintEvent()
            // shortens its name.
            if (x > 0 && x + w > limitWidth) {
                x = 0;
                y += rowHeight + rowGap;
            }
            item.rect = QRectF(padding + left + x, padding + top + y, w, rowHeight);
            item.columnRight = padding + left + limitWidth;
            items.append(item);
            x += w + itemGap;
        }
        // y is the top of the last row, so that row's height is still to be added.
        return table.isEmpty() ? 0 : y + rowHeight;
    };
    const qreal zonesHeight = flow(ReferenceCard::zones(), true, zoneTint(), 0, limit, 0);
    // The variant zones and the sub-codes share the second row, each wrapping in its own half.
    const qreal half = std::max<qreal>((limit - tableGap) / 2, 1);
    const qreal second = zonesHeight + rowGap;
    const qreal variants = flow(ReferenceCard::variantZones(), false, AppStyle::badgeGold(), 0, half, second);
    const qreal subCodes = flow(ReferenceCard::subCodes(), false, zoneTint(), half + tableGap, half, second);
    if (placed)
        *placed = items;
    return second + std::max(variants, subCodes) + 2 * padding;
}

QRectF ZoneKeyView::itemRect(const QString& code, int width) const
{
    QList<Item> items;
    layout(width, &items);
    // A code found in more than one table gives its first place, in the order zones, variant
    // zones, sub-codes.
    for (const Item& item : items) {
        if (item.entry.code == code)
            return item.rect;
    }
    return {};
}

int ZoneKeyView::heightForWidth(int width) const
{
    // Rounded up, since rounding down could cut off a fraction of the last row.
    return int(std::ceil(layout(width, nullptr)));
}

QSize ZoneKeyView::sizeHint() const
{
    return {700, heightForWidth(700)};
}

QSize ZoneKeyView::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

void ZoneKeyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25f));
    painter.drawRoundedRect(panel, 8, 8);

    QList<Item> items;
    layout(width(), &items);
    const QFont code = codeFont();
    const QFont name = nameFont();
    const QFontMetricsF nameMetrics(name);
    for (const Item& item : items) {
        const QFontMetricsF codeMetrics(code);
        const qreal chipHeight = codeMetrics.height() + 2 * chipPadY;
        // The row is as tall as the taller of chip and name, so the chip is centred in it.
        const QRectF chip(item.rect.left(), item.rect.center().y() - chipHeight / 2, item.chipWidth, chipHeight);
        QColor border = item.tint;
        border.setAlphaF(item.filled ? 0 : 0.8f);
        painter.setPen(QPen(border, 1));
        painter.setBrush(item.filled ? QBrush(item.tint) : Qt::NoBrush);
        painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setFont(code);
        painter.setPen(item.filled ? QColor::fromRgbF(0, 0, 0, 0.85f) : item.tint);
        painter.drawText(chip, Qt::AlignCenter, item.entry.code);

        const QRectF label(chip.right() + nameGap, item.rect.top(), item.rect.right() - chip.right() - nameGap, item.rect.height());
        // At width 200 the zone rows end at 8 + 184 = 192: a label starting at 60 gets at most 132
        // pixels, however long its name. The lower bound of 0 covers a chip that alone reaches
        // past the column.
        const qreal room = std::max<qreal>(0, std::min(label.width(), item.columnRight - label.left()));
        painter.setFont(name);
        painter.setPen(TextTone::of(this, TextTone::secondary));
        painter.drawText(QRectF(label.topLeft(), QSizeF(room, label.height())), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(shortName(item.entry.meaning), Qt::ElideRight, room));
    }
}
