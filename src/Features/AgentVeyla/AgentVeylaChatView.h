#pragma once

#include "Services/Assistant/AgentVeylaChat.h"

#include <QWidget>

#include <functional>
#include <optional>

class AgentVeylaChatModel;
class ComposerEdit;
class KeyPresence;
class ProjectStore;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class SpendLedger;
struct Project;

// The assistant's chat mode, while an Anthropic key is stored: the header with the voice menu
// and "New", the conversation, and the composer or the interview's confirmation. Everything it
// shows is the chat model's; it keeps only the draft. Main thread.
class AgentVeylaChatView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        AgentVeylaChatModel& chat;
        ProjectStore& store;
        SpendLedger* ledger;
        const KeyPresence& presence;
        std::function<const Project*()> listing;  // none outside a listing
    };

    explicit AgentVeylaChatView(Inputs inputs, QWidget* parent = nullptr);

    ComposerEdit* composer() const { return m_composer; }
    QToolButton* sendButton() const { return m_send; }
    QToolButton* voiceButton() const { return m_voice; }
    QPushButton* newButton() const { return m_new; }

    QStringList starterPrompts() const;
    AgentVeylaChat::Context makeContext() const;
    void sendDraft(const QString& text);
    // The open listing as the assistant is told of it: its name and what media it holds.
    static QString listingDescription(const Project& project);

private:
    QWidget* makeHeader();
    QWidget* makeComposer();
    QWidget* makeIntro();
    QWidget* makeConfirmation(const UserProfile& proposed);
    QWidget* bubble(const QString& text, bool fromUser);
    void refresh();
    void refreshHeader();
    void refreshSendButton();

    Inputs m_in;
    QToolButton* m_voice = nullptr;
    QPushButton* m_new = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_conversation = nullptr;
    QStackedWidget* m_bottom = nullptr;
    QWidget* m_confirmation = nullptr;
    ComposerEdit* m_composer = nullptr;
    QToolButton* m_send = nullptr;
    qsizetype m_shownMessages = -1;
    std::optional<QString> m_restoredQuestion;
};
