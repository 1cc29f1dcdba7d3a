/*
 * Shows one of two views in a stack, chosen by whether an Anthropic key is present, and swaps them
 * when the key presence reports a change. A view is built the first time its mode comes up and
 * then stays in the stack, so a later swap finds it as it was left. Keyboard focus goes to the
 * view on show.
 */
#include "Features/AgentVeyla/AgentVeylaPanel.h"

#include "Features/AgentVeyla/AgentVeylaChatView.h"
#include "Features/AgentVeyla/AgentVeylaHelpView.h"
#include "Services/Assistant/KeyPresence.h"

#include <QStackedWidget>
#include <QVBoxLayout>

AgentVeylaPanel::AgentVeylaPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(inputs))
    , m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("agentVeylaPanel"));
    setAccessibleName(QStringLiteral("Agent Veyla"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    connect(&m_in.presence, &KeyPresence::changed, this, &AgentVeylaPanel::chooseMode);
    chooseMode();
}

bool AgentVeylaPanel::isChatMode() const
{
    return m_in.presence.has(KeychainStore::Provider::anthropic);
}

void AgentVeylaPanel::chooseMode()
{
    QWidget* shown = nullptr;
    if (isChatMode()) {
        if (!m_chat) {
            m_chat = new AgentVeylaChatView({m_in.chat, m_in.store, m_in.ledger, m_in.presence, m_in.listing});
            m_stack->addWidget(m_chat);
        }
        shown = m_chat;
    } else {
        if (!m_help) {
            m_help = new AgentVeylaHelpView(m_in.query, m_in.store, m_in.openSettings);
            m_stack->addWidget(m_help);
        }
        shown = m_help;
    }
    m_stack->setCurrentWidget(shown);
    setFocusProxy(shown);
    // A hidden panel takes no focus here; showEvent gives it to the current view on opening.
    if (isVisible())
        shown->setFocus();
}

void AgentVeylaPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* shown = m_stack->currentWidget())
        shown->setFocus();
}
