#pragma once

#include <QWidget>

class QSlider;
class QToolButton;

// The last row of the grid: the file-info switch ("j") and the tile-size slider, 120–360 points,
// whose double click goes back to 200.
class GridZoomBar : public QWidget {
    Q_OBJECT
public:
    explicit GridZoomBar(QWidget* parent = nullptr);

    void refresh(double tileWidth, bool showsInfo);

    QToolButton* infoButton() const { return m_info; }
    QSlider* slider() const { return m_slider; }
    // What the slider says it is set to: "200 points".
    static QString sizeValueText(double tileWidth);

signals:
    void tileWidthChosen(double width);
    void showsInfoToggled();

private:
    QToolButton* m_info;
    QSlider* m_slider;
};
