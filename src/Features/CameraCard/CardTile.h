#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// One shot of the card on the board: its thumbnail (else a photo or video mark), its file code,
// a video mark, the dimmed look of a shot left on the card and the selection border. Shows no
// file name or time. Clicks and its menu are reported, not acted on.
class CardTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileWidth = 108;
    static constexpr int tileHeight = 72;

    CardTile(QString url, bool isVideo, QWidget* parent = nullptr);

    const QString& url() const { return m_url; }
    void setThumbnail(const QImage& image);
    bool hasThumbnail() const { return !m_thumb.isNull(); }
    // What the board says of the shot; a change repaints.
    void setLook(const std::optional<QString>& code, bool rejected, bool selected);

    QSize sizeHint() const override { return {tileWidth, tileHeight}; }

signals:
    void clicked(const QString& url, Qt::KeyboardModifiers modifiers);
    void menuRequested(const QString& url, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refreshAccessibleName();

    QString m_url;
    bool m_isVideo = false;
    QImage m_thumb;
    std::optional<QString> m_code;
    bool m_rejected = false;
    bool m_selected = false;
};
