/*
 * Maps an error code to a sentence for the user, with the detail text inserted where the case has
 * room for one.
 */
#include "App/UpdateError.h"

QString UpdateError::description() const
{
    switch (code) {
    case Code::notConfigured:
        return QStringLiteral("Updates are not set up: an update feed address and a public key are both needed.");
    case Code::network:
        return QStringLiteral("Could not reach the update server: %1.").arg(detail);
    case Code::feedSignatureInvalid:
        return QStringLiteral("The update feed failed its signature check, so it was ignored.");
    case Code::feedMalformed:
        return QStringLiteral("The update feed could not be read: %1.").arg(detail);
    case Code::downloadSignatureInvalid:
        return QStringLiteral("The downloaded update failed its signature check and was discarded.");
    case Code::saveFailed:
        return QStringLiteral("The verified update could not be saved: %1").arg(detail);
    case Code::cancelled:
        return QStringLiteral("The check for updates was cancelled.");
    }
    // Reached only when code holds a value outside the enumeration. Having no default case lets
    // the compiler warn when a new code is left out.
    return QString();
}
