#pragma once

#include "Platform/Tasks.h"

#include <QMap>
#include <QString>

#include <optional>

// Anonymous usage signals (launches, finished and failed renders), sent only when the user has
// opted in. A signal carries its name, a hash of a random install identifier, this process's
// session identifier and at most one number or a fixed payload: never listing content, file
// names or keys. Fire and forget: nothing is queued, retried, stored or read back.
namespace Telemetry {

// Settings. The app identifier has no built-in value: until a deployment sets one, nothing is sent.
inline const QString kOptInKey = QStringLiteral("telemetry.optIn");
inline const QString kInstallIDKey = QStringLiteral("telemetry.installID");
inline const QString kIngestURLKey = QStringLiteral("telemetry.ingestURL");
inline const QString kAppIDKey = QStringLiteral("telemetry.appID");
inline const QString kDefaultIngestURL = QStringLiteral("https://nom.telemetrydeck.com");

// Never waits for the network and never fails: the request runs on the shared worker pool.
void send(const QString& type, const QMap<QString, QString>& payload = {}, std::optional<double> floatValue = std::nullopt);

// The same on the given pool. Answers the request's handle, or an invalid one when nothing is
// sent (opted out, no app identifier, no usable address).
TaskHandle sendOn(Tasks& tasks, const QString& type, const QMap<QString, QString>& payload = {},
                  std::optional<double> floatValue = std::nullopt);

// A random upper-case UUID, the same for every signal of this process.
QString sessionID();

}  // namespace Telemetry
