#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QSlider;
class TrimPanStrip;
class TrimSheetModel;

// The "Framing" block of a vertical trim sheet: the pan mode, Custom's start and end sliders,
// the pan strip and what the mode does. It edits the sheet's state only. Main thread.
class TrimFramingBlock : public QWidget {
    Q_OBJECT
public:
    explicit TrimFramingBlock(TrimSheetModel& model, QWidget* parent = nullptr);

    // Follows the sheet's state.
    void refresh();

    // What a slider at `center` announces: "50 percent".
    static QString percentText(double center);

    QSlider* startSlider() const { return m_start; }
    QSlider* endSlider() const { return m_end; }

private:
    QSlider* makeSlider(const QString& accessible);

    TrimSheetModel& m_model;
    QButtonGroup* m_modes = nullptr;
    QWidget* m_custom = nullptr;
    QSlider* m_start = nullptr;
    QSlider* m_end = nullptr;
    TrimPanStrip* m_strip = nullptr;
    QLabel* m_caption = nullptr;
};
