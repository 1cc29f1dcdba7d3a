#pragma once

#include "Features/ClipSetup/ClipStripGeometry.h"
#include "Platform/FileRef.h"

#include <QImage>
#include <QWidget>

#include <optional>

// A landscape picture in a low strip with its 9:16 windows: one (a crop) or two, A and B (a pan
// from A to B). Dragging moves the window nearest the first touch, shows the live place, and
// tells committed() once when the drag ends; the strip never writes anything itself. The picture
// is read off the main thread at most 700 pixels on its longer side. Main thread.
class ClipFramingStrip : public QWidget {
    Q_OBJECT
public:
    enum class Mode { crop, pan };

    ClipFramingStrip(Mode mode, const QString& path, std::optional<FileRef> folder, QWidget* parent = nullptr);

    // The committed centres, as stored (the shown ones are clamped); B only in a pan strip.
    void setCentres(double a, double b = 0.5);
    double centreA() const { return m_a; }
    double centreB() const { return m_b; }
    bool hasPicture() const { return !m_picture.isNull(); }
    ClipStripGeometry geometryNow() const;

signals:
    // window 0 is A (the crop's only window), 1 is B.
    void committed(int window, double centre);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(double x);
    void describe();
    void drawWindow(QPainter& painter, double left, const ClipStripGeometry& g, bool dashed, const QString& label);

    Mode m_mode;
    std::optional<FileRef> m_folder;
    double m_a = 0.5;
    double m_b = 0.5;
    QImage m_picture;
    QSize m_shape;  // of the picture itself; empty when its header could not be read
    std::optional<int> m_dragging;
    std::optional<double> m_live;
};
