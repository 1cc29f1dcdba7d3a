/*
 * Builds a menu out of the store's presets and turns its choices into writes to the listing, the
 * store or the editor's state. The entries are thrown away and made again on each rebuild rather
 * than patched, so icons and check marks follow the store. The actions carry preset ids, not
 * presets, and look things up when they are triggered.
 */
#include "Features/ProjectEditor/PresetsMenu.h"

#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"

#include <QMenu>

namespace {

// Preset names are the user's own text: an "&" is shown, never taken as a shortcut mark.
QString literalMenuText(QString text)
{
    // "Bed & Bath" becomes "Bed && Bath", which Qt draws with a single "&".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

PresetsMenu::PresetsMenu(QMenu& menu, ListingEditor& editor, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_editor(editor)
{
    connect(&m_menu, &QMenu::aboutToShow, this, &PresetsMenu::rebuild);
    connect(&editor.store(), &ProjectStore::presetsChanged, this, &PresetsMenu::rebuild, Qt::QueuedConnection);
    connect(&editor.store(), &ProjectStore::defaultPresetIDChanged, this, &PresetsMenu::rebuild,
            Qt::QueuedConnection);
    // Fills the menu at once, so it already has entries before it is first opened.
    rebuild();
}

void PresetsMenu::rebuild()
{
    // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
    // rebuilds do not leave one click firing twice.
    m_menu.clear();
    ProjectStore& store = m_editor.store();
    const QList<Preset>& presets = store.presets();
    const std::optional<QUuid> chosen = store.defaultPresetID();
    const QColor ink(20, 20, 20);
    if (presets.isEmpty()) {
        m_menu.addAction(QStringLiteral("No presets saved"))->setEnabled(false);
    } else {
        for (const Preset& preset : presets) {
            QAction* apply = m_menu.addAction(literalMenuText(preset.name));
            // Without a default the optional is empty and equals no id, so no entry gets the
            // house.
            if (chosen == preset.id)
                apply->setIcon(EditorGlyph::icon(QStringLiteral("house.fill"), ink));
            connect(apply, &QAction::triggered, this, [this, id = preset.id] {
                const auto& now = m_editor.store().presets();
                // Looked up at the click, so an edited preset applies as it is now and one deleted
                // since the menu was built does nothing.
                const auto found = std::ranges::find(now, id, &Preset::id);
                if (found == now.end())
                    return;
                // Copied, so the write does not depend on a reference into the store's list while
                // it changes the project.
                const Preset preset = *found;
                m_editor.write([&](Project& project) { project.applyPreset(preset); });
            });
        }
        m_menu.addSeparator();
        QMenu* forNew = m_menu.addMenu(QStringLiteral("Use for New Listings"));
        QAction* factory = forNew->addAction(QStringLiteral("Factory Defaults"));
        factory->setCheckable(true);
        // Checked exactly when the store has no default id, which is also what choosing it sets.
        factory->setChecked(!chosen);
        connect(factory, &QAction::triggered, this, [this] { m_editor.store().setDefaultPresetID(std::nullopt); });
        for (const Preset& preset : presets) {
            QAction* entry = forNew->addAction(literalMenuText(preset.name));
            entry->setCheckable(true);
            entry->setChecked(chosen == preset.id);
            connect(entry, &QAction::triggered, this,
                    [this, id = preset.id] { m_editor.store().setDefaultPresetID(id); });
        }
        m_menu.addSeparator();
    }
    // Outside the branches above, so a first preset can be saved while the list is still empty.
    connect(m_menu.addAction(QStringLiteral("Save Current as Preset\u2026")), &QAction::triggered, this,
            [this] { m_editor.editState([](EditorState& state) { state.showSavePresetSheet = true; }); });
}
