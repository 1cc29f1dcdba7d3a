#include "Services/Composition/MediaTools/ClipEffectsBaker.h"

namespace ClipEffectsBaker {

QString BakeError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack:
        return detail + QStringLiteral(" has no video track.");
    case Kind::readFailed:
        return QStringLiteral("Reading the clip for effects failed: ") + detail;
    case Kind::writeFailed:
        return QStringLiteral("Writing the corrected clip failed: ") + detail;
    case Kind::emptyWindow:
        return QStringLiteral("The trimmed window is too short.");
    case Kind::cancelled:
        return QStringLiteral("Baking the clip's look was cancelled.");
    }
    return detail;
}

std::expected<void, BakeError> bake(const QString&, double, double, const std::optional<WhiteBalance>&,
                                    const std::optional<ClipLight>&, const std::optional<ClipLens>&, double,
                                    const std::optional<SpeedRamp>&, const std::optional<QList<SpeedSection>>&,
                                    const QString&, std::stop_token)
{
    return std::unexpected(BakeError{BakeError::Kind::writeFailed, QStringLiteral("not available yet")});
}

}  // namespace ClipEffectsBaker
