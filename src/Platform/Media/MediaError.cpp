#include "Platform/Media/MediaError.h"

namespace {

QString withDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, detail);
}

}  // namespace

QString MediaError::description() const
{
    switch (code) {
    case Code::refusedPath:
        return QStringLiteral("“%1” is not a file on this computer").arg(path);
    case Code::openFailed:
        return withDetail(QStringLiteral("Could not open “%1”").arg(path), detail);
    case Code::noVideoTrack:
        return QStringLiteral("“%1” has no video").arg(path);
    case Code::noAudioTrack:
        return QStringLiteral("“%1” has no audio").arg(path);
    case Code::noFrame:
        return withDetail(QStringLiteral("No frame of “%1” near that time").arg(path), detail);
    case Code::decodeFailed:
        return withDetail(QStringLiteral("Could not decode “%1”").arg(path), detail);
    case Code::encodeFailed:
        return withDetail(QStringLiteral("Could not write “%1”").arg(path), detail);
    case Code::invalidRequest:
        return withDetail(QStringLiteral("Cannot process “%1”").arg(path), detail);
    case Code::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}
