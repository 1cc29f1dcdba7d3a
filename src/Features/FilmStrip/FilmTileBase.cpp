/*
 * Turns mouse and drag events into signals that carry the tile's own id, leaving the drag itself
 * and any reordering to the receiver. A left press arms the tile, and a long enough move with the
 * button held disarms it and asks for a drag.
 */
#include "Features/FilmStrip/FilmTileBase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

FilmTileBase::FilmTileBase(const QUuid& id, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
}

void FilmTileBase::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

void FilmTileBase::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void FilmTileBase::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is horizontal plus vertical travel: with a start distance of 10, moving 6 right
    // and 4 down is enough.
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the signal, since a slot may run a whole drag before returning; one
        // press asks for one drag at most.
        m_pressed = false;
        emit dragRequested(m_id);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FilmTileBase::dragEnterEvent(QDragEnterEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit dragEntered(m_id);
}

void FilmTileBase::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void FilmTileBase::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit dropped();
}

void FilmTileBase::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuAsked(m_id, event->globalPos());
    event->accept();
}
