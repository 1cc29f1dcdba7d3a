#pragma once

#include "Models/Listing/PreflightFinding.h"

#include <QFrame>

class FixLink;
class QLabel;

// One finding of the pre-flight sheet: its severity's picture, the title with its category chip,
// the detail when there is one and the suggestion after an arrow when there is one: a link that
// asks to go to its tab when the finding names one. Every text is shown as plain text. Main thread.
class FindingRow : public QFrame {
    Q_OBJECT
public:
    explicit FindingRow(const PreflightFinding& finding, QWidget* parent = nullptr);

    const PreflightFinding& finding() const { return m_finding; }
    QLabel* detailLabel() const { return m_detail; }
    // The suggestion's line: a label, or a FixLink when the finding names a tab.
    QWidget* suggestionLine() const { return m_suggestion; }
    FixLink* fixLink() const;

signals:
    void fixRequested(PreflightFinding::Tab tab);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreflightFinding m_finding;
    QLabel* m_detail = nullptr;
    QWidget* m_suggestion = nullptr;
};
