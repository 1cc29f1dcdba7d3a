#pragma once

#include "Platform/EnumTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

// Where the agent licence lookup opens. Every address is built from parts (query items), so a
// typed name can never change which site opens.
enum class AgentLookupSource { stateBoard, arello, realtorCom, google };

template <>
struct EnumTraits<AgentLookupSource> {
    static constexpr EnumEntry<AgentLookupSource> entries[] = {
        {AgentLookupSource::stateBoard, "stateBoard", "State Board"},
        {AgentLookupSource::arello, "arello", "ARELLO"},
        {AgentLookupSource::realtorCom, "realtorCom", "Realtor.com"},
        {AgentLookupSource::google, "google", "Google"},
    };
};

namespace AgentLookup {

inline const QString stateKey = QStringLiteral("Quintara.agentLookupState");

// The 50 states and DC by two-letter code.
const QMap<QString, QString>& stateNames();
// States whose licensing board has a page that takes a name in its address.
const QList<QString>& verifiedBoards();
QUrl arelloURL();

// The page to open for the source, the agent's name and a state code (may be empty).
QUrl searchURL(AgentLookupSource source, const QString& name, const QString& stateCode);

}  // namespace AgentLookup
