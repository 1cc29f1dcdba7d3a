#pragma once

#include "Features/Shared/ActivitySpinner.h"

#include <QStyledItemDelegate>

class ListingRow;
class QFont;

// Paints a row of the listings column as ListingRow says: the media picture, the name in bold
// over the smaller media line, and while the listing's media are copied a
// turning spinner at the trailing edge. The view's selection and focus are painted under it as
// for any item. Main thread.
class ListingRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListingRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row's tooltip, what its media picture stands for, shows over the picture's frame only.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The media picture's frame in a row at `rowRect`: its column, the row's height.
    static QRect glyphFrame(const QRect& rowRect);

    // Which tick of the spinners is brightest; the view turns it while a row is busy.
    void setSpinnerStep(int step) { m_spinnerStep = step; }
    int spinnerStep() const { return m_spinnerStep; }
    static constexpr int spinnerTicks = ActivitySpinner::ticks;

    static QFont nameFont(const QFont& base);
    static QFont detailFont(const QFont& base);

private:
    int m_spinnerStep = 0;
};
