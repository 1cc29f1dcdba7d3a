#pragma once

#include "App/UpdateError.h"
#include "Platform/Tasks.h"

#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

// The update controller behind "Check for Updates…". Updates stay off unless the settings hold
// both a feed address and an Ed25519 public key (there is no built-in key). A check fetches the
// feed and its detached signature, and only a feed signed by that key is believed; a newer
// version it names is downloaded, checked against the signature the feed gives for it, and
// only then saved and offered. The application never runs what it downloads: the offer tells
// the user where the verified file is.
class Updater : public QObject {
    Q_OBJECT
public:
    static inline const QString feedURLKey = QStringLiteral("updates.feedURL");
    static inline const QString publicKeyKey = QStringLiteral("updates.publicKey");

    // A newer version, verified and saved.
    struct Offer {
        QString version;
        QString filePath;
        std::optional<QString> notes;
    };
    // No offer: the installed version is the newest.
    using Outcome = std::expected<std::optional<Offer>, UpdateError>;
    using Presenter = std::function<void(const Outcome&)>;

    explicit Updater(QObject* parent = nullptr);
    // The version the feed is compared with; the build's own version by default.
    Updater(QString installedVersion, QObject* parent);
    ~Updater() override;  // cancels a running check

    // The one the menu uses, created on first use.
    static Updater& shared();

    // Both settings hold a usable value; read afresh at every call.
    static bool isConfigured();
    // Where verified downloads are kept: "<application folder>/Updates".
    static QString updatesFolder();

    // Configured, and no check running.
    bool canCheckForUpdates() const;
    bool isChecking() const { return m_checking; }

    // Starts a user-initiated check on a worker; its outcome goes to the presenter on the main
    // thread. Ignored while a check runs.
    void checkForUpdates();
    void cancel();
    // Reads the settings again and announces a change of canCheckForUpdates(); for whoever
    // changes the update settings.
    void refresh();

    // Replaces the alert that tells the user how a check ended (tests capture it instead).
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    void finish(const Outcome& outcome);

    QString m_installedVersion;
    Presenter m_presenter;
    TaskHandle m_task;
    bool m_checking = false;
    bool m_canCheck = false;  // as last announced
};
