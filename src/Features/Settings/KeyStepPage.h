#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Services/Keychain/KeychainStore.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class ActivitySpinner;
class KeyringWatch;
class QLabel;
class QLineEdit;
class QPushButton;

// One key page of the onboarding sheet: how to get the provider's key, a masked field filled with
// the key on file, and "Validate & Save", which checks the key with the provider and stores it
// when it passes. Built afresh each time the page shows; a check that ends after the page is gone
// still stores its key. Main thread.
class KeyStepPage : public QWidget {
    Q_OBJECT
public:
    using Provider = KeychainStore::Provider;

    struct Step {
        Provider provider = Provider::fal;
        QString title;
        QString subtitle;
        QString portalLabel;
        QUrl portalURL;
        QStringList steps;
        QString placeholder;
    };
    static Step fal();
    static Step elevenLabs();

    KeyStepPage(Step step, SettingsContext context, QWidget* parent = nullptr);

    const Step& step() const { return m_step; }
    QLineEdit* field() const { return m_field; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* portalButton() const { return m_portal; }
    QLabel* statusLabel() const { return m_status; }
    const std::optional<QString>& status() const { return m_statusText; }
    bool statusIsError() const { return m_statusIsError; }
    bool isValidating() const { return m_validating; }
    // The key on file has been looked up (and put in the field).
    bool isLoaded() const { return m_loaded; }

public slots:
    void runValidation();

signals:
    void loaded();
    void validated();

private:
    void render();

    Step m_step;
    SettingsContext m_context;
    KeyringWatch* m_watch = nullptr;
    QLineEdit* m_field;
    QPushButton* m_validate;
    QPushButton* m_portal;
    ActivitySpinner* m_spinner;
    QLabel* m_statusIcon;
    QLabel* m_status;
    std::optional<QString> m_statusText;
    bool m_statusIsError = false;
    bool m_validating = false;
    bool m_loaded = false;
};
