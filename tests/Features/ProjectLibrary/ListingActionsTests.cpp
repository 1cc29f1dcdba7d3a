/*
 * Runs the listing actions against a library view and its store, then checks what reaches the
 * store, the selection, the clipboard and the recorded reveals. Rename, merge and delete work in
 * two steps: the call opens a dialog and holds a pending value, and a button then carries it out
 * or drops it. Tests reach that dialog through alert() and check that the pending value is gone
 * afterwards. The fixture's store, view and listings are shared by the steps inside a test, so a
 * loop over cases puts the store back first.
 */
#include "Features/ProjectLibrary/LibraryIntake.h"
#include "Features/ProjectLibrary/ListingActions.h"
#include "Features/ProjectLibrary/ListingRow.h"
#include "Support/AppPaths.h"
#include "support/LibraryViewFixture.h"
#include "support/StoreFixtures.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class ListingActionsTest : public LibraryViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the fixture is ready before actions() dereferences view.
        LibraryViewFixture::SetUp();
        // A reveal is recorded here instead of being shown to the user, which lets a test compare
        // the exact paths.
        actions().setRevealer([this](const QString& path) { revealed.append(path); });
    }
    ListingActions& actions() const { return *view->actions(); }
    // Separators become "-", so one list comparison covers the order of the entries and their
    // grouping.
    static QStringList texts(const QMenu& menu)
    {
        QStringList out;
        for (QAction* action : menu.actions())
            out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    }
    // Returning void is required by ASSERT_NE and FAIL. A failure in here ends only this helper,
    // and the calling test runs on. The match is on the exact button text, and the return after
    // the click keeps a successful search from reaching FAIL.
    static void click(QDialog* alert, const QString& text)
    {
        ASSERT_NE(alert, nullptr);
        for (QPushButton* button : alert->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    }
    // A listing whose one item lies in its own library folder, as after its copy.
    Project withLibraryMedia(Project project)
    {
        // The folder is built from the project's id while the file name is fixed, so two listings
        // prepared here each bring an item called one.jpg into a merge.
        const QString file = fileIn(AppPaths::libraryMedia(project.id) + QStringLiteral("/item"), QStringLiteral("one.jpg"));
        project.photos = {ProjectPhoto::make(file, MediaKind::still)};
        return project;
    }

    // Paths in the order they were revealed; a test clears the list before it checks a new stage.
    QStringList revealed;
};

}  // namespace

TEST_F(ListingActionsTest, theMenuOffersTheActionsInOrderAndMergesOnlyIntoAnotherListing)
{
    store->setProjects({a, b, stored(c.id)});
    // No parent widget is passed, so the unique_ptr is the menu's owner.
    std::unique_ptr<QMenu> menu(actions().menuFor(a, nullptr));
    // In a Qt menu a single "&" marks a shortcut letter, so the doubled one is what displays as
    // "Archive & Close".
    EXPECT_EQ(texts(*menu), (QStringList{"Rename…", "Duplicate Listing", "Merge Into", "-", "Add Media Folder…",
                                         "Add File(s)…", "-", "Export Archive…", "Reveal Output Folder", "Copy Address",
                                         "-", "Archive && Close", "Delete Permanently…"}));
    // Index 2 is the third entry of the list above, "Merge Into". Its submenu leaves out A, the
    // listing the menu was opened for.
    QMenu* into = menu->actions()[2]->menu();
    ASSERT_NE(into, nullptr);
    EXPECT_EQ(texts(*into), (QStringList{"B", "C"}));

    // The twin keeps C's id and takes B's name. Both must still be offered, so targets are told
    // apart by listing and equal names are not folded into one entry.
    Project twin = c;
    twin.name = QStringLiteral("B");
    store->setProjects({a, b, twin});
    std::unique_ptr<QMenu> twins(actions().menuFor(a, nullptr));
    EXPECT_EQ(texts(*twins->actions()[2]->menu()), (QStringList{"B", "B"}));

    // With no other listing to merge into, the entry is left out altogether, not shown with an
    // empty submenu.
    store->setProjects({a});
    std::unique_ptr<QMenu> alone(actions().menuFor(a, nullptr));
    EXPECT_FALSE(texts(*alone).contains(QStringLiteral("Merge Into")));
}

TEST_F(ListingActionsTest, renamingStoresTheTrimmedNameAndNeverTheAddress)
{
    struct Case {
        QString typed;
        bool confirmed;
        QString expected;
    };
    // A confirmed name loses its outer white space, so "  Lake House \n" is stored as "Lake
    // House". A name with nothing visible left keeps "A", and that includes the zero-width space,
    // which QString::trimmed() does not remove. The last case types a usable name but rejects the
    // dialog.
    const Case cases[] = {
        {QStringLiteral("  Lake House \n"), true, QStringLiteral("Lake House")},
        {QStringLiteral("   \n"), true, QStringLiteral("A")},
        {QStringLiteral("\u00a0\u202f\u200b"), true, QStringLiteral("A")},
        {QStringLiteral("Never"), false, QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // An earlier case may have renamed A, so the store is filled again. The loop variable
        // hides the fixture's listing c, hence this->c.
        store->setProjects({a, b, this->c});
        actions().rename(a);
        auto* dialog = qobject_cast<QInputDialog*>(actions().alert());
        ASSERT_NE(dialog, nullptr);
        // While the dialog is open, the pending value is the whole listing that rename() was
        // given.
        EXPECT_EQ(actions().pendingRename(), std::optional(a));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Listing"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("A"));
        EXPECT_EQ(dialog->labelText(), ListingActions::renameMessage);
        EXPECT_EQ(dialog->findChild<QLineEdit*>()->placeholderText(), QStringLiteral("Listing name"));
        dialog->setTextValue(c.typed);
        if (c.confirmed)
            dialog->accept();
        else
            dialog->reject();
        // Accepting and rejecting both have to clear the pending rename.
        EXPECT_EQ(actions().pendingRename(), std::nullopt);
        EXPECT_EQ(stored(a.id).name, c.expected);
        EXPECT_EQ(stored(a.id).address, a.address);
    }
}

TEST_F(ListingActionsTest, duplicatingPlacesTheCopyAfterItsSourceAndSelectsIt)
{
    // Selecting A before the spy exists makes the later change visible and keeps this first
    // selection out of the count.
    view->setSelectedListing(a.id);
    QSignalSpy picked(view.get(), &ProjectLibraryView::selectionChanged);
    actions().duplicate(b);
    EXPECT_EQ(names(), (QStringList{"A", "B", "B Copy", "C"}));
    // The copy has an id of its own, so it is read from the store at the position the line above
    // has just confirmed.
    const QUuid copy = store->projects()[2].id;
    EXPECT_EQ(view->selectedListing(), std::optional(copy));
    // The move from A to the copy must be announced once, not once for the new row and again for
    // the selection.
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(list().currentRow(), 2);
}

TEST_F(ListingActionsTest, mergingAsksFirstThenFoldsTheSourceInAndItsFilesStillOpen)
{
    store->setProjects({withLibraryMedia(a), withLibraryMedia(b), c});
    // The store's versions are passed because they hold the photos added above; the fixture's a
    // and b were not changed.
    actions().merge(stored(a.id), stored(b.id));
    QMessageBox* alert = qobject_cast<QMessageBox*>(actions().alert());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Merge listings?"));
    EXPECT_EQ(alert->text(), QStringLiteral("\u201CA\u201D folds into \u201CB\u201D — its media joins the end of B's grid "
                                            "with every edit intact, then A goes away. This can't be undone."));
    // The alert's text and mergeMessage() must agree while the merge is pending; once it is
    // settled the message is empty again.
    EXPECT_EQ(alert->text(), actions().mergeMessage());
    click(alert, QStringLiteral("Merge"));
    EXPECT_EQ(actions().pendingMerge(), std::nullopt);
    EXPECT_EQ(actions().mergeMessage(), QString());
    EXPECT_EQ(names(), (QStringList{"B", "C"}));
    EXPECT_EQ(view->selectedListing(), std::optional(b.id));

    // Copying can go on after the click, so the paths are read only when no listing is marked as
    // copying any more.
    ASSERT_TRUE(StoreFixtures::waitUntil([this] { return store->copyingProjectIDs().isEmpty(); }));
    ASSERT_EQ(stored(b.id).photos.size(), 2);
    // Two entries in the list would not prove that the files exist. Each one is opened and read,
    // the item that came from A included.
    for (const ProjectPhoto& photo : stored(b.id).photos) {
        QFile file(photo.path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << photo.path.toStdString();
        EXPECT_EQ(file.readAll(), QByteArray("pixels"));
    }
}

TEST_F(ListingActionsTest, aMergeThatIsCancelledChangesNothing)
{
    // The source is A and the target is C, which are not neighbours, so a change of order would
    // show as well.
    actions().merge(a, c);
    click(actions().alert(), QStringLiteral("Cancel"));
    EXPECT_EQ(actions().pendingMerge(), std::nullopt);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

TEST_F(ListingActionsTest, deletingAsksFirstAndClearsOnlyItsOwnSelection)
{
    // Listings are given by name here and looked up in the store when needed. An empty
    // selectedAfter means that nothing may be selected afterwards.
    struct Case {
        QString selected;
        QString deleted;
        QString button;
        std::optional<QString> selectedAfter;
        QStringList namesAfter;
    };
    // In the second case A is selected and B is deleted: A stays selected and the names become A,
    // C. Only the first case, where the selected listing is itself deleted, clears the selection.
    const Case cases[] = {
        {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Delete Permanently"), std::nullopt, {"B", "C"}},
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Delete Permanently"), QStringLiteral("A"), {"A", "C"}},
        {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Cancel"), QStringLiteral("A"), {"A", "B", "C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.deleted + u' ' + k.button).toStdString());
        store->setProjects({a, b, c});
        // The result of find is dereferenced unchecked, so the name must be in the store. The
        // lambda returns a copy of the project, which stays valid when the store's list changes.
        const auto byName = [this](const QString& name) { return *std::ranges::find(store->projects(), name, &Project::name); };
        view->setSelectedListing(byName(k.selected).id);
        actions().remove(byName(k.deleted));
        auto* alert = qobject_cast<QMessageBox*>(actions().alert());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Delete this listing permanently?"));
        EXPECT_EQ(alert->text(), QStringLiteral("\u201C") + k.deleted +
                                     QStringLiteral("\u201D will be removed without saving a library. This can\u2019t be "
                                                    "undone — to keep a re-renderable copy, use \u201CArchive & Close\u201D "
                                                    "instead."));
        click(alert, k.button);
        EXPECT_EQ(actions().pendingDelete(), std::nullopt);
        EXPECT_EQ(names(), k.namesAfter);
        // This lookup runs after the click, so it may only name a listing that survived; the
        // deleted one is expressed as nullopt.
        const std::optional<QUuid> expected =
            k.selectedAfter ? std::optional(byName(*k.selectedAfter).id) : std::nullopt;
        EXPECT_EQ(view->selectedListing(), expected);
    }
}

TEST_F(ListingActionsTest, revealLooksWhereRendersAreWrittenAndNeverMakesTheFolder)
{
    // The empty address is the point of this listing: its name must not decide where the output
    // folder is looked for.
    Project unaddressed = Project::make(QStringLiteral("Harbor View"), QString());
    store->setProjects({a, unaddressed});

    actions().revealOutput(a);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(view->importMessage(),
              QStringLiteral("No renders yet for \u201CA\u201D — the output folder is created on first render."));
    // The failed reveal must not have created the folder it was looking for.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::outputFolder(a.address)));

    // The test makes the folder itself, as a first render would, and the same call now reveals it.
    ASSERT_TRUE(QDir().mkpath(AppPaths::outputFolder(a.address)));
    actions().revealOutput(a);
    EXPECT_EQ(revealed, QStringList{AppPaths::outputFolder(a.address)});

    // Without an address renders go to "Untitled Listing", not to a folder named after the listing.
    revealed.clear();
    // This folder, named after the listing, is a decoy. It exists, yet the reveal must still
    // report that there are no renders.
    ASSERT_TRUE(QDir().mkpath(AppPaths::outputFolder(unaddressed.name)));
    actions().revealOutput(unaddressed);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(view->importMessage(),
              QStringLiteral("No renders yet for \u201CHarbor View\u201D — the output folder is created on first render."));
    const QString untitled = AppPaths::outputFolder(QString());
    EXPECT_TRUE(untitled.endsWith(QStringLiteral("/Untitled Listing")));
    ASSERT_TRUE(QDir().mkpath(untitled));
    actions().revealOutput(unaddressed);
    EXPECT_EQ(revealed, QStringList{untitled});
}

TEST_F(ListingActionsTest, copyAddressPutsTheAddressOrElseTheNameOnTheClipboard)
{
    actions().copyAddress(a);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A Street"));
    // This project was never put in the store, so the action works from the project it is handed.
    actions().copyAddress(Project::make(QStringLiteral("Harbor View"), QString()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Harbor View"));
}

TEST_F(ListingActionsTest, addingMediaFromTheMenuOpensThePanelOfTheKindForThatListing)
{
    QStringList prompts;
    // An empty list is what a cancelled panel returns. The prompt is recorded on the way, which
    // shows which panel opened and for which listing.
    const auto cancelled = [&](QWidget*, const QString& prompt) {
        prompts.append(prompt);
        return QStringList();
    };
    view->intake()->setFolderPicker(cancelled);
    view->intake()->setFilePicker(cancelled);
    // The list is kept by value, so it still holds the earlier state when it is compared at the
    // end.
    const QList<Project> before = store->projects();
    actions().addFolders(b);
    actions().addFiles(b);
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Add folder(s) of photos or clips to \u201CB\u201D."),
                                    QStringLiteral("Add individual photos or clips to \u201CB\u201D.")}));
    EXPECT_EQ(store->projects(), before) << "a cancelled panel changes nothing";
}

TEST_F(ListingActionsTest, namesAreShownAsTheyAreAndNeverAsMarkup)
{
    // The name holds tags and a bare ampersand, so any place that treats it as markup would show
    // something else.
    Project marked = Project::make(QStringLiteral("<b>Bold</b> & <i>Co</i>"), QString());
    store->setProjects({marked, b});
    const auto row = list().rowOf(marked.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameText(), marked.name);
    EXPECT_EQ(list().model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), marked.name + QStringLiteral(", Empty"));
    actions().remove(marked);
    auto* alert = qobject_cast<QMessageBox*>(actions().alert());
    ASSERT_NE(alert, nullptr);
    // A QMessageBox guesses the format by default and would render these tags, so the format has
    // to be set to plain text.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_TRUE(alert->text().contains(marked.name));
    click(alert, QStringLiteral("Cancel"));
}
