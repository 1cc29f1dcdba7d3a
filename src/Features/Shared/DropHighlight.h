#pragma once

#include <QWidget>

// The mark over a drop target while a drag hovers it: an accent outline with a faint accent fill,
// inset from the target's edges. It lies over the target without taking any event.
class DropHighlight : public QWidget {
    Q_OBJECT
public:
    static constexpr int inset = 4;
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal lineWidth = 3;

    // Covers `target` and follows its size; hidden until shown.
    explicit DropHighlight(QWidget* target);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
