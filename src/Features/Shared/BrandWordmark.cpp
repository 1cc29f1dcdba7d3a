/*
 * Paints a mark, the two-part product name beside it and, when there is one, a greeting on a line
 * below. Accent and greeting are asked of AppStyle on each call and not stored, so a repaint picks
 * up a new holiday. The size hint and the paint code add up the same fonts, gaps and mark size,
 * and must change together.
 */
#include "Features/Shared/BrandWordmark.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/HousePlayMark.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// The name divides where the accent begins.
const QString leadingName = QStringLiteral("Quin");
const QString trailingName = QStringLiteral("tara");

QFont nameFont(QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(21);
    font.setWeight(weight);
    return font;
}

QFont greetingFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

BrandWordmark::BrandWordmark(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the widget a name before its first paint; later paints renew it.
    refreshAccessibleName();
}

QColor BrandWordmark::accent()
{
    return AppStyle::accent();
}

std::optional<QString> BrandWordmark::greeting()
{
    return AppStyle::holidayGreeting();
}

QSize BrandWordmark::sizeHint() const
{
    const QFontMetricsF leading(nameFont(QFont::DemiBold));
    const QFontMetricsF trailing(nameFont(QFont::Bold));
    const qreal nameWidth = leading.horizontalAdvance(leadingName) + trailing.horizontalAdvance(trailingName);
    qreal width = markSize + markGap + nameWidth;
    qreal height = std::max<qreal>(markSize, std::max(leading.height(), trailing.height()));
    if (const auto text = greeting()) {
        const QFontMetricsF small(greetingFont());
        // The greeting may be wider than the name line, so the width takes the larger of the two
        // while the height adds up.
        width = std::max(width, small.horizontalAdvance(*text));
        height += lineGap + small.height();
    }
    // toSize rounds to the nearest pixel, so a width of 114.4 would become 114 and fall short; the
    // extra pixel makes it 115.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

bool BrandWordmark::event(QEvent* event)
{
    // The holiday may change while the window stays open; whoever repaints us is asking anew.
    if (event->type() == QEvent::Paint)
        refreshAccessibleName();
    return QWidget::event(event);
}

void BrandWordmark::refreshAccessibleName()
{
    setAccessibleName(greeting().value_or(QStringLiteral("Quintara")));
}

void BrandWordmark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor tint = accent();
    // Read once, so the height worked out and the line drawn below agree on whether there is a
    // greeting.
    const std::optional<QString> text = greeting();

    const QFont leadingFont = nameFont(QFont::DemiBold);
    const QFont trailingFont = nameFont(QFont::Bold);
    const QFontMetricsF leading(leadingFont);
    const QFontMetricsF trailing(trailingFont);
    const qreal nameWidth = leading.horizontalAdvance(leadingName) + trailing.horizontalAdvance(trailingName);
    const qreal nameHeight = std::max(leading.height(), trailing.height());
    const qreal firstLine = std::max<qreal>(markSize, nameHeight);
    const QFontMetricsF small(greetingFont());
    const qreal total = firstLine + (text ? lineGap + small.height() : 0);

    // The whole block is centred vertically, but only the name line horizontally; the greeting is
    // centred on its own across the full width.
    const qreal top = (height() - total) / 2;
    const qreal left = (width() - (markSize + markGap + nameWidth)) / 2;
    const QRectF markRect(left, top + (firstLine - markSize) / 2, markSize, markSize);
    painter.fillPath(HousePlayMark::path(markRect), tint);

    // Both halves of the name share one baseline. With a 26 pixel mark, a name 24 high and an
    // ascent of 19, it lies at top + 1 + 19.
    const qreal baseline = top + (firstLine - nameHeight) / 2 + leading.ascent();
    qreal x = markRect.right() + markGap;
    painter.setFont(leadingFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(x, baseline), leadingName);
    x += leading.horizontalAdvance(leadingName);
    painter.setFont(trailingFont);
    painter.setPen(tint);
    painter.drawText(QPointF(x, baseline), trailingName);

    if (text) {
        // The pen still holds the accent from the second half of the name, so the greeting takes
        // that colour.
        painter.setFont(greetingFont());
        const qreal y = top + firstLine + lineGap;
        painter.drawText(QRectF(0, y, width(), small.height()), Qt::AlignHCenter | Qt::AlignTop, *text);
    }
}
