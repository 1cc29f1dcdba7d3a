#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QStackedLayout;

// One time readout of the trim sheet ("In 1.25s"): a button that turns into a field for a typed
// time; Return applies what `TrimTimeText::parseTime` reads, Escape leaves it. Main thread.
class TrimReadout : public QWidget {
    Q_OBJECT
public:
    TrimReadout(const QString& label, QColor color, QWidget* parent = nullptr);

    void setValue(double seconds);
    void setApply(std::function<void(double)> apply) { m_apply = std::move(apply); }
    bool isEditing() const;
    // Leaves the field without applying.
    void stopEditing();
    QPushButton* button() const { return m_button; }
    QLineEdit* field() const { return m_field; }

signals:
    void editingStarted();
    // The field that held the keyboard focus went back to a button.
    void editingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_label;
    double m_value = 0;
    std::function<void(double)> m_apply;
    QStackedLayout* m_pages = nullptr;
    QPushButton* m_button = nullptr;
    QLineEdit* m_field = nullptr;
};
