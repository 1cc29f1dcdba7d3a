#pragma once

#include "Features/Settings/KeyFieldState.h"
#include "Features/Settings/SettingsContext.h"
#include "Services/Keychain/KeychainStore.h"

#include <QWidget>

#include <array>

class ActivitySpinner;
class KeyringWatch;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "API Keys" tab: per paid provider a password field that is never filled from the keyring,
// Save, Test Key and a status line, and the quality tier of AI clips. Keyring calls and key tests
// run on the context's workers; a test still stores a passed key when the tab is gone by then.
// Main thread.
class ApiKeysTab : public QWidget {
    Q_OBJECT
public:
    using Provider = KeychainStore::Provider;

    explicit ApiKeysTab(SettingsContext context, QWidget* parent = nullptr);

    const KeyFieldState& state(Provider provider) const { return m_sections[int(provider)].state; }
    QLineEdit* field(Provider provider) const { return m_sections[int(provider)].field; }
    QPushButton* saveButton(Provider provider) const { return m_sections[int(provider)].save; }
    QPushButton* testButton(Provider provider) const { return m_sections[int(provider)].test; }
    QLabel* statusLabel(Provider provider) const { return m_sections[int(provider)].status; }
    QComboBox* qualityPicker() const { return m_quality; }
    // Says so while the keyring keeps this tab's calls waiting.
    const KeyringWatch& keyringWatch() const { return *m_watch; }
    // Keyring or provider work of this tab is still out.
    bool isBusy() const { return m_pending > 0; }

    static QString header(Provider provider);

public slots:
    // Reads again which providers have a key on file; done each time the tab shows.
    void refresh();
    void save(Provider provider);
    void test(Provider provider);

signals:
    // A refresh, a save or a test has ended and its outcome is shown.
    void updated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Section {
        KeyFieldState state;
        QLineEdit* field = nullptr;
        QPushButton* save = nullptr;
        QPushButton* test = nullptr;
        ActivitySpinner* spinner = nullptr;
        QLabel* status = nullptr;
    };

    QWidget* makeSection(Provider provider);
    QWidget* makeQuality();
    void render(Provider provider);
    void finished();

    SettingsContext m_context;
    KeyringWatch* m_watch = nullptr;
    std::array<Section, 3> m_sections;
    QComboBox* m_quality = nullptr;
    int m_pending = 0;
};
