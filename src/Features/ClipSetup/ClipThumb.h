#pragma once

#include "Platform/FileRef.h"

#include <QImage>
#include <QWidget>

#include <optional>

// A shot's picture filling the frame its caller gives it (cut off, never letterboxed) over a
// faint placeholder, in rounded corners of the caller's radius. The picture is read off the main
// thread at most 320 pixels on its longer side; a late picture of an earlier file is dropped.
// Main thread.
class ClipThumb : public QWidget {
    Q_OBJECT
public:
    ClipThumb(const QString& path, std::optional<FileRef> folder, QSize size, int radius, QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    bool hasPicture() const { return !m_picture.isNull(); }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString m_path;
    std::optional<FileRef> m_folder;
    int m_radius;
    double m_opacity = 1.0;
    QImage m_picture;
    quint64 m_load = 0;
};
