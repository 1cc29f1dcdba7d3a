/*
 * Gives film strip tests a store, an editor host with one open listing, and a strip bound to them.
 * Test edits and the strip's own writes both go through the host to the same listing, and reading
 * back goes through the host too, so a test sees what the strip sees. Items are named by letters
 * to keep films readable as text.
 */
#pragma once

#include "Features/Shell/EditorHost.h"
#include "Features/Shell/UndoManager.h"
#include "Features/FilmStrip/FilmStripView.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QHash>

#include <gtest/gtest.h>

#include <memory>

// A store holding one listing, its host and a Cinema film strip over it, made on demand.
class FilmStripFixture : public ::testing::Test {
protected:
    FilmStripFixture()
    {
        listing.horizontalStyle.introAfterShot = 0;
        listing.horizontalCut = QList<QUuid>();
        store.setProjects({listing});
        host.open(listing.id);
    }

    // An item named by a letter: upper case a clip, lower case a still.
    QUuid add(QChar letter, bool inCut = true, const QString& path = {})
    {
        ProjectPhoto item = ProjectPhoto::make(path.isEmpty() ? QStringLiteral("/m/%1").arg(letter) : path,
                                               letter.isUpper() ? MediaKind::video : MediaKind::still);
        ids.insert(letter, item.id);
        change([&](Project& project) {
            project.photos.append(item);
            if (inCut)
                project.horizontalCut->append(item.id);
        });
        return item.id;
    }
    void change(const std::function<void(Project&)>& edit) { host.write(listing.id, edit); }
    const Project& current() const { return *host.listing(); }
    // The Cinema film as letters.
    QString film() const
    {
        QString text;
        for (const ProjectPhoto& item : current().media(RenderFormat::horizontal16x9))
            text += ids.key(item.id, u'?');
        return text;
    }
    QUuid id(QChar letter) const { return ids.value(letter); }

    FilmStripView& strip(RenderFormat format = RenderFormat::horizontal16x9)
    {
        // The strip reads the listing through the first function and hands back a whole changed
        // project through the second, which replaces the held one. A second call destroys the
        // earlier strip, so references to it or its tiles must not be used afterwards.
        view = std::make_unique<FilmStripView>(
            FilmStripView::Binding{[this] { return host.listing(); },
                                   [this](const Project& changed) {
                                       return host.write(listing.id, [&](Project& project) { project = changed; });
                                   }},
            format, &store, &undo);
        view->resize(640, 420);
        return *view;
    }

    // Order matters: members are built from top to bottom and destroyed in reverse. The store
    // takes its paths from root, the host is built on the store, and the strip, declared last,
    // goes first because it refers to the store, the undo manager and the host.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    Project listing = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
    EditorHost host{store};
    UndoManager undo;
    QHash<QChar, QUuid> ids;
    std::unique_ptr<FilmStripView> view;
};
