#pragma once

#include "Models/Presets/RirivStyle.h"

#include <QAbstractButton>
#include <QColor>

// One Ririv style as a card to press: its name and whether it opens cold or on a card. The
// chosen style's card is filled with the grid tab's colour and outlined in the accent.
class RirivStyleCard : public QAbstractButton {
    Q_OBJECT
public:
    RirivStyleCard(const RirivStyle& style, bool selected, QColor fill, QColor accent, QWidget* parent = nullptr);

    const QString& styleID() const { return m_id; }
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QString m_name;
    QString m_kind;
    bool m_selected;
    QColor m_fill;
    QColor m_accent;
};
