#pragma once

#include <QColor>
#include <QWidget>

class QFrame;

// A rounded rectangle filled with one colour behind its children: the ledger's cards, banner
// and dots (a square whose radius is half its side is a circle).
class FilledShape : public QWidget {
public:
    FilledShape(QColor fill, qreal radius, QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }

    // The hairline between a panel's parts.
    static QFrame* divider();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius;
};
