#pragma once

#include "Features/Ledger/CostFigures.h"
#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class Defaults;
class FoldHeader;
class LedgerBoard;
class ProjectStore;
class ProviderKeys;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SpendLedger;

// The sidebar panel of money: what AI video the selected listing's next render will cost, what
// the listing has cost so far, and this month's spending against the budget; it opens the
// ledger board. The estimate starts 0.3 s after the last change of the listing; its jobs are made
// here on the main thread and only the reading and hashing of stills runs on a worker. A result
// for an earlier listing or an earlier state of it is dropped.
class CostPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString expandedKey = QStringLiteral("sidebarExpandLedger");
    static constexpr Clock::Duration settleTime{300};

    CostPanel(SpendLedger& ledger, ProjectStore& store, std::shared_ptr<ProviderKeys> keys,
              std::shared_ptr<Clock> clock, QWidget* parent = nullptr);
    ~CostPanel() override;

    bool isExpanded() const { return m_expanded; }
    bool isEstimating() const { return m_estimating; }
    std::optional<double> estimatedCost() const { return m_estimatedCost; }
    CostFigures::NextRender nextRender() const;
    // How many estimates have run to their end, for tests that wait for one.
    int finishedRuns() const { return m_finishedRuns; }

    FoldHeader* header() const { return m_header; }
    QPushButton* boardButton() const { return m_boardButton; }
    LedgerBoard* board() const;

public slots:
    void setListing(std::optional<QUuid> id);
    void setExpanded(bool expanded);
    void openBoard();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void listingsChanged();
    void restartEstimate();
    void afterSettling(quint64 run);
    void finishRun(std::optional<double> cost);
    void render();
    void renderSpent();
    void renderNextRender();
    void renderMonth();

    SpendLedger& m_ledger;
    ProjectStore& m_store;
    Defaults& m_defaults;
    std::shared_ptr<ProviderKeys> m_keys;
    std::shared_ptr<Clock> m_clock;

    std::optional<QUuid> m_listingId;
    std::optional<Project> m_listing;
    std::optional<bool> m_keySaved;
    std::optional<double> m_estimatedCost;
    bool m_estimating = false;
    bool m_expanded;
    quint64 m_run = 0;
    int m_finishedRuns = 0;
    TaskHandle m_settling;

    FoldHeader* m_header;
    QLabel* m_foldedBudget;
    QWidget* m_body;
    QWidget* m_spent;
    QVBoxLayout* m_spentLayout;
    QWidget* m_next;
    QVBoxLayout* m_nextLayout;
    QWidget* m_month;
    QVBoxLayout* m_monthLayout;
    QPushButton* m_boardButton;
    QPointer<LedgerBoard> m_board;
};
