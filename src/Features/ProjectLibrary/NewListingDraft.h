#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

struct Project;

// What the new-listing sheet holds until it creates or closes: the shoot folders and what the
// user typed and chose. Folders given at the start stay their giver's to release; folders
// picked here are this draft's, released by releaseOwned.
class NewListingDraft {
public:
    explicit NewListingDraft(QStringList folders = {});

    const QStringList& folders() const { return m_folders; }
    const QStringList& ownedScopes() const { return m_ownedScopes; }
    bool canCreate() const { return !m_folders.isEmpty(); }

    // Appends the picked folders not yet listed, in order, starting access to each.
    void addPicked(const QStringList& picked);
    // Takes every entry of the folder out; access the draft started to it stops.
    void remove(const QString& folder);
    // Stops the access the draft started, once.
    void releaseOwned();

    // A picked address names the listing while the name is empty or still the last one filled
    // in from an address.
    void followPickedAddress(const QString& address);
    // "Follows the address", with the first folder's name as the fallback when there is one.
    QString namePlaceholder() const;

    // Writes what was typed and chosen onto the listing the folders became: the trimmed name
    // (else the street of the trimmed address), the trimmed address, each fact as typed, and
    // the agent; empty entries leave the listing's own values.
    void applyTo(Project& listing) const;

    QString name;
    std::optional<QString> nameAutoFilled;
    QString address;
    QString price;
    QString beds;
    QString baths;
    QString halfBaths;
    QString sqft;
    std::optional<QUuid> agentID;

private:
    QStringList m_folders;
    QStringList m_ownedScopes;
};
