/*
 * Shows three buttons, each of which creates a new sheet over the bar's window. The sheets open
 * without blocking, so results come back later as signals, and the two search sheets have theirs
 * passed on through the bar's own captured(). The store is held by reference and handed to each
 * sheet, so it must outlive them all.
 */
#include "Features/Branding/Discovery/BrandDiscoveryBar.h"

#include "Features/Branding/Discovery/AgentSearchView.h"
#include "Features/Branding/Discovery/BrokerageSearchView.h"
#include "Features/Branding/Discovery/MarketSweepView.h"

#include <QPushButton>
#include <QVBoxLayout>

BrandDiscoveryBar::BrandDiscoveryBar(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    m_findBrokerage = new QPushButton(QStringLiteral("Find Brokerage\u2026"));
    m_findAgent = new QPushButton(QStringLiteral("Find Agent\u2026"));
    m_sweep = new QPushButton(QStringLiteral("Market Sweep\u2026"));
    for (QPushButton* button : {m_findBrokerage, m_findAgent, m_sweep}) {
        // Keeps Enter from pressing one of these buttons if the bar is placed inside a dialog.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(m_findBrokerage, &QPushButton::clicked, this, &BrandDiscoveryBar::openBrokerageSearch);
    connect(m_findAgent, &QPushButton::clicked, this, &BrandDiscoveryBar::openAgentSearch);
    connect(m_sweep, &QPushButton::clicked, this, &BrandDiscoveryBar::openSweep);
}

void BrandDiscoveryBar::openBrokerageSearch()
{
    auto* sheet = new BrokerageSearchView(m_store, window());
    // open() returns at once, so the sheet must live on the heap and free itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &BrokerageSearchView::captured, this, &BrandDiscoveryBar::captured);
    sheet->open();
}

void BrandDiscoveryBar::openAgentSearch()
{
    auto* sheet = new AgentSearchView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &AgentSearchView::captured, this, &BrandDiscoveryBar::captured);
    sheet->open();
}

void BrandDiscoveryBar::openSweep()
{
    // No captured() connection here: the bar reports nothing from a sweep.
    auto* sheet = new MarketSweepView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
