#include "Features/Shared/ZoneKeyView.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal padding = 8;
constexpr qreal itemGap = 5;
constexpr qreal rowGap = 5;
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
    const QStringList pieces = meaning.split(QChar(0x00B7), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    QString piece = pieces.first();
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

qreal ZoneKeyView::layout(qreal width, QList<Item>* placed) const
{
    const QFontMetricsF code(codeFont());
    const QFontMetricsF name(nameFont());
    const qreal chipHeight = code.height() + 2 * chipPadY;
    const qreal rowHeight = std::max(chipHeight, name.height());
    const qreal limit = std::max<qreal>(width - 2 * padding, 1);

    QList<Item> items;
    for (const auto& entry : ReferenceCard::zones())
        items.append({entry, true, zoneTint(), {}, 0});
    const qsizetype secondRow = items.size();
    for (const auto& entry : ReferenceCard::variantZones())
        items.append({entry, false, AppStyle::badgeGold(), {}, 0});
    const qsizetype subCodes = items.size();
    for (const auto& entry : ReferenceCard::subCodes())
        items.append({entry, false, zoneTint(), {}, 0});

    qreal x = 0;
    qreal y = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        item.chipWidth = code.horizontalAdvance(item.entry.code) + 2 * chipPadX;
        const qreal w = item.chipWidth + nameGap + name.horizontalAdvance(shortName(item.entry.meaning));
        if (i == secondRow) {
            x = 0;
            y += rowHeight + rowGap;
        } else if (i == subCodes) {
            x += tableGap - itemGap;
        }
        if (x > 0 && x + w > limit) {
            x = 0;
            y += rowHeight + rowGap;
        }
        item.rect = QRectF(padding + x, padding + y, w, rowHeight);
        x += w + itemGap;
    }
    if (placed)
        *placed = items;
    return y + rowHeight + 2 * padding;
}

int ZoneKeyView::heightForWidth(int width) const
{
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
        const qreal room = std::max<qreal>(0, std::min(label.width(), width() - padding - label.left()));
        painter.setFont(name);
        painter.setPen(TextTone::of(this, TextTone::secondary));
        painter.drawText(QRectF(label.topLeft(), QSizeF(room, label.height())), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(shortName(item.entry.meaning), Qt::ElideRight, room));
    }
}
