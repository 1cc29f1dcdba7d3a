#pragma once

#include "Features/Ledger/ProviderChecks.h"
#include "Features/Ledger/ProviderConnection.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

class ActivitySpinner;
class Defaults;
class FoldHeader;
class ProviderKeys;
class ProviderRow;
class QLabel;
class QPushButton;
class QToolButton;
class SpendLedger;

// The sidebar panel that tells whether each paid AI provider can be used: per provider its key
// status, its on/off switch, its credit gauge and its billing page, with a key test and a way to
// let the keyring ask again for keys it would not hand out. Keys are read and checked on workers,
// one provider after the other; once any check has ever passed, the panel checks the switched-on
// providers by itself each time it comes on screen or is opened.
class ConnectionStatusPanel : public QWidget {
    Q_OBJECT
public:
    using Provider = KeychainStore::Provider;

    static inline const QString expandedKey = QStringLiteral("sidebarExpandConnections");
    // How long a key read may keep a test waiting before the panel says so, and before the test
    // gives up on the keyring (whose prompt may wait for the user forever).
    static constexpr Clock::Duration keyringPatience = std::chrono::milliseconds(1000);
    static constexpr Clock::Duration keyringDeadline = std::chrono::seconds(60);
    static inline const QString keyringWaitingText =
        QStringLiteral("Test is waiting for the keyring\u2026 If your desktop asks you to choose or enter a keyring "
                       "password, answer it there to go on.");
    static inline const QString keyringGaveUpText =
        QStringLiteral("The keyring didn\u2019t answer within a minute, so the keys weren\u2019t tested. Answer or "
                       "dismiss its prompt, then click Test again.");
    static inline const QString knownGoodKey = QStringLiteral("connectionsKnownGood");

    ConnectionStatusPanel(SpendLedger& ledger, Defaults& defaults, std::shared_ptr<ProviderKeys> keys,
                          ProviderChecks checks, std::shared_ptr<Clock> clock, QWidget* parent = nullptr);
    ~ConnectionStatusPanel() override;

    const ProviderConnection& connection(Provider provider) const;
    bool isExpanded() const { return m_expanded; }
    bool isTesting() const { return m_testing; }
    bool isReauthorizing() const { return m_reauthorizing; }
    bool needsReauth() const;
    bool knownGood() const;

    FoldHeader* header() const { return m_header; }
    ProviderRow* row(Provider provider) const;
    QWidget* banner() const { return m_banner; }
    QToolButton* testButton() const { return m_test; }
    QToolButton* keysButton() const { return m_keysButton; }
    QPushButton* reauthorizeButton() const { return m_reauthorize; }
    // What a test says of the keyring: that it waits on it, or why it stopped waiting.
    QLabel* keyringNote() const { return m_keyringNote; }

public slots:
    void setExpanded(bool expanded);
    // Re-derives the statuses and switches from the keyring without reading any key.
    void refresh();
    // Checks the switched-on providers' keys; a test asked for while one runs follows it.
    void testAll();
    // Reads every saved key again, which lets the keyring ask the user to unlock it.
    void reauthorize();

signals:
    // "Keys…" and "Or re-enter keys…".
    void settingsRequested();
    // A refresh, a test step or a re-authorization was applied.
    void updated();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProviderConnection& state(Provider provider);
    void refreshThen(std::function<void()> then);
    void runTestStep(int index);
    void finishTest();
    // A key read of the test `round` went out to the keyring, or came back.
    void keyringEntered(unsigned round);
    void keyringLeft(unsigned round);
    void giveUpOnKeyring();
    void setEnabledFor(Provider provider, bool on);
    double dollarsPerClip() const;
    void render();

    SpendLedger& m_ledger;
    Defaults& m_defaults;
    std::shared_ptr<ProviderKeys> m_keys;
    ProviderChecks m_checks;
    std::shared_ptr<Clock> m_clock;

    std::array<ProviderConnection, 3> m_connections;
    bool m_expanded;
    bool m_testing = false;
    bool m_testQueued = false;
    bool m_reauthorizing = false;
    TaskHandle m_running;
    // Each test has its own round; what comes back from an abandoned one is dropped.
    unsigned m_testRound = 0;
    int m_keyringOut = 0;
    bool m_keyringWaiting = false;
    QString m_testNote;
    TaskHandle m_keyringPatience;
    TaskHandle m_keyringDeadline;

    FoldHeader* m_header;
    ActivitySpinner* m_spinner;
    QToolButton* m_test;
    QToolButton* m_keysButton;
    std::array<ProviderRow*, 3> m_rows{};
    QWidget* m_rowArea;
    QWidget* m_banner;
    QPushButton* m_reauthorize;
    ActivitySpinner* m_reauthSpinner;
    QLabel* m_keyringNote;
};
