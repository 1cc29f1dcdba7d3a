#pragma once

#include "Models/Branding/AgentProfile.h"

#include <QString>

// The words and sizes of the blueprint manager that follow from the data: cap values, names
// that may be empty, and the height of the agent-defaults form. Pure.
namespace BlueprintText {

// 0 reads as `none` ("No cap", "Every shot"); 1 as "1 shot"; more as "<n> shots".
QString cap(qint64 value, const QString& none);
QString perZoneCap(qint64 value);
QString filmLength(qint64 value);
// "Untitled" for an empty name.
QString name(const QString& blueprintName);
// The agent's printed name, else the profile's name.
QString agent(const AgentProfile& agent);
// 34 points a picker plus 68, never more than 170: further agents scroll.
int agentFormHeight(qsizetype agents);

}  // namespace BlueprintText
