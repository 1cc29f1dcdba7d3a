#pragma once

#include <QWidget>

// The header of one section of tiles: the title in capitals, the number of tiles, and a rule
// across the rest of the width.
class GridSectionHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 30;

    explicit GridSectionHeader(QWidget* parent = nullptr);

    void set(const QString& title, int count);
    // As shown: upper-cased.
    QString shownTitle() const { return m_title.toUpper(); }
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_count = 0;
};
