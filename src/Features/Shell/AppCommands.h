#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>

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

// What a film strip posts with previewDraft so that the sheet opens for its own lane and starts a
// draft by itself: "auto:" and the lane's stored text. A bare "auto" keeps the lane last chosen.
QString autoPreviewPayload(RenderFormatLane lane);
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
    // Why the menu item is off: nothing carries its command out yet. Empty for a working item.
    QString unavailable;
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
// The keys that leave the media grid, which keeps Tab for walking its tiles.
Shortcut gridExit();
// The keyboard table the start page draws: the card's rows with gridExit() after the grid's own keys.
QList<Shortcut> keyboardTable();

}  // namespace AppCommands
