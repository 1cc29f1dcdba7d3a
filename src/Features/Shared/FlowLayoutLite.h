#pragma once

#include <QLayout>
#include <QList>

// A wrapping row layout: items at their ideal sizes, left to right with `spacing` between them,
// top-aligned in their row. An item starts a new row when the row already holds one and the
// item would reach past the right edge; rows are `spacing` apart, each as tall as its tallest item.
class FlowLayoutLite : public QLayout {
public:
    explicit FlowLayoutLite(int spacing, QWidget* parent = nullptr);
    ~FlowLayoutLite() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int spacing() const override { return m_spacing; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // Where each item goes inside `bounds`, in item order; the whole height used is `height`.
    static QList<QRect> arrange(const QList<QSize>& sizes, int width, int spacing, int* height = nullptr);
    // Puts the widgets in this order; widgets of the layout that are not listed are taken out.
    void setOrder(const QList<QWidget*>& widgets);

private:
    QList<QSize> visibleSizes() const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};
