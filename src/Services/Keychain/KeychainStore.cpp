/*
 * Reads, writes and deletes provider keys by running each keyring job on one dedicated thread
 * while the caller blocks. Public calls first ask unavailableReason() on the caller's thread, then
 * pass their job through onKeyringThread(), and runToEnd() turns its finished signal into a plain
 * return. Reads try the product service before the legacy one and copy a legacy key forward.
 * Writes and removals that get as far as the keyring are announced through KeyWrites.
 */
#include "Services/Keychain/KeychainStore.h"
#include "Services/Keychain/KeyWrites.h"

#include "Platform/Defaults.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace KeychainStore {

namespace {

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");

// qtkeychain runs every job through one executor that belongs to the thread of the first job
// ever started, and answers a job from another thread after it is gone. So every job of the
// process is made, run and ended on this one thread.
QThread& keyringThread()
{
    // The thread is started once, at first use, and is not deleted here: Qt aborts the process
    // when a QThread object is destroyed while it still runs.
    static QThread* thread = [] {
        auto* made = new QThread;
        made->setObjectName(QStringLiteral("keyring"));
        made->start();
        return made;
    }();
    return *thread;
}

// An object with no behaviour of its own. Its thread affinity is what makes a call invoked on it
// run on the keyring thread.
QObject& keyringAnchor()
{
    static QObject* anchor = [] {
        auto* made = new QObject;
        made->moveToThread(&keyringThread());
        return made;
    }();
    return *anchor;
}

// Runs the work on the keyring thread and hands back its result. Capturing locals by reference
// holds up because the caller stays blocked until the work has ended.
template <class Work>
auto onKeyringThread(Work work) -> std::invoke_result_t<Work&>
{
    // A blocking queued call to one's own thread would deadlock, so work that is already on the
    // keyring thread runs directly.
    if (QThread::currentThread() == &keyringThread())
        return work();
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(&keyringAnchor(), [&] { work(); }, Qt::BlockingQueuedConnection);
    } else {
        // The result is assigned from the other thread, so its type must be default-constructible
        // and assignable.
        Result result{};
        QMetaObject::invokeMethod(&keyringAnchor(), [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// The default error is OtherError, so a lookup that never reached the keyring cannot pass for a
// successful one.
struct Lookup {
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

Lookup lookup(const QString& account, const char* service)
{
    if (unavailableReason())
        return {};
    return onKeyringThread([&] {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(service));
        // With the fallback off, the library reports an error when it has no secure store instead
        // of using plain settings.
        job.setInsecureFallback(false);
        job.setKey(account);
        runToEnd(job);
        return Lookup{job.error(), job.binaryData()};
    });
}

std::optional<QString> read(const QString& account, const char* service)
{
    const Lookup found = lookup(account, service);
    if (found.error != QKeychain::NoError || found.data.isEmpty())
        return std::nullopt;
    // Conversion happens when the decoded data is assigned to the QString, so hasError() has to be
    // asked after that line. A stored byte such as 0xFF, which UTF-8 never uses, makes the key
    // read as absent.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(found.data);
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

bool removeFrom(const QString& account, const char* service)
{
    return onKeyringThread([&] {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(service));
        job.setInsecureFallback(false);
        job.setKey(account);
        runToEnd(job);
        // A missing entry counts as removed, so clearing a key that exists under only one of the
        // two services still succeeds.
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    });
}

}  // namespace

void runOnKeyringThread(const std::function<void()>& work)
{
    onKeyringThread(work);
}

QString rawValue(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return QStringLiteral("elevenLabs");
    case Provider::anthropic: return QStringLiteral("anthropic");
    case Provider::fal: return QStringLiteral("fal");
    }
    return {};
}

// These names identify the stored items; changing one would leave keys saved under the old name
// unfound.
QString account(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return QStringLiteral("elevenlabs-api-key");
    case Provider::anthropic: return QStringLiteral("anthropic-api-key");
    case Provider::fal: return QStringLiteral("fal-api-key");
    }
    return {};
}

// For fal this gives "provider.enabled.fal".
QString enabledDefaultsKey(Provider provider)
{
    return QStringLiteral("provider.enabled.") + rawValue(provider);
}

bool isEnabled(Provider provider)
{
    return Defaults::standard().boolValue(enabledDefaultsKey(provider)).value_or(true);
}

bool write(const QString& key, const QString& account)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return remove(account);
    // Checked before the guard is set up, so a write that never reaches the keyring announces
    // nothing.
    if (unavailableReason())
        return false;
    // The guard fires on leaving the function, after the job has ended, and does so for a failed
    // job too. Listeners should therefore look the key up again rather than assume it changed.
    const auto announced = qScopeGuard([&account] { KeyWrites::announce(account); });
    // The Secret Service replaces an item with the same attributes, so this updates in place
    // or adds, leaving one item either way.
    return onKeyringThread([&] {
        QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
        job.setInsecureFallback(false);
        job.setKey(account);
        job.setBinaryData(trimmed.toUtf8());
        runToEnd(job);
        return job.error() == QKeychain::NoError;
    });
}

bool remove(const QString& account)
{
    if (unavailableReason())
        return false;
    const auto announced = qScopeGuard([&account] { KeyWrites::announce(account); });
    // A cleared key must stay cleared: left under the legacy service, the next read would
    // bring it back.
    const bool product = removeFrom(account, kService);
    // Both removals run before the results are combined, so a failure under the product service
    // does not skip the legacy one.
    const bool legacy = removeFrom(account, kLegacyService);
    return product && legacy;
}

bool exists(const QString& account)
{
    // The Secret Service has no presence-only query through qtkeychain; the data read here is
    // dropped at once. An item the user refused access to still counts as present.
    for (const char* service : {kService, kLegacyService}) {
        const QKeychain::Error error = lookup(account, service).error;
        if (error == QKeychain::NoError || error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser)
            return true;
    }
    return false;
}

// An empty or undecodable product item also falls through to the legacy service. The legacy item
// stays where it is after the copy, and the key is returned whether or not the copy succeeded.
std::optional<QString> apiKey(Provider provider)
{
    const QString name = account(provider);
    if (auto key = read(name, kService))
        return key;
    auto legacy = read(name, kLegacyService);
    if (legacy)
        write(*legacy, name);  // a failed copy is tried again on the next read
    return legacy;
}

std::optional<QString> elevenLabsAPIKey() { return apiKey(Provider::elevenLabs); }
std::optional<QString> anthropicAPIKey() { return apiKey(Provider::anthropic); }
std::optional<QString> falAPIKey() { return apiKey(Provider::fal); }

std::optional<QString> unavailableReason()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("The keyring can only be reached once the application has started.");
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("No session bus, so no keyring can be reached (%1).").arg(bus.lastError().message());
    const QDBusConnectionInterface* names = bus.interface();
    if (!names)
        return QStringLiteral("The session bus answers no name queries, so no keyring can be found.");
    const auto registered = names->isServiceRegistered(kSecretServiceName);
    if (registered.isValid() && registered.value())
        return std::nullopt;
    // A keyring that is not running yet still counts as reachable when the bus can start it on
    // demand.
    const auto activatable = names->activatableServiceNames();
    if (activatable.isValid() && activatable.value().contains(kSecretServiceName))
        return std::nullopt;
    return QStringLiteral("No keyring (Secret Service) runs on the session bus.");
}

void runToEnd(QKeychain::Job& job)
{
    // The callers keep their jobs on the stack, so the job must not delete itself when it
    // finishes.
    job.setAutoDelete(false);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // If finished arrives during start(), quit() has come before exec() and would not end it; the
    // flag prevents waiting forever. While the loop runs, calls queued by other threads can be
    // delivered and run nested inside this one.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace KeychainStore
