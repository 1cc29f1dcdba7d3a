#pragma once

#include "Features/MediaGrid/InventorySort.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QToolButton;

// The row above the Inventory and the rooms: "Sort" with one segment per order ("Zone" only
// once the listing has tags, or while it is the sort), the "Sections" toggle and a hint.
class GridSortBar : public QWidget {
    Q_OBJECT
public:
    static inline const QString tagHint = QStringLiteral(
        "Tag: press a zone letter \u2014 E D A L K P S F O N X (any other key cancels)");
    static inline const QString virtualHint =
        QStringLiteral("Display order \u2014 drag-reorder works in Master Order, one pool");

    explicit GridSortBar(QWidget* parent = nullptr);

    // A stored sort that names none selects no segment.
    void refresh(const QString& sortRaw, bool sections, bool listingHasTags, bool tagCaptureArmed, bool displayIsVirtual);

    QToolButton* segment(InventorySort sort) const { return m_segments.value(sort); }
    QToolButton* sectionsToggle() const { return m_sections; }
    QString hint() const;

signals:
    void sortChosen(InventorySort sort);
    void sectionsToggled(bool on);

private:
    QHash<InventorySort, QToolButton*> m_segments;
    QButtonGroup* m_group;
    QToolButton* m_sections;
    QLabel* m_hint;
};
