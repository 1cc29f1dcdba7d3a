#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QWidget>

// One badge of the legend: the badge drawn as the tiles draw it, then the short text of what it
// means in the secondary tone.
class LegendBadgeView : public QWidget {
    Q_OBJECT
public:
    explicit LegendBadgeView(ReferenceCard::GlyphEntry entry, QWidget* parent = nullptr);

    const ReferenceCard::GlyphEntry& entry() const { return m_entry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReferenceCard::GlyphEntry m_entry;
    QString m_text;
};
