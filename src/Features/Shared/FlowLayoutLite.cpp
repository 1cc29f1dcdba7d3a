/*
 * Lays out items in wrapping rows, with arrange as the single place where positions are worked
 * out. heightForWidth runs it for the height alone and setGeometry for the frames, both over
 * visibleSizes, so the height promised for a width matches the rows then placed. The layout owns
 * its items but not the widgets in them.
 */
#include "Features/Shared/FlowLayoutLite.h"

#include <QWidget>

#include <algorithm>

FlowLayoutLite::FlowLayoutLite(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayoutLite::~FlowLayoutLite()
{
    // takeAt gives null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget itself alive.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayoutLite::addItem(QLayoutItem* item) { m_items.append(item); }

int FlowLayoutLite::count() const { return int(m_items.size()); }

QLayoutItem* FlowLayoutLite::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayoutLite::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QRect> FlowLayoutLite::arrange(const QList<QSize>& sizes, int width, int spacing, int* height)
{
    QList<QRect> frames;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    bool rowHasItem = false;
    for (const QSize& size : sizes) {
        // An item wider than the whole row still goes in when the row is empty, so no blank row
        // comes before it. With width 100 and spacing 10, items 40 and 50 wide fill the row
        // exactly, since 50 + 50 is not over 100, and a third starts the next row.
        if (rowHasItem && x + size.width() > width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
            rowHasItem = false;
        }
        frames.append(QRect(QPoint(x, y), size));
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
        rowHasItem = true;
    }
    if (height)
        *height = sizes.isEmpty() ? 0 : y + rowHeight;
    return frames;
}

QList<QSize> FlowLayoutLite::visibleSizes() const
{
    QList<QSize> sizes;
    // Items that report themselves empty, such as hidden widgets, take neither room nor spacing.
    // setGeometry has to skip by the same test, or its frames would go to the wrong items.
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            sizes.append(item->sizeHint());
    return sizes;
}

int FlowLayoutLite::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    int height = 0;
    arrange(visibleSizes(), width - margins.left() - margins.right(), m_spacing, &height);
    return height + margins.top() + margins.bottom();
}

QSize FlowLayoutLite::sizeHint() const
{
    // Without a proposed width: the widest row is the one line of everything.
    const QList<QSize> sizes = visibleSizes();
    int width = 0;
    int height = 0;
    for (const QSize& size : sizes) {
        width += size.width() + (width > 0 ? m_spacing : 0);
        height = std::max(height, size.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize FlowLayoutLite::minimumSize() const
{
    // Wrapping can give every item a row of its own, so the least size is the largest minimum in
    // each direction, not a sum.
    QSize smallest;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            smallest = smallest.expandedTo(item->minimumSize());
    return smallest.grownBy(contentsMargins());
}

void FlowLayoutLite::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QRect> frames = arrange(visibleSizes(), inner.width(), m_spacing);
    qsizetype next = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            item->setGeometry(frames[next++].translated(inner.topLeft()));
}

void FlowLayoutLite::setOrder(const QList<QWidget*>& widgets)
{
    QList<QLayoutItem*> ordered;
    for (QWidget* widget : widgets) {
        // Each item found leaves m_items, so what remains after the loop is exactly the unlisted
        // ones.
        const auto found = std::ranges::find_if(m_items, [widget](QLayoutItem* item) { return item->widget() == widget; });
        if (found != m_items.end()) {
            ordered.append(*found);
            m_items.erase(found);
        } else {
            // A widget new to the layout becomes a child of the layout's parent widget before it
            // gets its item.
            addChildWidget(widget);
            ordered.append(new QWidgetItem(widget));
        }
    }
    // Only the items go; the widgets taken out still exist and stay children of their parent.
    for (QLayoutItem* item : m_items)
        delete item;
    m_items = ordered;
    // A screen reader walks the widgets as their parent's children, in the order they were made:
    // one made again (an undone delete) would come last wherever it stands. Each is put just
    // under the one after it, so the children follow the order and whatever lies over them stays.
    for (qsizetype i = widgets.size() - 1; i > 0; --i)
        if (widgets[i - 1]->parentWidget() == widgets[i]->parentWidget())
            widgets[i - 1]->stackUnder(widgets[i]);
    invalidate();
}
