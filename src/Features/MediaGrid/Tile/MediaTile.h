#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class PosterCache;

// One tile of the media grid: the 3:2 poster with its badges, ring, colour bar and overlays, the
// file-name lines under it, and hover scrubbing through a video. The grid sets its model and its
// width; the tile loads its poster through the grid's PosterCache.
//
// Clicks, double clicks, drags and the context menu are NOT taken here: they pass on to the
// parent (the grid), which finds the tile under the pointer (MediaTile::at). The tile takes only
// a press on its membership control (membershipClicked; the room's "In this film" mark takes
// none). captionBadgeRect() tells the drag code where a caption drag starts.
class MediaTile : public QWidget {
    Q_OBJECT
public:
    explicit MediaTile(PosterCache& posters, QWidget* parent = nullptr);
    ~MediaTile() override;

    // Repaints; a changed poster key shows the spinner and loads again.
    void setModel(const TileModel& model);
    const TileModel& model() const { return m_model; }
    QUuid itemId() const { return m_model.id; }

    // Sets the tile's fixed size for a width: the 3:2 image plus the info lines when shown.
    void setTileWidth(int width);
    static int heightForWidth(int width, bool showsInfo);

    // In the tile's own coordinates.
    QRectF imageRect() const;
    QRectF membershipRect() const;                  // empty when there is no control
    std::optional<QRectF> captionBadgeRect() const;  // when the caption badge shows

    // The tile (a direct or deeper child of `ancestor`) at a point of `ancestor`, if any.
    static MediaTile* at(QWidget* ancestor, const QPoint& pos);

    // State for tests and the grid's look: the poster shown, whether its load ended, the scrub.
    const QImage& poster() const { return m_poster; }
    bool didAttempt() const { return m_didAttempt; }
    std::optional<int> scrubIndex() const { return m_scrubIndex; }
    std::optional<double> scrubX() const { return m_scrubX; }

    // The hover scrub of a video, as a pointer at x (tile coordinates); hoverEnded() as leaving.
    void hoverAt(double x);
    void hoverEnded();

signals:
    void membershipClicked(const QUuid& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startPosterLoad();
    void refreshAccessibleName();

    QPointer<PosterCache> m_posters;
    TileModel m_model;
    bool m_hasModel = false;
    QImage m_poster;
    bool m_didAttempt = false;
    bool m_loadPending = false;  // the poster loads when the tile is first painted
    std::optional<QList<QImage>> m_scrubFrames;
    std::optional<int> m_scrubIndex;
    std::optional<double> m_scrubX;
    bool m_didRequestScrub = false;
    double m_thumbWidth = 0;  // the image box's width once the tile has been sized
};
