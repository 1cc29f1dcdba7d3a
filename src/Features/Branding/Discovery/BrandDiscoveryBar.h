#pragma once

#include <QUuid>
#include <QWidget>

class ProjectStore;
class QPushButton;

// The Branding section's row of discovery actions: "Find Brokerage…", "Find Agent…" and
// "Market Sweep…", each opening its sheet window-modal over the window (the sheet deletes itself
// when closed). A record a search creates is reported through captured(). Main thread.
class BrandDiscoveryBar : public QWidget {
    Q_OBJECT
public:
    explicit BrandDiscoveryBar(ProjectStore& store, QWidget* parent = nullptr);

    QPushButton* findBrokerageButton() const { return m_findBrokerage; }
    QPushButton* findAgentButton() const { return m_findAgent; }
    QPushButton* sweepButton() const { return m_sweep; }

signals:
    void captured(const QUuid& id);

public slots:
    void openBrokerageSearch();
    void openAgentSearch();
    void openSweep();

private:
    ProjectStore& m_store;
    QPushButton* m_findBrokerage;
    QPushButton* m_findAgent;
    QPushButton* m_sweep;
};
