/*
 * Fills the menu bar in two passes. Rows of the key table become items that post their command on
 * the command bus; the application's own items are then added by hand, after the table's in File
 * and in a Help menu of their own. The update, problem report and About items are connected here,
 * while Settings, Quit and Ask Agent Veyla go back to the caller unconnected.
 */
#include "App/AppMenus.h"

#include "App/AboutBox.h"
#include "App/Updater.h"
#include "Features/Shell/CommandBus.h"
#include "App/ProblemReport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace AppCommands {

namespace {

// The ampersand marks the Alt key letter, so "&File" opens with Alt+F. Without a default case,
// compilers can warn when a new Menu value has no title.
QString menuTitle(Menu menu)
{
    switch (menu) {
    case Menu::file: return QStringLiteral("&File");
    case Menu::listing: return QStringLiteral("&Listing");
    case Menu::render: return QStringLiteral("&Render");
    case Menu::none: break;
    }
    return {};
}

// Off, the item says why: hovered in its menu and on the status line. On, it has the tips of
// any item (an empty tooltip is the item's text).
void showUpdateState(QAction& action, bool canCheck)
{
    action.setEnabled(canCheck);
    QString why;
    if (!canCheck)
        why = Updater::isConfigured()
                  ? QStringLiteral("A check for updates is running.")
                  : QStringLiteral("Updates need a feed address and a signing key in the settings "
                                   "(“updates.feedURL”, “updates.publicKey”).");
    // Both tips are written on every call, so an earlier reason disappears once the item is on
    // again.
    action.setToolTip(why);
    action.setStatusTip(why);
}

// Enabled only while the update controller can check: a feed and a key are set up and no check
// is running.
void connectCheckForUpdates(QAction& action)
{
    Updater& updater = Updater::shared();
    // The connection below only hears later changes, so the starting state is set by hand.
    showUpdateState(action, updater.canCheckForUpdates());
    // The action is the context object: Qt drops the connection when it is deleted, so the
    // captured reference is not used afterwards.
    QObject::connect(&updater, &Updater::canCheckForUpdatesChanged, &action,
                     [&action](bool canCheck) { showUpdateState(action, canCheck); });
    QObject::connect(&action, &QAction::triggered, &updater, [&updater] { updater.checkForUpdates(); });
}

void connectReportProblem(QAction& action)
{
    // The active window is looked up at the click, not when the menu is built.
    QObject::connect(&action, &QAction::triggered, &action, [] { ProblemReport::send(QApplication::activeWindow()); });
}

}  // namespace

MenuActions install(QMenuBar& bar)
{
    QMenu* file = bar.addMenu(menuTitle(Menu::file));
    QMenu* listing = bar.addMenu(menuTitle(Menu::listing));
    QMenu* render = bar.addMenu(menuTitle(Menu::render));
    // Whatever is neither file nor listing lands in Render, so the loop must skip Menu::none
    // first, and a new menu needs its own branch here.
    const auto menuFor = [&](Menu menu) {
        return menu == Menu::file ? file : menu == Menu::listing ? listing : render;
    };
    for (const KeyBinding& binding : keyTable()) {
        if (binding.menu == Menu::none)
            continue;
        QMenu* menu = menuFor(binding.menu);
        if (binding.dividerBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(binding.title);
        action->setShortcut(binding.keys);
        // A row with a reason stays visible but disabled. QMenu hides tooltips by default, so the
        // whole menu has to turn them on for the reason to show.
        if (!binding.unavailable.isEmpty()) {
            action->setEnabled(false);
            action->setToolTip(binding.unavailable);
            menu->setToolTipsVisible(true);
        }
        // Command and payload are copied into the lambda, which therefore doesn't depend on the
        // table row later.
        QObject::connect(action, &QAction::triggered, action, [command = binding.command, payload = binding.payload] {
            CommandBus::shared().post(command, payload);
        });
    }

    MenuActions actions;
    file->addSeparator();
    actions.settings = file->addAction(QStringLiteral("Settings…"));
    actions.settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // On macOS a menu role moves the item into the application menu; elsewhere it stays where it
    // was added.
    actions.settings->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    actions.quit = file->addAction(QStringLiteral("Quit"));
    actions.quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actions.quit->setMenuRole(QAction::QuitRole);

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    // Needed for the reason that showUpdateState puts on the update item.
    help->setToolTipsVisible(true);
    actions.askAgentVeyla = help->addAction(QStringLiteral("Ask Agent Veyla"));
    // The desktop's help key: the assistant is the program's help.
    actions.askAgentVeyla->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    actions.checkForUpdates = help->addAction(QStringLiteral("Check for Updates…"));
    connectCheckForUpdates(*actions.checkForUpdates);
    actions.reportProblem = help->addAction(QStringLiteral("Report a Problem…"));
    connectReportProblem(*actions.reportProblem);
    help->addSeparator();
    actions.about = help->addAction(QStringLiteral("About Quintara"));
    actions.about->setMenuRole(QAction::AboutRole);
    QObject::connect(actions.about, &QAction::triggered, actions.about, [] { AboutBox::show(QApplication::activeWindow()); });
    return actions;
}

}  // namespace AppCommands
