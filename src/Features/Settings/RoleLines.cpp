/*
 * Gives the role picker its choices, labels and explanatory lines, all derived from the role value
 * alone.
 */
#include "Features/Settings/RoleLines.h"

namespace RoleLines {

QList<UserRole> choices()
{
    QList<UserRole> roles;
    // Order and content come from the enum's own table, so a role added there appears in the
    // picker without a change here.
    for (const auto& entry : enumEntries<UserRole>())
        roles.append(entry.value);
    return roles;
}

QString label(UserRole role)
{
    return enumLabel(role);
}

QString line(UserRole role)
{
    switch (role) {
    case UserRole::freelanceCreator:
        return QStringLiteral("You shoot for many clients across different brokerages.");
    case UserRole::brokerageMarketing:
        return QStringLiteral("You market listings for one brokerage and a team of agents.");
    case UserRole::soloAgent:
        return QStringLiteral("You create videos for your own listings.");
    case UserRole::unspecified:
        return QStringLiteral("Pick the one that fits best \u2014 it tailors Agent Veyla's help.");
    case UserRole::other:
        return QStringLiteral("Tell us in your own words.");
    }
    // Reached only for a value outside the listed roles, which gets an empty line instead of
    // undefined behaviour.
    return {};
}

}  // namespace RoleLines
