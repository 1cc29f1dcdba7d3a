#include "App/ProcessEntry.h"

#include "App/Application.h"
#include "App/CommandLine.h"
#include "App/DemoTrimView.h"
#include "App/LaunchOptions.h"
#include "App/MainWindow.h"
#include "Features/Shell/UndoManager.h"
#include "Features/FilmStrip/FilmStripView.h"
#include "Features/Ledger/ConnectionStatusPanel.h"
#include "Features/Ledger/CostPanel.h"
#include "Features/Ledger/FoldHeader.h"
#include "Features/Ledger/ProviderRow.h"
#include "Features/MediaGrid/Editing/GridDragSession.h"
#include "Features/MediaGrid/Editing/GridEditing.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/Render/RenderSheet.h"
#include "Features/Render/RenderStatusBar.h"
#include "Features/ProjectLibrary/ListingList.h"
#include "Features/ProjectLibrary/ListingRow.h"
#include "Features/ProjectLibrary/ProjectLibraryView.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Library/ListingLibrary.h"
#include "Support/RunningInstance.h"
#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ProcessEntry {

namespace {

// Types the keys into the window as a user would, shortcuts included.
void pressKeys(QWidget& window, const QKeySequence& keys)
{
    // Without a window manager nothing makes the window active, and shortcuts only reach an active one.
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
        // What a key put on screen is there before the next key, as between a user's presses.
        QCoreApplication::processEvents();
    }
}

// Drags the open grid's visible tile "<from>" onto tile "<to>" ("0>2") as the pointer would, and
// prints the tiles' order after the drop.
void dragTile(QWidget& window, const QString& move)
{
    auto* grid = window.findChild<MediaGridView*>();
    auto* editing = grid ? grid->findChild<GridEditing*>() : nullptr;
    const QList<QUuid> tiles = grid ? grid->visibleIDs() : QList<QUuid>();
    const qsizetype from = move.section(u'>', 0, 0).toInt();
    const qsizetype to = move.section(u'>', 1, 1).toInt();
    if (!editing || from < 0 || to < 0 || from >= tiles.size() || to >= tiles.size())
        return;
    const QUuid target = tiles[to];
    editing->drags().setDragRunner([&](QMimeData* payload) {
        editing->drags().tileDragEntered(target, *payload);
        editing->drags().tileDropped(target, *payload);
        delete payload;
    });
    editing->drags().startTileDrag(tiles[from], false);
    QCoreApplication::processEvents();
    for (const QUuid& id : grid->visibleIDs())
        if (const QWidget* tile = grid->tileWidget(id))
            std::printf("dragged: %s\n", qPrintable(tile->accessibleName()));
}

// Opens the context menu of the open grid's visible tile "<index>" and picks the item at
// "<index>><title>[/<title>…]" (submenus by title) as a click would, then prints the tiles left.
void chooseFromTileMenu(QWidget& window, const QString& choice)
{
    auto* grid = window.findChild<MediaGridView*>();
    auto* editing = grid ? grid->findChild<GridEditing*>() : nullptr;
    const QList<QUuid> tiles = grid ? grid->visibleIDs() : QList<QUuid>();
    const qsizetype index = choice.section(u'>', 0, 0).toInt();
    if (!editing || index < 0 || index >= tiles.size())
        return;
    QMenu* menu = editing->itemMenu(tiles[index]);
    QAction* picked = nullptr;
    for (const QString& title : choice.section(u'>', 1).split(u'/')) {
        const QList<QAction*> actions = picked && picked->menu() ? picked->menu()->actions() : menu->actions();
        const auto hit = std::ranges::find(actions, title, &QAction::text);
        picked = hit != actions.end() ? *hit : nullptr;
        if (!picked)
            break;
    }
    if (picked)
        picked->trigger();
    delete menu;
    QCoreApplication::processEvents();
    for (const QUuid& id : grid->visibleIDs())
        if (const QWidget* tile = grid->tileWidget(id))
            std::printf("after menu: %s\n", qPrintable(tile->accessibleName()));
}

// For the smoke test of a render: starts the render sheet that the keys opened, with its films at
// the given scale, and once the render has ended prints the status bar's headline and each film.
// Answers false when there is no sheet to start.
bool renderFromSheet(MainWindow& window, double scale)
{
    auto* sheet = window.findChild<RenderSheet*>();
    RenderCoordinator* coordinator = window.renderCoordinator();
    if (!sheet || !coordinator)
        return false;
    const auto report = [&window, coordinator] {
        if (coordinator->isRendering())
            return;
        const RenderStatusBar* bar = window.renderStatusBar();
        std::printf("render: %s\n", qPrintable(bar ? bar->headline() : QStringLiteral("no status bar")));
        for (const QString& film : coordinator->status().results)
            std::printf("film: %s\n", qPrintable(film));
        if (!coordinator->status().error.isEmpty())
            std::printf("failure: %s\n", qPrintable(coordinator->status().error));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    QObject::connect(coordinator, &RenderCoordinator::changed, qApp, report, Qt::QueuedConnection);
    sheet->setScaleOverride(scale);
    sheet->launchRender();
    return true;
}

// Types the text over the window's visible line edit of that accessible name, key by key.
void typeInto(QWidget& window, const QString& field, const QString& text)
{
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() != field || !edit->isVisible())
            continue;
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        edit->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
            QCoreApplication::sendEvent(edit, &release);
        }
        return;
    }
}

// The sidebar's money panels as shown: each panel's title and the connection rows' statuses.
void printPanels(const MainWindow& window)
{
    if (const ConnectionStatusPanel* connections = window.connectionPanel(); connections && connections->isVisible()) {
        std::printf("panel: %s\n", qPrintable(connections->header()->accessibleName()));
        for (const auto provider : KeychainStore::kProviders)
            if (const ProviderRow* row = connections->row(provider); row->isVisible())
                std::printf("connection: %s: %s\n", qPrintable(ProviderConnection::title(provider)),
                            qPrintable(row->statusText()));
    }
    if (const CostPanel* costs = window.costPanel(); costs && costs->isVisible())
        std::printf("panel: %s\n", qPrintable(costs->header()->accessibleName()));
}

// For the start-up smoke test only: after the given delay the process drags a tile when asked
// (QUINTARA_SMOKE_DRAG), picks from a tile's menu (QUINTARA_SMOKE_MENU), types the keys it is given and the text for a named field
// ("<field>=<text>"), prints its window's title, its menu titles, the rows of its listings column,
// what the open editor shows (its listing's address, its tiles, its film strip's shot count and
// what could be redone, its grid tab) and, when asked, the sidebar's money panels or the end of a
// render started from the sheet, and quits, so a test can see the real binary come up on a
// display. With a folder of photos named as well, it first makes a listing of them as a drop of
// loose files would, and waits for it before the delay starts.
void scheduleSmokeExit(Application& application)
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QUINTARA_SMOKE_EXIT_AFTER_MS", &ok);
    if (!ok)
        return;
    const auto exitLater = [&application, delay] {
        QTimer::singleShot(delay, qApp, [&application] {
            if (MainWindow* window = application.mainWindow()) {
                if (const QString move = qEnvironmentVariable("QUINTARA_SMOKE_DRAG"); !move.isEmpty())
                    dragTile(*window, move);
                if (const QString choice = qEnvironmentVariable("QUINTARA_SMOKE_MENU"); !choice.isEmpty())
                    chooseFromTileMenu(*window, choice);
                if (const QString keys = qEnvironmentVariable("QUINTARA_SMOKE_KEYS"); !keys.isEmpty())
                    pressKeys(*window, QKeySequence(keys));
                if (const QString typed = qEnvironmentVariable("QUINTARA_SMOKE_TYPE"); typed.contains(u'='))
                    typeInto(*window, typed.section(u'=', 0, 0), typed.section(u'=', 1));
                std::printf("window: %s\n", qPrintable(window->windowTitle()));
                for (const QString& title : window->menuTitles())
                    std::printf("menu: %s\n", qPrintable(title));
                if (const ProjectLibraryView* library = window->listingLibrary()) {
                    for (int i = 0; i < library->list()->count(); ++i)
                        std::printf("listing: %s\n", qPrintable(library->list()->rowAt(i)->accessibleName()));
                }
                if (const ProjectEditorView* editor = window->editor()) {
                    if (const Project* listing = editor->listing())
                        std::printf("address: %s\n", qPrintable(listing->address));
                    if (const auto* grid = editor->findChild<MediaGridView*>())
                        for (const QUuid& id : grid->visibleIDs())
                            if (const QWidget* tile = grid->tileWidget(id))
                                std::printf("tile: %s\n", qPrintable(tile->accessibleName()));
                    if (const FilmStripView* film = editor->findChild<FilmStripView*>()) {
                        std::printf("film: %s\n", qPrintable(film->shownCountText()));
                        if (const UndoManager* undo = window->undoManager(); undo && undo->canRedo())
                            std::printf("history: %s\n", qPrintable(undo->redoTitle()));
                    }
                    std::printf("editor: %s\n", qPrintable(enumLabel(editor->state().gridTab)));
                }
                if (qEnvironmentVariableIsSet("QUINTARA_SMOKE_PANELS"))
                    printPanels(*window);
                std::fflush(stdout);
                bool ok = false;
                const double scale = qEnvironmentVariable("QUINTARA_SMOKE_RENDER_SCALE").toDouble(&ok);
                if (ok && scale > 0 && renderFromSheet(*window, scale))
                    return;
            }
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    };
    const QString photos = qEnvironmentVariable("QUINTARA_SMOKE_IMPORT");
    if (photos.isEmpty() || !application.library())
        return exitLater();
    QStringList files;
    for (const QFileInfo& file : QDir(photos).entryInfoList(QDir::Files, QDir::Name))
        files.append(file.absoluteFilePath());
    application.library()->importer().importLooseFiles(files, [exitLater](const ImportReport&) { exitLater(); });
}

}  // namespace

int run(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quintara %s\n", QUINTARA_VERSION);
            return 0;
        }
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto command = CommandLine::find(CommandLine::table(), arguments)) {
        // A command-line run needs no display, and none of the application's windows or stores;
        // a row that draws text or images needs fonts, which only a QGuiApplication gives.
        std::unique_ptr<QCoreApplication> core;
        if (command->row->draws) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            core = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        // Qt takes the user's locale for the C library too; printed numbers keep their points.
        std::setlocale(LC_NUMERIC, "C");
        return command->run();
    }

    QApplication app(argc, argv);
    // Diagnostics that open the same store refuse to run while this lock is held.
    const auto instanceLock = RunningInstance::claim();
    const LaunchOptions launch = LaunchOptions::parse(QCoreApplication::arguments().mid(1));
    Application application;
    application.start(launch);
    // The demonstration takes the main window's usual content; nothing of it is stored.
    if (launch.demoTrim)
        application.mainWindow()->setCentralWidget(new DemoTrimView);
    scheduleSmokeExit(application);
    return app.exec();
}

}  // namespace ProcessEntry
