#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <optional>

class ClipThumbnails;
class QFrame;
class QVBoxLayout;

// The listing's shots in master order, one row each: its picture, "Shot <n>", a video mark and a
// drag handle. Dragging a row by its handle moves the shot in the listing's master order and
// writes the whole listing back; lanes that keep their own order or cut are not changed by it.
class ClipReorderList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int maxHeight = 400;
    static constexpr QSize thumbnailSize{72, 44};

    using Write = std::function<void(const Project& listing)>;

    ClipReorderList(ClipThumbnails& thumbnails, Write write, QWidget* parent = nullptr);

    // Shows the listing's shots; called again after every change of the listing.
    void setListing(const Project& listing);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QWidget* row(int index) const { return m_rows.value(index); }
    QWidget* handle(int index) const;
    // "Shot 3", as the row shows it.
    QString rowText(int index) const;

    // The standard move of the shots at `sources` to before the shot at `destination`, written
    // through the listing binding.
    void moveRows(const QSet<int>& sources, int destination);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // The gap a drag at this point of the rows' area would drop into: 0 … rowCount().
    int dropIndex(int y) const;

    QPointer<ClipThumbnails> m_thumbnails;
    Write m_write;
    std::optional<Project> m_listing;
    QWidget* m_body;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
    QFrame* m_dropLine;
    std::optional<int> m_dragging;
};
