/*
 * Builds the sentence shown for a failed request from its kind, with the host and any bracketed
 * detail where that kind's wording uses them.
 */
#include "Platform/Net/HttpError.h"

namespace {

QString withDetail(const QString& text, const QString& detail)
{
    // Both values go in with one call, so a "%2" inside the host or detail stays as text.
    return detail.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, detail);
}

}  // namespace

QString HttpError::description() const
{
    switch (kind) {
    case Kind::badRequest:
        return withDetail(QStringLiteral("The request could not be sent"), detail);
    case Kind::cannotConnect:
        return withDetail(QStringLiteral("Could not connect to %1").arg(host), detail);
    case Kind::secureConnectionFailed:
        return withDetail(QStringLiteral("Could not make a secure connection to %1").arg(host), detail);
    case Kind::timedOut:
        return QStringLiteral("%1 did not answer in time").arg(host);
    case Kind::cancelled:
        return QStringLiteral("Cancelled");
    case Kind::transport:
        return withDetail(QStringLiteral("The connection to %1 failed").arg(host), detail);
    case Kind::tooLarge:
        return QStringLiteral("%1 sent more than expected").arg(host);
    }
    // Reached only by a value outside the enumerators; gives a null string.
    return {};
}
