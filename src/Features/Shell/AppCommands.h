#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>

class QAction;
class QMenuBar;

// The names posted on the CommandBus: the whole contract between the menus and the views that
// carry the commands out.
namespace CommandName {
inline const QString selectTab = QStringLiteral("Quintara.cmd.selectTab");          // payload: tab key
inline const QString renderCurrent = QStringLiteral("Quintara.cmd.renderCurrent");
inline const QString previewDraft = QStringLiteral("Quintara.cmd.previewDraft");    // "auto" from the film strip
inline const QString preflight = QStringLiteral("Quintara.cmd.preflight");
inline const QString clipStudio = QStringLiteral("Quintara.cmd.clipStudio");
inline const QString addMedia = QStringLiteral("Quintara.cmd.addMedia");
inline const QString exportPhotos = QStringLiteral("Quintara.cmd.exportPhotos");
inline const QString newListing = QStringLiteral("Quintara.cmd.newListing");
inline const QString importCard = QStringLiteral("Quintara.cmd.importCard");
inline const QString reopenArchive = QStringLiteral("Quintara.cmd.reopenArchive");
inline const QString buildBlueprint = QStringLiteral("Quintara.cmd.buildBlueprint");
inline const QString openRenderSheet = QStringLiteral("Quintara.openRenderSheet");
}  // namespace CommandName

namespace AppCommands {

enum class Menu { file, listing, render, none };  // none: a key of the media grid, no menu item

// One row of the key table, from which both the menus and the keyboard table are built.
struct KeyBinding {
    Menu menu;
    QString title;        // the menu item; empty for grid keys
    QString command;      // posted on the bus; empty for grid keys
    QVariant payload;
    QKeySequence keys;    // empty: no shortcut
    bool dividerBefore = false;
    int cardRow = 0;      // 1-based row of the keyboard table; 0: not shown there
    QString cardLabel;
};

// Rows in menu order (File, Listing, Render), then the grid keys.
const QList<KeyBinding>& keyTable();

// A row of the keyboard table that the reference card shows; keys in the platform's form.
struct Shortcut {
    QString keys;
    QString label;
    bool operator==(const Shortcut&) const = default;
};
// 17 rows, in the card's order.
QList<Shortcut> shortcuts();

// The application's own items beside the listing commands; the menus hold them.
struct MenuActions {
    QAction* settings = nullptr;
    QAction* quit = nullptr;
    QAction* checkForUpdates = nullptr;
    QAction* reportProblem = nullptr;
};

// Fills the menu bar: File (the listing items, Settings…, Quit), Listing, Render, Help. Each
// listing item posts its command on CommandBus::shared() and does nothing else; Settings… and
// Quit are left to the caller to connect.
MenuActions install(QMenuBar& bar);

}  // namespace AppCommands
