#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>

class QLabel;
class QHBoxLayout;

// The title row of a sidebar panel that folds: a chevron that points down while open, the bold
// caption title, and while folded a summary (coloured dots or a short text). A click anywhere on
// the row toggles it; whatever the caller adds to the trailing area is its own.
class FoldHeader : public QAbstractButton {
    Q_OBJECT
public:
    explicit FoldHeader(const QString& title, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    // Shown only while folded; an empty list or text shows nothing.
    void setSummaryDots(const QList<QColor>& colors, const QString& accessibleName);
    void setSummaryText(const QString& text);
    QList<QColor> summaryDots() const { return m_dots; }
    QString summaryText() const;
    bool showsSummary() const;

    // Controls at the right end of the row, shown while open only.
    void addTrailing(QWidget* widget);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    bool m_expanded = true;
    QList<QColor> m_dots;
    QWidget* m_chevron;
    QLabel* m_title;
    QWidget* m_dotRow;
    QLabel* m_summary;
    QWidget* m_trailing;
    QHBoxLayout* m_trailingLayout;
};
