#pragma once

#include <QLayout>
#include <QList>

// The Ririv style cards in rows that share their width equally: one row while every card's text
// fits in its share, as few balanced rows as it takes once the column is too narrow for that.
// Main thread.
class RirivCardRows : public QLayout {
    Q_OBJECT
public:
    explicit RirivCardRows(QWidget* parent = nullptr);
    ~RirivCardRows() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize cardSize() const;
    // How many cards a row holds at this width.
    int columnsFor(int width) const;

    QList<QLayoutItem*> m_items;
};
