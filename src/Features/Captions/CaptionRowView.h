#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/FileRef.h"

#include <QImage>
#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
struct ProjectPhoto;

// One shot of the Captions tab: a drag handle that carries the item's UUID as text, its
// thumbnail (loaded on a worker, 240 pixels at most; a clip's frame 0.7 s past its trim start),
// the hero-pair note, and the title and subtitle fields. The whole row takes drops of an item's
// UUID and shows the accent border while one hovers. Texts are plain. Main thread.
class CaptionRowView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QUuid& id, const QString& text)> title;
        std::function<void(const QUuid& id, const QString& text)> subtitle;
        // The dropped item's id and this row's.
        std::function<void(const QUuid& source, const QUuid& target)> swapFrom;
        // Whether the dropped text names an item of the listing.
        std::function<bool(const QString& text)> acceptsDrop;
    };

    CaptionRowView(const ProjectPhoto& item, RenderFormat format, bool pairLead, Actions actions, QWidget* parent = nullptr);

    const QUuid& itemID() const { return m_id; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* subtitleField() const { return m_subtitle; }
    QLabel* handle() const { return m_handle; }
    QLabel* pairNote() const { return m_pairNote; }
    const QImage& thumbnail() const { return m_thumb; }
    bool dropTargeted() const { return m_dropTargeted; }
    // Brings the fields in line with the item without disturbing one being typed in.
    void follow(const ProjectPhoto& item, RenderFormat format);
    // Names the row's fields and handle after its shot ("Shot 2"), for a screen reader.
    void nameAfter(const QString& shot);

    // Loads the thumbnail on the shared pool; the result comes back here unless the row is gone.
    void loadThumbnail(const QString& path, bool video, double trimStart, const QList<FileRef>& folders);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDropTargeted(bool on);

    QUuid m_id;
    Actions m_actions;
    QLabel* m_handle;
    QLabel* m_thumbLabel;
    QLabel* m_pairNote;
    QLineEdit* m_title;
    QLineEdit* m_subtitle;
    QImage m_thumb;
    bool m_dropTargeted = false;
    QPoint m_pressAt;
};
