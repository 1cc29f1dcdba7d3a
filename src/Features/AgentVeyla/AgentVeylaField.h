#pragma once

#include "Services/Assistant/AgentVeylaVoice.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Support/SpendLedger.h"

#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>

class AgentVeylaChatModel;
class AgentVeylaPanel;
class KeyPresence;
class ProjectStore;
class ReplyPlayer;
class Tasks;
struct Project;

// The toolbar's "Ask Agent Veyla": opens the assistant's panel in a popover below the button,
// at the panel's fixed size. The field owns the conversation and the search text, so both
// survive closing and reopening; each field holds its own. Main thread.
class AgentVeylaField : public QToolButton {
    Q_OBJECT
public:
    struct Services {
        ProjectStore& store;
        std::function<SpendLedger*()> ledger;  // asked at each opening; none before the window has one
        KeyPresence& presence;
        Tasks& tasks;
        std::function<ClaudeConnection()> connection;
        AgentVeylaVoice::GeneratorFor speech;
        std::shared_ptr<ReplyPlayer> player;
        std::function<void()> openSettings;
    };

    // `listing`: the open listing, asked at each use; none outside a listing.
    AgentVeylaField(Services services, std::function<const Project*()> listing, QWidget* parent = nullptr);
    ~AgentVeylaField() override;

    AgentVeylaChatModel& chat() const { return *m_chat; }
    const QString& query() const { return m_query; }
    // The popover while it is open; null otherwise.
    QWidget* popover() const { return m_popover; }
    AgentVeylaPanel* panel() const;

public slots:
    void openPanel();

private:
    Services m_services;
    std::function<const Project*()> m_listing;
    AgentVeylaChatModel* m_chat;
    QString m_query;
    QPointer<QWidget> m_popover;
    QPointer<AgentVeylaPanel> m_panel;
};
