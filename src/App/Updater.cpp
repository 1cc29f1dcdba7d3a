/*
 * Carries a check for updates from the settings to a saved file. checkForUpdates reads the
 * configuration and hands copies to a worker, where check fetches and verifies the feed, compares
 * versions, then fetches, verifies and writes the download. The first step that fails ends the
 * check with an UpdateError. The outcome comes back through a callback that clears m_checking,
 * announces the new state and calls the presenter.
 */
#include "App/Updater.h"

#include "App/UpdateAlert.h"
#include "App/UpdateFeed.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Platform/UpdateSignature.h"
#include "Support/AppPaths.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>


namespace {

// The feed and its signature are a few hundred bytes; anything near these sizes is not ours.
constexpr qint64 kFeedLimit = 1 << 20;
// 4 << 10 is 4096 bytes; the feed's 1 << 20 is 1 MiB.
constexpr qint64 kSignatureLimit = 4 << 10;
// 1 GiB. The cast makes the shift 64 bits wide, so a later 1 << 32 would not overflow an int.
constexpr qint64 kDownloadLimit = qint64(1) << 30;

// Made only by configuration(), after both values passed its tests, so check uses them without
// testing again.
struct Configuration {
    QUrl feed;
    QByteArray publicKey;
};

std::optional<Configuration> configuration()
{
    const Defaults& defaults = Defaults::standard();
    const QUrl feed(defaults.stringValue(Updater::feedURLKey).value_or(QString()).trimmed(), QUrl::StrictMode);
    // An address with another scheme, such as a file: one, counts as not configured.
    if (!feed.isValid() || (feed.scheme() != QLatin1String("https") && feed.scheme() != QLatin1String("http")))
        return std::nullopt;
    const auto key = UpdateSignature::publicKey(defaults.stringValue(Updater::publicKeyKey).value_or(QString()));
    if (!key)
        return std::nullopt;
    return Configuration{feed, *key};
}

// One blocking GET on the calling worker, redirects followed; a stop ends it at once.
std::expected<QByteArray, UpdateError> fetch(const QUrl& url, qint64 limit, std::stop_token stop)
{
    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = limit;
    request.maxRedirects = 5;
    // A download may take long; only a stalled one should fail.
    request.timeout = std::chrono::minutes(30);
    const auto response = HttpClient().send(request, stop);
    if (!response) {
        // Cancelling keeps its own code, so that the alert can stay silent instead of reporting a
        // network failure.
        if (response.error().isCancelled())
            return std::unexpected(UpdateError{UpdateError::Code::cancelled, {}});
        if (response.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(UpdateError{UpdateError::Code::network, QStringLiteral("%1 is larger than expected").arg(url.fileName())});
        return std::unexpected(UpdateError{UpdateError::Code::network, response.error().description()});
    }
    // A 404 is a completed request and not a transport error, so the status needs its own test.
    if (response->status < 200 || response->status > 299)
        return std::unexpected(UpdateError{UpdateError::Code::network,
                                           QStringLiteral("the server answered %1 for %2").arg(response->status).arg(url.fileName())});
    return response->body;
}

// Extends the path and not the whole address, so a query stays last: /feed.json?c=1 becomes
// /feed.json.sig?c=1.
QUrl signatureURL(QUrl feed)
{
    feed.setPath(feed.path() + QStringLiteral(".sig"));
    return feed;
}

// The download's name in the updates folder: the last part of its address, made safe.
QString downloadName(const QUrl& url, const QString& version)
{
    QString name = AppPaths::safeFileComponent(url.fileName());
    // An address ending in a slash has no file name, and a leading dot would hide the file; both
    // get a name built from the version.
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("Quintara-%1").arg(AppPaths::safeFileComponent(version));
    return name;
}

// Runs on a worker, so it takes what it needs as arguments and touches no Updater object. An empty
// optional is a success that found nothing newer.
Updater::Outcome check(const Configuration& config, const QString& installedVersion, std::stop_token stop)
{
    const auto feedBytes = fetch(config.feed, kFeedLimit, stop);
    if (!feedBytes)
        return std::unexpected(feedBytes.error());
    const auto signatureText = fetch(signatureURL(config.feed), kSignatureLimit, stop);
    if (!signatureText)
        return std::unexpected(signatureText.error());
    const auto feedSignature = UpdateSignature::signature(QString::fromLatin1(*signatureText));
    // The signature covers the bytes as received, so they are verified before parsing; JSON
    // written out again could differ in spacing and fail.
    if (!feedSignature || !UpdateSignature::verify(*feedBytes, *feedSignature, config.publicKey))
        return std::unexpected(UpdateError{UpdateError::Code::feedSignatureInvalid, {}});

    // From here on the feed is the key holder's word.
    const auto document = Json::parse(*feedBytes);
    if (!document)
        return std::unexpected(UpdateError{UpdateError::Code::feedMalformed, document.error().description()});
    const auto feed = UpdateFeed::fromJson(document->object());
    if (!feed)
        return std::unexpected(UpdateError{UpdateError::Code::feedMalformed, feed.error().description()});
    // Versions compare number by number, so 1.10.0 is newer than 1.9.0, which a text comparison
    // would get wrong. Text with no leading number gives a null version.
    const QVersionNumber offered = QVersionNumber::fromString(feed->version);
    if (offered.isNull())
        return std::unexpected(UpdateError{UpdateError::Code::feedMalformed, QStringLiteral("it names no version")});
    // An older version in the feed ends here too, so a check does not offer a downgrade.
    if (offered <= QVersionNumber::fromString(installedVersion))
        return std::optional<Updater::Offer>();
    const auto downloadSignature = UpdateSignature::signature(feed->signature);
    // With the feed at /app/feed.json, the url files/new.bin resolves to /app/files/new.bin.
    // Signature and address are both tested before the download, so a bad feed entry costs no
    // transfer.
    const QUrl download = config.feed.resolved(QUrl(feed->url));
    if (!downloadSignature || !download.isValid()
        || (download.scheme() != QLatin1String("https") && download.scheme() != QLatin1String("http")))
        return std::unexpected(UpdateError{UpdateError::Code::feedMalformed, QStringLiteral("its download is not usable")});

    // The whole download is held in memory, up to the limit, because nothing may reach the disk
    // before its signature is verified.
    const auto bytes = fetch(download, kDownloadLimit, stop);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (!UpdateSignature::verify(*bytes, *downloadSignature, config.publicKey))
        return std::unexpected(UpdateError{UpdateError::Code::downloadSignatureInvalid, {}});

    const QString folder = Updater::updatesFolder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return std::unexpected(UpdateError{UpdateError::Code::saveFailed, QStringLiteral("the folder %1 cannot be made").arg(folder)});
    const QString path = folder + u'/' + downloadName(download, feed->version);
    // Written private and not executable: the user decides what to do with it.
    AtomicFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (auto written = AtomicFile::write(path, *bytes, options); !written)
        return std::unexpected(UpdateError{UpdateError::Code::saveFailed, written.error().description()});
    return std::optional<Updater::Offer>(Updater::Offer{feed->version, path, feed->notes});
}

}  // namespace

Updater::Updater(QObject* parent)
    : Updater(QStringLiteral(QUINTARA_VERSION), parent)
{
}

// m_canCheck starts from the current settings, so the first refresh emits only if something has
// changed since.
Updater::Updater(QString installedVersion, QObject* parent)
    : QObject(parent)
    , m_installedVersion(std::move(installedVersion))
    , m_presenter(&UpdateAlert::show)
    , m_canCheck(isConfigured())
{
}

Updater::~Updater()
{
    m_task.cancel();
}

Updater& Updater::shared()
{
    // Owned by the application object when there is one, so it goes before Qt does.
    static QPointer<Updater> instance;
    // The QPointer turns null when the application object deletes the instance, so a later call
    // makes a new one instead of using a dangling pointer.
    if (!instance)
        instance = new Updater(QCoreApplication::instance());
    return *instance;
}

bool Updater::isConfigured()
{
    return configuration().has_value();
}

QString Updater::updatesFolder()
{
    return AppPaths::applicationFolder() + QStringLiteral("/Updates");
}

bool Updater::canCheckForUpdates() const
{
    // Reads the settings again, since m_canCheck only remembers what was last announced.
    return !m_checking && isConfigured();
}

void Updater::checkForUpdates()
{
    if (m_checking)
        return;
    const auto config = configuration();
    if (!config) {
        // The settings may have been emptied since the last announcement, so listeners hear of it
        // before the failure is presented.
        refresh();
        finish(std::unexpected(UpdateError{UpdateError::Code::notConfigured, {}}));
        return;
    }
    // Set before refresh, so that listeners are told false and a second call stops at the guard
    // above.
    m_checking = true;
    refresh();
    Log::info(QStringLiteral("Quintara: checking for updates at %1").arg(config->feed.toDisplayString()));
    // The worker gets copies of the configuration and version, so changing the settings during a
    // check does not affect it.
    m_task = Tasks::shared().run(
        [config = *config, version = m_installedVersion](std::stop_token stop) { return check(config, version, stop); },
        this, [this](Outcome outcome) {
            // Cleared before refresh and finish: listeners then hear that checking is possible
            // again, and a presenter may start another check.
            m_checking = false;
            refresh();
            finish(outcome);
        });
}

void Updater::cancel()
{
    // Only asks the task to stop; m_checking is cleared by the callback and not here.
    m_task.cancel();
}

void Updater::refresh()
{
    const bool canCheck = canCheckForUpdates();
    if (canCheck == m_canCheck)
        return;
    // Stored before the signal goes out, so a slot that calls refresh again does not emit the same
    // value twice.
    m_canCheck = canCheck;
    emit canCheckForUpdatesChanged(canCheck);
}

void Updater::finish(const Outcome& outcome)
{
    if (!outcome)
        Log::info(QStringLiteral("Quintara: update check ended: %1").arg(outcome.error().description()));
    // The presenter may be an empty function, in which case a failure is only logged.
    if (m_presenter)
        m_presenter(outcome);
}
