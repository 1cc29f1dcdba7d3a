/*
 * Names the provider and the tier's model so lookups match a real render's clips, while generate
 * reads neither argument and returns a local error for every request.
 */
#include "Features/Render/CachedClipsOnly.h"

#include "Services/VideoGenerator/KlingQualities.h"

QString CachedClipsOnly::providerID() const
{
    return QStringLiteral("kling");
}

QString CachedClipsOnly::modelVersion() const
{
    return KlingQualities::modelVersion(m_quality);
}

std::expected<QByteArray, VideoGeneratorError> CachedClipsOnly::generate(const ClipRequest&, std::stop_token) const
{
    return std::unexpected(VideoGeneratorError::localFailure(
        QStringLiteral("An AI clip of this draft is no longer in the clip cache. Open Fabricate Clips to generate it.")));
}
