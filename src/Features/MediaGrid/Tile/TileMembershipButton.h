#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"

#include <QAbstractButton>

// The control in a tile's bottom-right corner, a child of the tile so that it is never dimmed
// and a screen reader can find and press it: the lane's include toggle, the Clip Factory's
// everywhere toggle, a room's add button, or a room's "In this film" mark, which takes no clicks.
class TileMembershipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TileMembershipButton(QWidget* parent = nullptr);

    void setState(TileMembership membership, bool included);
    TileMembership membership() const { return m_membership; }

    // What the control says to a screen reader.
    static QString accessibleText(TileMembership membership, bool included);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TileMembership m_membership = TileMembership::none;
    bool m_included = true;
};
