/*
 * Sets up a real store, host and undo manager around one listing in a temporary app root, so that
 * a derived test can fill the listing with addMedia and then build the editor with open. The
 * editor pointer stays null until open is called, and named must not be used before that.
 */
#pragma once

#include "App/EditorPanels.h"
#include "Features/Shell/EditorHost.h"
#include "Features/Shell/UndoManager.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A store holding one listing, its host and an editor made for it on demand.
class EditorViewFixture : public ::testing::Test {
protected:
    // Done in the body because the listing is declared after the store and does not exist yet when
    // the store is built.
    EditorViewFixture() { store.setProjects({listing}); }

    // A still or clip at the end of the listing, in the Cinema and Reel cuts when asked.
    void addMedia(MediaKind kind, bool inCuts)
    {
        // The listing is opened first so that media can be added before or after the editor is
        // made.
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/media/%1.jpg").arg(project.photos.size()), kind);
            project.photos.append(item);
            if (inCuts) {
                // Both cuts must already hold a list here, since the item is appended to it in
                // place.
                project.horizontalCut->append(item.id);
                project.verticalCut->append(item.id);
            }
        });
    }

    ProjectEditorView& open()
    {
        host.open(listing.id);
        editor = std::make_unique<ProjectEditorView>(store, host, listing.id, &undo, EditorPanels::builtIn());
        editor->resize(1000, 600);
        return *editor;
    }

    // Returns the first match that would be visible if the editor were shown, so the window need
    // not be on screen. Null when there is none.
    template <class W>
    W* named(const QString& accessibleName) const
    {
        for (W* widget : editor->findChildren<W*>())
            if (widget->accessibleName() == accessibleName && widget->isVisibleTo(editor.get()))
                return widget;
        return nullptr;
    }

    // The order of these members matters: each is built from those above it, and destruction runs
    // backwards, so the editor goes before the undo manager, host and store it refers to.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    Project listing = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
    EditorHost host{store};
    UndoManager undo;
    std::unique_ptr<ProjectEditorView> editor;
};
