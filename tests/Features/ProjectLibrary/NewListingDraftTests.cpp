/*
 * Checks the draft behind a new listing: how its name follows a picked address, what it writes
 * into a project, and how long it holds access to picked folders. Text is set on the draft's
 * fields, and applyTo() then changes only those parts of the project that were filled in. Folders
 * given at construction and folders added later share one list, but the draft opens and closes
 * access only for the later ones.
 */
#include "Features/ProjectLibrary/NewListingDraft.h"
#include "Models/Listing/Project.h"
#include "Platform/SecurityScope.h"
#include "support/TempAppRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(NewListingDraftTest, theNameFollowsPickedAddressesUntilTheUserChangesIt)
{
    // Each step: a pick ("pick:") or the user typing the whole name ("type:"), then the name.
    const struct {
        const char* step;
        const char* name;
    } steps[] = {
        {"pick:12 Oak Lane, Springfield, IL", "12 Oak Lane"},
        {"pick:14 Elm Road, Springfield, IL", "14 Elm Road"},
        {"type:Elm House", "Elm House"},
        {"pick:3 Birch Way, Salem", "Elm House"},
        {"type:", ""},
        {"pick:3 Birch Way, Salem", "3 Birch Way"},
        {"type:3 Birch Way", "3 Birch Way"},
        {"pick:5 Ash Row", "5 Ash Row"},
    };
    // One draft runs through all the steps, so each row depends on those before it. "Elm House"
    // survives a pick, but clearing the name lets the next pick fill it again. Typing exactly the
    // name that was picked does not count as a change, so "5 Ash Row" still replaces it.
    NewListingDraft draft;
    for (const auto& s : steps) {
        const QString step = QString::fromUtf8(s.step);
        if (step.startsWith(u"pick:"))
            draft.followPickedAddress(step.mid(5));
        else
            draft.name = step.mid(5);
        EXPECT_EQ(draft.name, QString::fromUtf8(s.name)) << s.step;
    }

    NewListingDraft typedFirst;
    typedFirst.name = QStringLiteral("Lake Cabin");
    typedFirst.followPickedAddress(QStringLiteral("12 Oak Lane, Springfield"));
    EXPECT_EQ(typedFirst.name, QStringLiteral("Lake Cabin"));
}

TEST(NewListingDraftTest, writesOnlyWhatWasTypedOrChosen)
{
    Project made = Project::make(QStringLiteral("Shoot"), QStringLiteral("Shoot"));
    made.beds = QStringLiteral("2");
    const QUuid agent = QUuid::createUuid();

    NewListingDraft draft;
    // No name is set here, so it comes from the trimmed address up to the first comma.
    draft.address = QStringLiteral("  9 Pine Court, Dover \n");
    draft.price = QStringLiteral(" about 500k ");
    draft.halfBaths = QStringLiteral("1");
    draft.agentID = agent;
    Project withAddress = made;
    draft.applyTo(withAddress);
    EXPECT_EQ(withAddress.name, QStringLiteral("9 Pine Court"));
    EXPECT_EQ(withAddress.address, QStringLiteral("9 Pine Court, Dover"));
    EXPECT_EQ(withAddress.price, QStringLiteral(" about 500k ")) << "facts are stored as typed";
    EXPECT_EQ(withAddress.beds, QStringLiteral("2")) << "an empty fact keeps the listing's";
    EXPECT_EQ(withAddress.halfBaths, QStringLiteral("1"));
    EXPECT_EQ(withAddress.agentProfileID, agent);

    NewListingDraft named;
    // A typed name wins over the address, and unlike the price it is trimmed.
    named.name = QStringLiteral("  Harbour View ");
    named.address = QStringLiteral("1 Quay St, Bath");
    Project withName = made;
    named.applyTo(withName);
    EXPECT_EQ(withName.name, QStringLiteral("Harbour View"));

    NewListingDraft blank;
    blank.name = QStringLiteral("\u00a0\u3000\u200b");
    blank.address = QStringLiteral("1 Quay St, Bath");
    Project withBlank = made;
    blank.applyTo(withBlank);
    EXPECT_EQ(withBlank.name, QStringLiteral("1 Quay St")) << "a name of no-break and zero-width spaces follows the address";

    Project untouched = made;
    NewListingDraft().applyTo(untouched);
    EXPECT_EQ(untouched, made) << "nothing typed leaves the store's name, address and facts";
}

TEST(NewListingDraftTest, foldersPickedHereAreListedOnceAndTheirAccessEndsWithTheDraft)
{
    TempAppRoot root;
    const auto folder = [&](const char* name) {
        const QString path = root.filePath(QString::fromUtf8(name));
        QDir().mkpath(path);
        return path;
    };
    const QString given = folder("Given");
    const QString a = folder("A");
    const QString b = folder("B");
    // Only the path is made, not the folder, so that opening access to it fails.
    const QString missing = root.filePath(QStringLiteral("Missing"));
    {
        NewListingDraft draft({given});
        EXPECT_EQ(draft.namePlaceholder(), QStringLiteral("Follows the address (or Given)"));
        // Given is already listed and A comes twice, yet each appears once, in the order it was
        // first seen.
        draft.addPicked({a, given, a, b, missing});
        EXPECT_EQ(draft.folders(), (QStringList{given, a, b, missing}));
        EXPECT_EQ(draft.ownedScopes(), (QStringList{a, b})) << "a folder whose access fails is listed all the same";
        EXPECT_EQ(SecurityScope::openAccessCount(given), 0) << "the giver's folders stay the giver's";

        // Removing A has to close its access at once, while B, which stays listed, keeps its one
        // opening.
        draft.remove(a);
        draft.remove(given);
        EXPECT_EQ(draft.folders(), (QStringList{b, missing}));
        EXPECT_EQ(SecurityScope::openAccessCount(a), 0);
        EXPECT_EQ(SecurityScope::openAccessCount(b), 1);

        // The second release finds nothing left to close, and the count stays at 0.
        draft.releaseOwned();
        draft.releaseOwned();
        EXPECT_EQ(SecurityScope::openAccessCount(b), 0);
        // B's access is already closed by now, so removing it only shortens the list. With no
        // folders left and nothing typed, nothing can be created.
        draft.remove(b);
        draft.remove(missing);
        EXPECT_FALSE(draft.canCreate());
        EXPECT_EQ(draft.namePlaceholder(), QStringLiteral("Follows the address"));
    }
}

}  // namespace
