/*
 * Keeps the folders to import beside the smaller list of those whose access was started here, and
 * holds the typed details until applyTo copies them onto a finished listing. Adding and removing
 * change both lists together, so each started access is stopped once, by remove or by
 * releaseOwned.
 */
#include "Features/ProjectLibrary/NewListingDraft.h"

#include "Features/Shared/AddressField.h"
#include "Features/Shared/ListingName.h"
#include "Models/Listing/Project.h"
#include "Platform/SecurityScope.h"

#include <QFileInfo>

#include <utility>

NewListingDraft::NewListingDraft(QStringList folders)
    : m_folders(std::move(folders))
{
}

void NewListingDraft::addPicked(const QStringList& picked)
{
    for (const QString& folder : picked) {
        if (m_folders.contains(folder))
            continue;
        // A folder is owned only if access really started, so a later stop has a start to match;
        // it is listed either way.
        if (SecurityScope::startAccess(folder))
            m_ownedScopes.append(folder);
        m_folders.append(folder);
    }
}

void NewListingDraft::remove(const QString& folder)
{
    m_folders.removeAll(folder);
    if (m_ownedScopes.removeOne(folder))
        SecurityScope::stopAccess(folder);
}

void NewListingDraft::releaseOwned()
{
    for (const QString& folder : std::as_const(m_ownedScopes))
        SecurityScope::stopAccess(folder);
    // Clearing the list makes a second call do nothing, which matters because the sheet releases
    // on closing and again when destroyed.
    m_ownedScopes.clear();
}

void NewListingDraft::followPickedAddress(const QString& address)
{
    // After a pick fills in "12 Oak St", a second pick may replace it, but once the user edits it
    // to "Oak House" the name stays.
    if (!name.isEmpty() && (!nameAutoFilled || name != *nameAutoFilled))
        return;
    name = AddressField::streetPart(address);
    nameAutoFilled = name;
}

QString NewListingDraft::namePlaceholder() const
{
    if (m_folders.isEmpty())
        return QStringLiteral("Follows the address");
    return QStringLiteral("Follows the address (or %1)").arg(QFileInfo(m_folders.first()).fileName());
}

void NewListingDraft::applyTo(Project& listing) const
{
    const QString trimmedAddress = address.trimmed();
    QString trimmedName = ListingName::trimmed(name);
    // The street stands in only when nothing is left of the name after trimming; with no address
    // either, the listing keeps the name it has.
    if (trimmedName.isEmpty() && !trimmedAddress.isEmpty())
        trimmedName = AddressField::streetPart(trimmedAddress);
    if (!trimmedName.isEmpty())
        listing.name = trimmedName;
    if (!trimmedAddress.isEmpty())
        listing.address = trimmedAddress;
    const std::pair<const QString*, QString*> facts[] = {{&price, &listing.price},
                                                         {&beds, &listing.beds},
                                                         {&baths, &listing.baths},
                                                         {&halfBaths, &listing.halfBaths},
                                                         {&sqft, &listing.sqft}};
    for (const auto& [typed, field] : facts) {
        if (!typed->isEmpty())
            *field = *typed;
    }
    if (agentID)
        listing.agentProfileID = agentID;
}
