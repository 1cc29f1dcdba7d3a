#pragma once

#include <QPoint>
#include <QUuid>
#include <QWidget>

// What every tile of the film strip shares, shot or marker: it can be dragged by its id, it is
// a drop target that reports the pointer entering it and a release on it, and it is drawn
// dimmed while it is the one being dragged. A drop's content is never read.
class FilmTileBase : public QWidget {
    Q_OBJECT
public:
    explicit FilmTileBase(const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return m_id; }
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    double opacity() const { return m_dimmed ? 0.65 : 1.0; }

signals:
    void dragRequested(const QUuid& id);
    void dragEntered(const QUuid& target);
    void dropped();
    void contextMenuAsked(const QUuid& id, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QUuid m_id;
    bool m_dimmed = false;
    QPoint m_pressAt;
    bool m_pressed = false;
};
