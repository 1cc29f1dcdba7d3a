/*
 * Shows one membership state as a small corner control. setState stores what paintEvent draws and
 * sets visibility, mouse handling, enabled state and spoken text together, so these cannot drift
 * apart when a tile is reused for another state.
 */
#include "Features/MediaGrid/Tile/TileMembershipButton.h"

#include "Features/MediaGrid/Tile/TilePainter.h"

#include <QPainter>

TileMembershipButton::TileMembershipButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);  // the grid keeps the keyboard
    setCursor(Qt::ArrowCursor);
    // Stays hidden until setState brings a membership other than none.
    hide();
}

void TileMembershipButton::setState(TileMembership membership, bool included)
{
    m_membership = membership;
    m_included = included;
    setVisible(membership != TileMembership::none);
    // The mark tells, it does not act: its clicks reach the tile and the grid.
    setAttribute(Qt::WA_TransparentForMouseEvents, membership == TileMembership::inFilmMark);
    setEnabled(membership != TileMembership::inFilmMark);
    setAccessibleName(accessibleText(membership, included));
    // A change of `included` alone touches no property that repaints the widget, so the repaint is
    // asked for here.
    update();
}

QString TileMembershipButton::accessibleText(TileMembership membership, bool included)
{
    switch (membership) {
    case TileMembership::none: return {};
    case TileMembership::includeToggle:
        // A toggle names what a press will do, not how things stand: an included item reads "Leave
        // out of this film".
        return included ? QStringLiteral("Leave out of this film") : QStringLiteral("Include in this film");
    case TileMembership::everywhereToggle:
        return included ? QStringLiteral("Leave out everywhere") : QStringLiteral("Include everywhere");
    case TileMembership::inFilmMark: return QStringLiteral("In this film");
    case TileMembership::addButton: return QStringLiteral("Add to this film");
    }
    return {};
}

void TileMembershipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TilePainter::paintMembership(painter, QRectF(rect()), m_membership, m_included);
}
