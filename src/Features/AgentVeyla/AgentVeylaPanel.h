#pragma once

#include <QWidget>

#include <functional>

class AgentVeylaChatModel;
class AgentVeylaChatView;
class AgentVeylaHelpView;
class KeyPresence;
class ProjectStore;
class QStackedWidget;
class SpendLedger;
struct Project;

// The assistant's panel: chat mode while an Anthropic key is stored, else the help search. The
// mode follows the cached key presence, never a keyring call per look. The search text and the
// conversation live in the host field; the panel keeps only its selected topic and its draft,
// and is made anew at each opening. Main thread.
class AgentVeylaPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{380, 520};

    struct Inputs {
        QString& query;
        AgentVeylaChatModel& chat;
        std::function<const Project*()> listing;  // none outside a listing
        ProjectStore& store;
        SpendLedger* ledger;
        const KeyPresence& presence;
        std::function<void()> openSettings;
    };

    explicit AgentVeylaPanel(Inputs inputs, QWidget* parent = nullptr);

    bool isChatMode() const;
    // The view of each mode, made when the mode is first shown; null before.
    AgentVeylaHelpView* helpView() const { return m_help; }
    AgentVeylaChatView* chatView() const { return m_chat; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseMode();

    Inputs m_in;
    QStackedWidget* m_stack;
    AgentVeylaHelpView* m_help = nullptr;
    AgentVeylaChatView* m_chat = nullptr;
};
