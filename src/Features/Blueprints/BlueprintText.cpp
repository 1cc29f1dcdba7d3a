/*
 * Stateless helpers: perZoneCap and filmLength both go through cap and differ only in the wording
 * they pass for zero.
 */
#include "Features/Blueprints/BlueprintText.h"

#include <algorithm>

namespace BlueprintText {

QString cap(qint64 value, const QString& none)
{
    // Negative values read as no limit too.
    if (value <= 0)
        return none;
    return value == 1 ? QStringLiteral("1 shot") : QStringLiteral("%1 shots").arg(value);
}

QString perZoneCap(qint64 value)
{
    return cap(value, QStringLiteral("No cap"));
}

QString filmLength(qint64 value)
{
    return cap(value, QStringLiteral("Every shot"));
}

QString name(const QString& blueprintName)
{
    return blueprintName.isEmpty() ? QStringLiteral("Untitled") : blueprintName;
}

QString agent(const AgentProfile& agent)
{
    return agent.agentName.isEmpty() ? agent.name : agent.agentName;
}

int agentFormHeight(qsizetype agents)
{
    // One agent gives 102, and three reach the limit exactly.
    return int(std::min<qsizetype>(34 * agents + 68, 170));
}

}  // namespace BlueprintText
