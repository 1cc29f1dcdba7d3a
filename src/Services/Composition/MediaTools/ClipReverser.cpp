#include "Services/Composition/MediaTools/ClipReverser.h"

namespace ClipReverser {

QString ReverseError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack:
        return QStringLiteral("%1 has no video track to reverse.").arg(detail);
    case Kind::readFailed:
        return QStringLiteral("Reading the clip for reverse failed: %1").arg(detail);
    case Kind::writeFailed:
        return QStringLiteral("Writing the reversed clip failed: %1").arg(detail);
    case Kind::emptyWindow:
        return QStringLiteral("The trimmed window is too short to reverse.");
    case Kind::cancelled:
        return QStringLiteral("Reversing the clip was cancelled.");
    }
    return detail;
}

std::expected<void, ReverseError> reverse(const QString&, double, double, const QString&, std::stop_token)
{
    return std::unexpected(ReverseError{ReverseError::Kind::writeFailed, QStringLiteral("not available yet")});
}

}  // namespace ClipReverser
