#pragma once

#include "Features/MediaGrid/Legend/LegendKeys.h"

#include <QWidget>

// One key of the legend drawn as a key cap, then its symbol in the accent colour, its colour dot
// and its label. One element for a screen reader, named by the key and what it does.
class LegendChipView : public QWidget {
    Q_OBJECT
public:
    explicit LegendChipView(LegendChip chip, QWidget* parent = nullptr);

    const LegendChip& chip() const { return m_chip; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LegendChip m_chip;
};
