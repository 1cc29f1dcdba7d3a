#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Platform/Tasks.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;
using namespace std::chrono_literals;

namespace {

class ListingOperationsTest : public ListingStoreFixture {
protected:
    void SetUp() override { store->setProjects({a, b, c}); }

    QStringList names() const
    {
        QStringList out;
        for (const Project& project : store->projects())
            out.append(project.name);
        return out;
    }

    Project a = listing(QStringLiteral("A"));
    Project b = listing(QStringLiteral("B"));
    Project c = listing(QStringLiteral("C"));
};

}  // namespace

TEST_F(ListingOperationsTest, restoringASnapshotReplacesTheListingWhereItStandsNow)
{
    Project snapshot = a;
    snapshot.address = QStringLiteral("Before the edit");
    store->moveProjects({0}, 3);
    store->restore(snapshot);
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(store->projects().last(), snapshot);
}

TEST_F(ListingOperationsTest, restoringADeletedListingIsSkippedWithALogLine)
{
    store->deleteProject(b.id);
    const QList<Project> before = store->projects();
    Log::Capture log;
    store->restore(b);
    EXPECT_EQ(store->projects(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: undo restore skipped — listing ") + TextForms::uuidText(b.id)
                             + QStringLiteral(" no longer exists.")));
}

TEST_F(ListingOperationsTest, movingFollowsTheStandardCollectionMove)
{
    struct Case {
        QSet<qsizetype> from;
        qsizetype to;
        QStringList expected;
    };
    const QList<Case> cases = {
        {{0}, 2, {"B", "A", "C"}},
        {{0}, 3, {"B", "C", "A"}},
        {{2}, 0, {"C", "A", "B"}},
        {{0, 2}, 1, {"A", "C", "B"}},
        {{1}, 1, {"A", "B", "C"}},
        {{1}, 2, {"A", "B", "C"}},
        {{7, -1}, 0, {"A", "B", "C"}},  // positions outside the list move nothing
        {{2}, 9, {"A", "B", "C"}},      // a destination past the end means the end
    };
    for (const Case& each : cases) {
        store->setProjects({a, b, c});
        store->moveProjects(each.from, each.to);
        EXPECT_EQ(names(), each.expected) << "to " << each.to;
    }
}

TEST_F(ListingOperationsTest, renamingTakesTheTextAsItIsAndIgnoresUnknownIds)
{
    store->renameProject(b.id, QStringLiteral("  "));
    EXPECT_EQ(names(), (QStringList{"A", "  ", "C"}));
    store->renameProject(b.id, QString());
    EXPECT_EQ(names(), (QStringList{"A", "", "C"}));
    store->renameProject(QUuid::createUuid(), QStringLiteral("Nobody"));
    EXPECT_EQ(names(), (QStringList{"A", "", "C"}));
}

TEST_F(ListingOperationsTest, aChangeIsSavedHalfASecondLater)
{
    store->saveNow();
    store->renameProject(a.id, QStringLiteral("Renamed"));
    clock->advance(500ms);
    ASSERT_TRUE(waitUntil([&] {
        const QJsonArray saved = readArray(store->filePath(StoreFileKind::projects));
        return !saved.isEmpty() && saved.first().toObject().value(QStringLiteral("name")) == QStringLiteral("Renamed");
    }));
}

TEST_F(ListingOperationsTest, aDuplicateIsNamedAfterItsSourceAndSitsRightBelowIt)
{
    const auto copy = store->duplicateProject(b.id);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, b.id);
    EXPECT_EQ(names(), (QStringList{"A", "B", "B Copy", "C"}));
    EXPECT_EQ(store->projects()[2], *copy);

    const auto second = store->duplicateProject(copy->id);
    ASSERT_TRUE(second);
    EXPECT_EQ(names(), (QStringList{"A", "B", "B Copy", "B Copy Copy", "C"}));

    // Everything but the id and the name is the source's own, media ids included.
    Project expected = *copy;
    expected.id = b.id;
    expected.name = b.name;
    EXPECT_EQ(expected, b);
}

TEST_F(ListingOperationsTest, aDuplicateOwnsCopiesOfTheSourcesLibraryMediaAndOutlivesIt)
{
    ProjectPhoto inLibrary = ProjectPhoto::make(fileIn(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM")));
    ProjectPhoto outside = ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card/DCIM")), QStringLiteral("clip.mov")));
    b.photos = {inLibrary, outside};
    store->setProjects({a, b, c});

    const auto copy = store->duplicateProject(b.id);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->photos.size(), 2);
    EXPECT_EQ(copy->photos[0].id, inLibrary.id);
    EXPECT_TRUE(copy->photos[0].path.startsWith(AppPaths::libraryMedia(copy->id) + u'/'));
    EXPECT_EQ(copy->photos[1], outside);

    store->deleteProject(b.id);
    EXPECT_FALSE(QFile::exists(AppPaths::libraryMedia(b.id)));
    EXPECT_TRUE(QFile::exists(stored(copy->id).photos[0].path));
    EXPECT_TRUE(QFile::exists(outside.path));
}

TEST_F(ListingOperationsTest, duplicatingAnUnknownListingChangesNothing)
{
    EXPECT_FALSE(store->duplicateProject(QUuid::createUuid()));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

// ---- Delete ----

TEST_F(ListingOperationsTest, deletingRemovesTheListingAndItsLibraryFolderAndKeepsTheOthersInOrder)
{
    const QString library = AppPaths::libraryMedia(b.id);
    fileIn(library + QStringLiteral("/ITEM"));
    store->setCopyingProjectIDs({a.id, b.id});

    store->deleteProject(b.id);
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    EXPECT_FALSE(QFile::exists(library));
    EXPECT_EQ(store->copyingProjectIDs(), QSet<QUuid>{a.id});
    QCoreApplication::processEvents();

    // A second delete finds nothing to remove and fails silently.
    store->deleteProject(b.id);
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
}

TEST_F(ListingOperationsTest, deletingStopsTheListingsLibraryCopyAndLeavesNoCopiesBehind)
{
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        b.photos.append(ProjectPhoto::make(fileIn(root.filePath(QStringLiteral("Card")), QString::fromLatin1(name))));
    store->setProjects({a, b, c});
    store->copyIntoLibrary(b.id);
    ASSERT_TRUE(store->copyingProjectIDs().contains(b.id));

    store->deleteProject(b.id);
    EXPECT_TRUE(store->copyingProjectIDs().isEmpty());
    store.reset();
    Tasks::shared().waitForAll();
    EXPECT_FALSE(QFile::exists(AppPaths::libraryMedia(b.id)));
    EXPECT_TRUE(QFile::exists(b.photos.first().path));
}

TEST_F(ListingOperationsTest, aLooseFilesListingTakesItsOwnFolderInsideTheLibraryWithIt)
{
    const QString loose = AppPaths::importedMedia() + QStringLiteral("/Loose Files 1");
    b.folderRef = FileRef{loose, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});
    fileIn(loose);

    store->deleteProject(b.id);
    EXPECT_FALSE(QFile::exists(loose));
    EXPECT_TRUE(QFile::exists(AppPaths::importedMedia()));
}

TEST_F(ListingOperationsTest, deletingNeverRemovesAFolderOutsideTheLibrary)
{
    const QString user = root.filePath(QStringLiteral("Pictures/Listing"));
    const QString precious = AppPaths::applicationFolder() + QStringLiteral("/Precious");
    fileIn(user);
    fileIn(precious);
    fileIn(AppPaths::importedMedia() + QStringLiteral("/Other"));
    QDir().mkpath(AppPaths::importedMedia() + QStringLiteral("/Sub"));

    const QStringList storedPaths = {
        user,
        AppPaths::importedMedia() + QStringLiteral("/.."),               // the application folder
        AppPaths::importedMedia() + QStringLiteral("/Sub/../../Precious"),  // climbs out by text
        AppPaths::importedMedia() + QStringLiteral("/Sub/.."),           // the library itself
        AppPaths::importedMedia(),
    };
    for (const QString& path : storedPaths) {
        Project doomed = listing(QStringLiteral("Doomed"));
        doomed.folderRef = FileRef{path, std::nullopt, std::nullopt};
        store->setProjects({a, doomed});
        store->deleteProject(doomed.id);
        EXPECT_TRUE(QFile::exists(user + QStringLiteral("/shot.jpg"))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(precious + QStringLiteral("/shot.jpg"))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(AppPaths::importedMedia() + QStringLiteral("/Other/shot.jpg"))) << path.toStdString();
    }
}

TEST_F(ListingOperationsTest, aLibraryFolderThatLinksOutsideIsNotFollowed)
{
    const QString outside = root.filePath(QStringLiteral("Elsewhere"));
    fileIn(outside);
    QDir().mkpath(AppPaths::importedMedia());
    ASSERT_TRUE(QFile::link(outside, AppPaths::libraryMedia(b.id)));
    const QString linked = AppPaths::importedMedia() + QStringLiteral("/Linked");
    ASSERT_TRUE(QFile::link(outside, linked));
    b.folderRef = FileRef{linked, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});

    store->deleteProject(b.id);
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/shot.jpg")));
}

TEST_F(ListingOperationsTest, aLibraryFolderStaysWhileAnotherListingStillUsesIt)
{
    const QString loose = AppPaths::importedMedia() + QStringLiteral("/Loose Files 1");
    const QString shot = fileIn(loose);
    b.folderRef = FileRef{loose, std::nullopt, std::nullopt};
    store->setProjects({a, b, c});
    const auto copy = store->duplicateProject(b.id);
    ASSERT_TRUE(copy);

    // The source's library folder still holds a file that a remaining listing shows.
    fileIn(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM"));
    Project user = c;
    user.photos.append(ProjectPhoto::make(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM/shot.jpg")));
    store->restore(user);

    store->deleteProject(b.id);
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_TRUE(QFile::exists(AppPaths::libraryMedia(b.id) + QStringLiteral("/ITEM/shot.jpg")));

    store->deleteProject(copy->id);
    EXPECT_FALSE(QFile::exists(loose));
}

// ---- Blueprints ----

TEST_F(ListingOperationsTest, aListingTakesItsAgentsBlueprintElseTheDefault)
{
    BuildBlueprint standard = BuildBlueprint::starter();
    BuildBlueprint own = BuildBlueprint::starter();
    own.isDefault = false;
    AgentProfile withOwn = AgentProfile::make(QStringLiteral("Own"));
    withOwn.buildBlueprintID = own.id;
    AgentProfile withDeleted = AgentProfile::make(QStringLiteral("Deleted"));
    withDeleted.buildBlueprintID = QUuid::createUuid();
    AgentProfile without = AgentProfile::make(QStringLiteral("Without"));
    store->setAgentProfiles({withOwn, withDeleted, without});
    store->setBuildBlueprints({own, standard});

    struct Case {
        std::optional<QUuid> agent;
        std::optional<BuildBlueprint> expected;
    };
    const QList<Case> cases = {
        {withOwn.id, own},
        {withDeleted.id, standard},
        {without.id, standard},
        {QUuid::createUuid(), standard},
        {std::nullopt, standard},
    };
    for (const Case& each : cases) {
        Project project = a;
        project.agentProfileID = each.agent;
        EXPECT_EQ(store->blueprint(project), each.expected);
    }

    store->setBuildBlueprints({own});
    Project project = a;
    project.agentProfileID = withDeleted.id;
    EXPECT_FALSE(store->blueprint(project));
}

TEST_F(ListingOperationsTest, onlyTheChosenBlueprintIsTheDefault)
{
    BuildBlueprint first = BuildBlueprint::starter();
    BuildBlueprint second = BuildBlueprint::starter();
    store->setBuildBlueprints({first, second});
    const auto defaults = [&] {
        QList<bool> flags;
        for (const BuildBlueprint& blueprint : store->buildBlueprints())
            flags.append(blueprint.isDefault);
        return flags;
    };

    store->setDefaultBlueprint(second.id);
    EXPECT_EQ(defaults(), (QList<bool>{false, true}));
    store->setDefaultBlueprint(QUuid::createUuid());
    EXPECT_EQ(defaults(), (QList<bool>{false, false}));
    store->setDefaultBlueprint(first.id);
    store->setDefaultBlueprint(std::nullopt);
    EXPECT_EQ(defaults(), (QList<bool>{false, false}));
}
