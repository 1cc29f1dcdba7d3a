#pragma once

#include <QAbstractButton>

// One disclosure toggle of the grid's legend: a chevron that turns down while open, a small
// picture and a caption, all in the secondary tone; the whole row is the button. It says
// "KEYS legend, expanded" or "… collapsed" to a screen reader and shows no tooltip.
class LegendToggle : public QAbstractButton {
    Q_OBJECT
public:
    LegendToggle(QString symbol, QString title, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
    bool m_open = false;
};
