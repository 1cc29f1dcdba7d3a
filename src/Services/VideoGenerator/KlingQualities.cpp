/*
 * Looks up what a quality tier stands for in one constant table and reads the chosen tier from the
 * settings. Each accessor goes through tier, so a row is the single place to change an endpoint,
 * model tag or price.
 */
#include "Services/VideoGenerator/KlingQualities.h"

#include "Platform/Defaults.h"

namespace {

struct Tier {
    KlingQuality quality;
    const char* endpoint;
    const char* model;
    double perSecond;
    double perClip;
};

// Rows must stay in the order of the enumerator values, because tier uses the value as the index.
// The two prices must agree as well: 0.112 a second times 5 is 0.56 for pro.
constexpr Tier tiers[] = {
    {KlingQuality::standard, "fal-ai/kling-video/v3/standard/image-to-video", "kling-v3-std-cfg085", 0.084, 0.42},
    {KlingQuality::pro, "fal-ai/kling-video/v3/pro/image-to-video", "kling-v3-pro-cfg085", 0.112, 0.56},
    {KlingQuality::ultra4K, "fal-ai/kling-video/v3/4k/image-to-video", "kling-v3-4k-cfg085", 0.42, 2.10},
};

const Tier& tier(KlingQuality quality)
{
    return tiers[static_cast<int>(quality)];
}

}  // namespace

namespace KlingQualities {

QList<KlingQuality> all() { return enumAllCases<KlingQuality>(); }
QString rawValue(KlingQuality quality) { return enumStored(quality); }
QString endpoint(KlingQuality quality) { return QString::fromLatin1(tier(quality).endpoint); }
QString modelVersion(KlingQuality quality) { return QString::fromLatin1(tier(quality).model); }
double dollarsPerSecond(KlingQuality quality) { return tier(quality).perSecond; }
double dollarsPerFiveSecondClip(KlingQuality quality) { return tier(quality).perClip; }

std::optional<KlingQuality> fromRawValue(const QString& raw)
{
    return enumFromStored<KlingQuality>(raw);
}

QString costLabel(KlingQuality quality)
{
    // Pro reads "$0.112/s (~$0.56 per 5s clip)".
    return QString::asprintf("$%.3f/s (~$%.2f per 5s clip)", tier(quality).perSecond, tier(quality).perClip);
}

KlingQuality current(const Defaults& defaults)
{
    // A missing setting and an unrecognized one both end at standard.
    return fromRawValue(defaults.stringValue(QString::fromLatin1(settingsKey)).value_or(QString()))
        .value_or(KlingQuality::standard);
}

}  // namespace KlingQualities
