/*
 * Measures and paints one listing row and answers tooltips over its picture. sizeHint and paint
 * both fetch the ListingRow from the model and use the same fonts and margins, so a change to one
 * must be matched in the other or text is cut off. The style draws the background, selection and
 * focus first, then the picture, the spinner and two lines of text go on top. The spinner's step
 * is set from outside by the list's timer; painting only reads it.
 */
#include "Features/ProjectLibrary/ListingRowDelegate.h"

#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Features/ProjectLibrary/ListingListModel.h"
#include "Features/ProjectLibrary/ListingRow.h"
#include "Features/Shared/ActivitySpinner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// The row's frame, as its widget form laid it out: margins, the picture, the gap to the lines,
// the gap between them, and the spinner's place.
constexpr int marginX = 8;
constexpr int marginY = 5;
constexpr int glyphSide = 18;
constexpr int gap = 8;
constexpr int lineGap = 2;
constexpr int spinnerLead = 4;

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace

ListingRowDelegate::ListingRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QFont ListingRowDelegate::nameFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QFont ListingRowDelegate::detailFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// Covers the full row height, not just the picture's 18 pixels, so the tooltip also answers just
// above and below it.
QRect ListingRowDelegate::glyphFrame(const QRect& rowRect)
{
    return {rowRect.left() + marginX, rowRect.top(), glyphSide, rowRect.height()};
}

bool ListingRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString help = index.data(Qt::ToolTipRole).toString();
    // Off the picture a tooltip still showing is hidden. Returning true marks the event as
    // handled, so the default tooltip does not appear for the rest of the row.
    if (help.isEmpty() || !glyphFrame(option.rect).contains(event->pos())) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), help, view ? view->viewport() : nullptr, glyphFrame(option.rect));
    return true;
}

QSize ListingRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ListingListModel*>(index.model());
    const auto row = model ? model->row(index.row()) : std::nullopt;
    const int lines = lineHeight(nameFont(option.font)) + lineGap + lineHeight(detailFont(option.font));
    // Text lines of 17 and 14 pixels make 33 with the gap, more than the picture's 18, so the row
    // is 5 + 33 + 5 = 43 high unless a busy row's spinner is taller.
    const int tallest = std::max({lines, glyphSide, row && row->isBusy() ? int(ActivitySpinner::side) : 0});
    const int textWidth = row ? std::max(QFontMetrics(nameFont(option.font)).horizontalAdvance(row->nameText()),
                                         QFontMetrics(detailFont(option.font)).horizontalAdvance(row->detailText()))
                              : 0;
    // The fixed parts add up to 54, so a text 100 wide asks for 154; a busy row adds a gap and the
    // spinner.
    int width = marginX + glyphSide + gap + textWidth + gap + spinnerLead + marginX;
    if (row && row->isBusy())
        width += gap + ActivitySpinner::side;
    return {width, marginY + tallest + marginY};
}

void ListingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The selection and focus, as for any item; the row's own text is drawn below.
    QStyleOptionViewItem frame = option;
    initStyleOption(&frame, index);
    // initStyleOption has filled in the listing's name from the display role; left there, the
    // style would draw it under the text painted below.
    frame.text.clear();
    frame.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle* style = frame.widget ? frame.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, frame.widget);

    const auto* model = qobject_cast<const ListingListModel*>(index.model());
    const auto row = model ? model->row(index.row()) : std::nullopt;
    // A listing that has just left the store, or another kind of model, leaves only the frame
    // drawn.
    if (!row)
        return;

    const QRect area = option.rect.adjusted(marginX, marginY, -marginX, -marginY);
    const QFont name = nameFont(option.font);
    const QFont detail = detailFont(option.font);
    const int nameHeight = lineHeight(name);
    const int lines = nameHeight + lineGap + lineHeight(detail);

    painter->save();
    LibraryGlyph::paint(*painter, QRectF(area.left(), area.top() + (area.height() - glyphSide) / 2, glyphSide, glyphSide),
                        row->summary().icon, row->summary().color);

    int textRight = area.right() - spinnerLead;
    if (row->isBusy()) {
        const int side = ActivitySpinner::side;
        // QRect's right edge is inclusive, hence the + 1: the spinner's last column falls on the
        // area's last column.
        const QRect spinner(area.right() - side + 1, area.top() + (area.height() - side) / 2, side, side);
        ActivitySpinner::paint(*painter, QPointF(spinner.topLeft()) + QPointF(side / 2.0, side / 2.0),
                               option.palette.color(QPalette::WindowText), m_spinnerStep);
        // The text ends before the spinner, so a long name is clipped instead of running beneath
        // it.
        textRight = spinner.left() - gap - spinnerLead;
    }
    const int left = area.left() + glyphSide + gap;
    const int top = area.top() + (area.height() - lines) / 2;
    const QRect nameBox(QPoint(left, top), QPoint(textRight, top + nameHeight - 1));
    const QRect detailBox(QPoint(left, top + nameHeight + lineGap), QPoint(textRight, top + lines - 1));
    // Names are the user's own text: drawn as they are, never as markup, clipped at the edge.
    painter->setClipRect(option.rect.intersected(QRect(QPoint(left, option.rect.top()), QPoint(textRight, option.rect.bottom()))));
    painter->setFont(name);
    style->drawItemText(painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter, option.palette, true, row->nameText(),
                        QPalette::WindowText);
    // The media line in the window's text colour too: the reference pictures show it so.
    painter->setFont(detail);
    style->drawItemText(painter, detailBox, Qt::AlignLeft | Qt::AlignVCenter, option.palette, true, row->detailText(),
                        QPalette::WindowText);
    // Gives the painter back with its former font and clip, which the rows painted after this one
    // rely on.
    painter->restore();
}
