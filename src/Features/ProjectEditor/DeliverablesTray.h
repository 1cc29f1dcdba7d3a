#pragma once

#include "Features/Shared/GridTab.h"
#include "Models/Listing/Output.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct Project;

// The foot of the inspector on the lane tabs: the edited lane's deliverables, how many are on,
// and a switch each for export. It shows what it is given and says what the user asked; the
// inspector writes the listing and keeps the expanded flag.
class DeliverablesTray : public QWidget {
    Q_OBJECT
public:
    explicit DeliverablesTray(QWidget* parent = nullptr);

    // Hidden off the lane tabs.
    void present(const Project& project, GridTab tab, RenderFormat editingFormat, bool expanded);

    QPushButton* header() const { return m_header; }
    QString countText() const;
    bool isExpanded() const { return m_expanded; }
    // The rows' switches, in list order.
    QList<QCheckBox*> switches() const;

signals:
    void expandToggled();
    void enabledChanged(const QString& outputID, bool enabled);

private:
    void rebuildRows(const QList<Output>& lane);

    QPushButton* m_header;
    QLabel* m_chevron;
    QLabel* m_count;
    QWidget* m_rowsArea;
    QVBoxLayout* m_rows;
    QList<Output> m_lane;
    bool m_expanded = true;
};
