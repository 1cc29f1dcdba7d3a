#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

// The title row of a collapsible section: a chevron that turns down while open, the title, and
// while closed a dot when some setting is in use and a one-line summary of the settings. A click
// anywhere on the row toggles the section. Built only by the sections.
class ToolSectionHeader : public QAbstractButton {
public:
    ToolSectionHeader(QString title, bool uppercased, QWidget* parent = nullptr);

    void setSummary(const QString& summary);
    void setActive(bool active);
    // Turns the chevron, animated unless the row is not shown yet.
    void setExpanded(bool expanded);

    QString shownTitle() const;
    QFont titleFont() const;
    bool showsDot() const { return !m_expanded && m_active; }
    bool showsSummary() const { return !m_expanded && !m_summary.isEmpty(); }
    const QString& summary() const { return m_summary; }
    QColor dotColor() const;
    double chevronAngle() const { return m_angle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont(bool bold) const;
    void refreshAccessibleName();

    QString m_title;
    QString m_summary;
    bool m_uppercased;
    bool m_active = false;
    bool m_expanded = false;
    double m_angle = 0;
    QVariantAnimation m_turn;
};
