/*
 * Holds the process-wide action table, built on first use with just the keyring check filled in.
 */
#include "Features/Inspector/Style/InspectorActions.h"

#include "Services/Keychain/KeychainStore.h"

InspectorActions& InspectorActions::shared()
{
    static InspectorActions actions = [] {
        InspectorActions made;
        made.anthropicKeyExists = [] { return KeychainStore::exists(QStringLiteral("anthropic-api-key")); };
        return made;
    }();
    return actions;
}
