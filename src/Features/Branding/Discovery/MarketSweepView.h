#pragma once

#include "Platform/Tasks.h"
#include "Services/BrandDiscovery/MarketSweep.h"

#include <QDialog>
#include <QList>

class ProjectStore;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The market sweep: a pasted list of brokerage sites, the estimate against its ceiling, then
// each site fetched in turn with progress and Cancel, each outcome shown as it comes, and the
// ticked outcomes added to the store as brokerages in one write. Fetching needs outbound web
// actions; closing the sheet stops the sweep and adds nothing. Main thread.
class MarketSweepView : public QDialog {
    Q_OBJECT
public:
    explicit MarketSweepView(ProjectStore& store, QWidget* parent = nullptr);
    ~MarketSweepView() override;

    QPlainTextEdit* listField() const { return m_list; }
    QLabel* estimateLabel() const { return m_estimate; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QTreeWidget* outcomeList() const { return m_outcomes; }
    bool isRunning() const { return m_running; }

    MarketSweep::Estimate estimate() const;

public slots:
    void start();
    void addTicked();
    void reject() override;

private:
    void updateEstimate();
    void updateAddButton();
    void showOutcome(const SweepOutcome& outcome);
    void sweepEnded(bool cancelled);

    ProjectStore& m_store;
    QList<DiscoveredBrokerage> m_candidates;
    QList<SweepOutcome> m_results;
    QPlainTextEdit* m_list;
    QLabel* m_estimate;
    QProgressBar* m_progress;
    QLabel* m_status;
    QTreeWidget* m_outcomes;
    QPushButton* m_start;
    QPushButton* m_add;
    QPushButton* m_cancel;
    bool m_running = false;
    TaskHandle m_sweep;
};
