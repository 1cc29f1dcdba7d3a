#pragma once

#include "Models/Presets/SharePreset.h"

#include <QWidget>

class QCheckBox;
class QLabel;

// One preset of the render sheet: a tick box, the name with its aspect tag and estimated
// length, and the detail line. A click anywhere on the row toggles it.
class PresetRow : public QWidget {
    Q_OBJECT
public:
    PresetRow(const SharePreset& preset, QWidget* parent = nullptr);

    const SharePreset& preset() const { return m_preset; }
    QCheckBox* checkBox() const { return m_check; }
    void setTicked(bool ticked);
    // "~m:ss"; none hides it.
    void setLength(const std::optional<QString>& length);
    QString lengthText() const;
    QString aspectText() const;

signals:
    void toggled(const SharePreset& preset, bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SharePreset m_preset;
    QCheckBox* m_check;
    QLabel* m_aspect;
    QLabel* m_length;
};
