/*
 * Fills a menu with sort commands and carries them out as writes through the listing editor. Name
 * sorting and reversal work directly on the photos inside one write. Sorting by date takes two
 * stages: a worker reads the dates from a copy of the photo list, then a handler checks the
 * listing and writes the order. Each write sets the order and its label together, and the next
 * rebuild shows that label.
 */
#include "Features/ProjectEditor/SortMenu.h"

#include "Features/Shared/EditorGlyph.h"
#include "Features/ProjectEditor/MasterOrder.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/AIControls.h"

#include <QMenu>

SortMenu::SortMenu(QMenu& menu, ListingEditor& editor, std::function<void()> reorderWithAI, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_editor(editor)
    , m_reorderWithAI(std::move(reorderWithAI))
{
    connect(&m_menu, &QMenu::aboutToShow, this, &SortMenu::rebuild);
    // Filled once here as well, so the menu has its entries before it is first opened.
    rebuild();
}

void SortMenu::rebuild()
{
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // rebuilds never make a command fire twice.
    m_menu.clear();
    const Project* listing = m_editor.listing();
    const QString label = listing ? listing->photoSortLabel : MasterOrder::customLabel;
    QAction* top = m_menu.addAction(QStringLiteral("Reorder all media \u2014 currently: ") + label);
    top->setEnabled(false);
    // A name with "&" must show as written, not as a mnemonic.
    top->setText(top->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
    QAction* ai = m_menu.addAction(EditorGlyph::icon(QStringLiteral("sparkles"), QColor(20, 20, 20)),
                                   QStringLiteral("AI: Walkthrough order"));
    // Needs both a callback and the feature switched on; either one missing greys the entry out.
    ai->setEnabled(m_reorderWithAI && AIControls::isEnabled(AIControls::Feature::photoOrder));
    connect(ai, &QAction::triggered, this, [this] {
        if (m_reorderWithAI)
            m_reorderWithAI();
    });
    m_menu.addSeparator();
    connect(m_menu.addAction(MasterOrder::nameAscendingLabel), &QAction::triggered, this, [this] { sortByName(true); });
    connect(m_menu.addAction(MasterOrder::nameDescendingLabel), &QAction::triggered, this, [this] { sortByName(false); });
    m_menu.addSeparator();
    connect(m_menu.addAction(MasterOrder::dateAscendingLabel), &QAction::triggered, this, [this] { sortByDate(true); });
    connect(m_menu.addAction(MasterOrder::dateDescendingLabel), &QAction::triggered, this, [this] { sortByDate(false); });
    m_menu.addSeparator();
    connect(m_menu.addAction(QStringLiteral("Reverse current order")), &QAction::triggered, this, &SortMenu::reverse);
}

void SortMenu::sortByName(bool ascending)
{
    m_editor.write([&](Project& project) {
        project.reorderMaster(MasterOrder::byName(project.photos, ascending));
        project.photoSortLabel = ascending ? MasterOrder::nameAscendingLabel : MasterOrder::nameDescendingLabel;
    });
}

void SortMenu::reverse()
{
    m_editor.write([](Project& project) {
        project.reorderMaster(MasterOrder::reversed(project.photos));
        // Reversing drops the named order: after a sort by name ascending the label becomes the
        // custom one, not name descending.
        project.photoSortLabel = MasterOrder::customLabel;
    });
}

void SortMenu::sortByDate(bool ascending)
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    // The id is kept by value, as the listing pointer may no longer hold when the dates arrive.
    const QUuid listingID = listing->id;
    Tasks::shared().run(
        [items = listing->photos, refs = listing->allFolderRefs()](std::stop_token stop) {
            // Kept in a named local so that the session lasts until takenDates has returned; an
            // unnamed temporary would end before the files are read.
            const auto access = AccessSession::make(refs);
            return MasterOrder::takenDates(items, stop);
        },
        this,
        [this, ascending, listingID](MasterOrder::Dates dates) {
            // The editor is asked again: if the listing has gone or another has taken its place,
            // the dates are dropped.
            const Project* now = m_editor.listing();
            if (!now || now->id != listingID)
                return;
            m_editor.write([&](Project& project) {
                // Sorts the photos as they are now, not the worker's copy, so changes made to the
                // list while the dates were being read are not undone.
                project.reorderMaster(MasterOrder::byDate(project.photos, dates, ascending));
                project.photoSortLabel = ascending ? MasterOrder::dateAscendingLabel : MasterOrder::dateDescendingLabel;
            });
            emit dateSortApplied();
        });
}
