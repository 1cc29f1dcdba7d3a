#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The banner over a cut whose stills are not clips yet: how many, a way to the Clip Factory and a
// way to hide the banner for the listing.
class LaneNudge : public QWidget {
    Q_OBJECT
public:
    explicit LaneNudge(int stills, QWidget* parent = nullptr);

    QString text() const;
    QPushButton* prepareAllButton() const { return m_prepareAll; }
    QToolButton* dismissButton() const { return m_dismiss; }

signals:
    void prepareAllClicked();
    void dismissClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_prepareAll;
    QToolButton* m_dismiss;
};
