/*
 * Sends one usage signal as an HTTP POST, after checking the settings for consent, an app
 * identifier and a usable address. Those checks come before the install identifier is touched, so
 * a user who has not opted in never gets one. The request is built on the calling thread and then
 * moved into a task on the pool, which does the sending and drops the result.
 */
#include "Support/Telemetry.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Json.h"
#include "Platform/TextForms.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Starts with a slash, which is why endpoint strips those at the end of the base.
const QString kNamespacePath = QStringLiteral("/v2/namespace/com.morrowicklabs/");

// A base path of "/in//" is cut to "/in" before the namespace path is added, so no double slash
// appears. Without a host, or with a scheme other than http or https, there is no address and
// sendOn stops.
std::optional<QUrl> endpoint(const Defaults& defaults)
{
    QString base = defaults.stringValue(Telemetry::kIngestURLKey).value_or(Telemetry::kDefaultIngestURL);
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + kNamespacePath, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return std::nullopt;
    return url;
}

// Made and stored the first time a signal is about to go out; never changed afterwards.
QString installID(Defaults& defaults)
{
    // A stored but empty identifier counts as none and is replaced.
    if (auto stored = defaults.stringValue(Telemetry::kInstallIDKey); stored && !stored->isEmpty())
        return *stored;
    const QString made = TextForms::uuidText(QUuid::createUuid());
    defaults.setString(Telemetry::kInstallIDKey, made);
    return made;
}

// The hash is stable, so signals of one install share a user value of 64 hex digits, and the
// identifier itself stays out of the request.
QString clientUser(const QString& installID)
{
    return QString::fromLatin1(QCryptographicHash::hash(installID.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

namespace Telemetry {

QString sessionID()
{
    // A function-local static is initialized once even when several threads arrive together, so
    // they all get the same identifier.
    static const QString id = TextForms::uuidText(QUuid::createUuid());
    return id;
}

TaskHandle sendOn(Tasks& tasks, const QString& type, const QMap<QString, QString>& payload,
                  std::optional<double> floatValue)
{
    Defaults& defaults = Defaults::standard();
    // The setting is an optional: one that was never set differs from true and so counts as opted
    // out.
    if (defaults.boolValue(kOptInKey) != true)
        return {};
    const QString appID = defaults.stringValue(kAppIDKey).value_or(QString());
    if (appID.isEmpty())
        return {};
    const auto url = endpoint(defaults);
    if (!url)
        return {};

    QJsonObject signal{
        {QStringLiteral("appID"), appID},
        {QStringLiteral("clientUser"), clientUser(installID(defaults))},
        {QStringLiteral("type"), type},
        {QStringLiteral("sessionID"), sessionID()},
        {QStringLiteral("isTestMode"), false},
    };
    if (floatValue)
        signal.insert(QStringLiteral("floatValue"), *floatValue);
    if (!payload.isEmpty()) {
        QJsonObject members;
        // Payload values go out as JSON strings, even those that look like numbers.
        for (auto it = payload.begin(); it != payload.end(); ++it)
            members.insert(it.key(), it.value());
        signal.insert(QStringLiteral("payload"), members);
    }
    // JSON has no form for these.
    if (floatValue && !std::isfinite(*floatValue))
        return {};

    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    // The body is an array holding this single signal.
    request.body = Json::serialize(QJsonArray{signal}, false);
    request.timeout = 60s;
    // Whatever comes back, or fails to, is of no interest: the signal is simply lost.
    return tasks.run([request = std::move(request)](std::stop_token stop) { (void)HttpClient().send(request, stop); });
}

// Uses the shared pool and ignores the handle, so a caller that needs to follow the request has to
// use sendOn.
void send(const QString& type, const QMap<QString, QString>& payload, std::optional<double> floatValue)
{
    sendOn(Tasks::shared(), type, payload, floatValue);
}

}  // namespace Telemetry
