/*
 * Builds each switch's settings key and supplies the value used when nothing is stored: true for
 * features, false for outbound web actions. The overloads without an argument read the standard
 * settings.
 */
#include "Services/LanguageModel/AIControls.h"

#include "Platform/Defaults.h"

namespace AIControls {

QString featureKey(Feature feature)
{
    return QStringLiteral("ai.feature.") + enumStored(feature);
}

bool isEnabled(Feature feature, const Defaults& defaults)
{
    return defaults.boolValue(featureKey(feature)).value_or(true);
}

bool isEnabled(Feature feature)
{
    return isEnabled(feature, Defaults::standard());
}

bool webOutboundEnabled(const Defaults& defaults)
{
    return defaults.boolValue(webOutboundKey).value_or(false);
}

bool webOutboundEnabled()
{
    return webOutboundEnabled(Defaults::standard());
}

}  // namespace AIControls
