/*
 * Arranges cards in rows of equal height, choosing the number of columns from the width on offer.
 * Both the height reported for a width and the final placement take their columns from the same
 * calculation, so the space asked for matches the rows drawn. The layout owns its items, though
 * not the widgets inside them.
 */
#include "Features/Inspector/Style/RirivCardRows.h"

#include <QWidget>

#include <algorithm>

RirivCardRows::RirivCardRows(QWidget* parent) : QLayout(parent) {}

RirivCardRows::~RirivCardRows()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void RirivCardRows::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* RirivCardRows::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

// Every card is as wide as the widest needs, so that each one's name and kind show whole.
QSize RirivCardRows::cardSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->sizeHint());
    return size;
}

int RirivCardRows::columnsFor(int width) const
{
    const int cards = int(m_items.size());
    // Callers divide by the result, so an empty layout still reports one column.
    if (cards == 0)
        return 1;
    const int card = cardSize().width();
    int columns = cards;
    // With five cards of 100, spacing 8 and width 450, five need 532 and four need 424, so the
    // loop stops at 4. That makes two rows, and the even split below returns 3. A single column is
    // accepted even when a card is wider than the space.
    while (columns > 1 && columns * card + (columns - 1) * spacing() > width)
        --columns;
    // Rows as even as they can be: five cards that need two rows go three and two.
    const int rows = (cards + columns - 1) / columns;
    return (cards + rows - 1) / rows;
}

QSize RirivCardRows::sizeHint() const
{
    const int cards = int(m_items.size());
    const QSize card = cardSize();
    const QMargins margins = contentsMargins();
    // The hint asks for one row of all the cards; std::max keeps the gap count from going negative
    // when there are none.
    return {cards * card.width() + std::max(cards - 1, 0) * spacing() + margins.left() + margins.right(),
            card.height() + margins.top() + margins.bottom()};
}

QSize RirivCardRows::minimumSize() const
{
    const QMargins margins = contentsMargins();
    const QSize card = cardSize();
    // One card's width is enough as a minimum, which lets the column shrink until the cards wrap.
    return {card.width() + margins.left() + margins.right(), card.height() + margins.top() + margins.bottom()};
}

int RirivCardRows::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int cards = int(m_items.size());
    if (cards == 0)
        return margins.top() + margins.bottom();
    const int columns = columnsFor(width - margins.left() - margins.right());
    const int rows = (cards + columns - 1) / columns;
    return rows * cardSize().height() + (rows - 1) * spacing() + margins.top() + margins.bottom();
}

void RirivCardRows::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnsFor(area.width());
    const int height = cardSize().height();
    for (int first = 0, row = 0; first < m_items.size(); first += columns, ++row) {
        const int inRow = std::min(columns, int(m_items.size()) - first);
        const int gaps = (inRow - 1) * spacing();
        int x = area.left();
        // Three cards over 401 with spacing 8 get 128, 128 and 129. A shorter last row splits the
        // same width among fewer cards, so its cards are wider. QRect::right() is the last pixel
        // inside, hence the + 1.
        for (int i = 0; i < inRow; ++i) {
            // The last card takes the pixels left over from the even split.
            const int width = i == inRow - 1 ? area.right() + 1 - x : (area.width() - gaps) / inRow;
            m_items[first + i]->setGeometry(QRect(x, area.top() + row * (height + spacing()), width, height));
            x += width + spacing();
        }
    }
}
