#pragma once

#include "Features/Shared/GridTab.h"

#include <QAbstractButton>
#include <QPoint>

#include <optional>

// One tab of the grid-tab bar: symbol, title and, on the cut tabs, the cut's count. It takes a
// text drop from anywhere and tells the bar; a movable tab can be dragged away as its stored text.
class GridTabButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        bool selected = false;
        QColor tint;        // the selected tab's text
        QColor fill;        // the selected tab's background
        std::optional<int> badge;
    };

    explicit GridTabButton(GridTab tab, QWidget* parent = nullptr);

    GridTab tab() const { return m_tab; }
    const Look& look() const { return m_look; }
    void setLook(const Look& look);

    QSize sizeHint() const override;
    // Where the row is short of room the title gives way first.
    QSize minimumSizeHint() const override;

signals:
    void dragStarted(GridTab tab);
    void dragEntered(GridTab tab);
    void dropped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QFont titleFont() const;
    QFont badgeFont() const;
    QSize badgeSize() const;

    GridTab m_tab;
    Look m_look;
    std::optional<QPoint> m_pressedAt;
};
