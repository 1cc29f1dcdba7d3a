/*
 * Holds the application's commands and keys in one static table and derives the keyboard listings
 * from it. shortcuts() picks the rows with a card number and puts them in card order;
 * keyboardTable() takes that list and slips in the keys that leave the grid. Card numbers double
 * as list positions there, so they have to run from 1 without gaps or repeats.
 */
#include "Features/Shell/AppCommands.h"

#include <algorithm>

// The colon separates the lane's stored text from the word "auto", so a receiver can tell this
// payload from the bare word.
QString CommandName::autoPreviewPayload(RenderFormatLane lane)
{
    return QStringLiteral("auto:") + enumStored(lane);
}

namespace AppCommands {

namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

}  // namespace

// Built on the first call and kept for the rest of the run, so references and pointers to its rows
// stay valid. Row order is menu order, while cardRow sets the card's order independently: "Import
// from Card…" is second here but fourth on the card. The tab rows share one command and differ
// only in their payload. "Export Photos…" has neither keys nor a card number, so it is a menu item
// alone.
const QList<KeyBinding>& keyTable()
{
    using namespace CommandName;
    // Ctrl stands for the Command key and Alt for Option. Ctrl+P alone stays free.
    // A working row leaves `unavailable` out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    static const QList<KeyBinding> table = {
        {Menu::file, QStringLiteral("New Listing from Folder…"), newListing, {}, keys(Qt::CTRL | Qt::Key_N), false, 1,
         QStringLiteral("New Listing from Folder")},
        {Menu::file, QStringLiteral("Import from Card…"), importCard, {}, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_I), false, 4,
         QStringLiteral("Import from Card")},
        {Menu::file, QStringLiteral("Add Media to Listing…"), addMedia, {}, keys(Qt::CTRL | Qt::Key_O), false, 2,
         QStringLiteral("Add Media to Listing")},
        {Menu::file, QStringLiteral("Reopen Archived Listing…"), reopenArchive, {}, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         true, 3, QStringLiteral("Reopen Archived Listing")},

        {Menu::listing, QStringLiteral("Inventory Tab"), selectTab, QStringLiteral("common"), keys(Qt::CTRL | Qt::Key_1),
         false, 5, QStringLiteral("Inventory tab")},
        {Menu::listing, QStringLiteral("Clip Factory Tab"), selectTab, QStringLiteral("factory"), keys(Qt::CTRL | Qt::Key_2),
         false, 6, QStringLiteral("Clip Factory tab")},
        {Menu::listing, QStringLiteral("Cinema Tab"), selectTab, QStringLiteral("horizontal"), keys(Qt::CTRL | Qt::Key_3),
         false, 7, QStringLiteral("Cinema tab")},
        {Menu::listing, QStringLiteral("Reel Tab"), selectTab, QStringLiteral("vertical"), keys(Qt::CTRL | Qt::Key_4), false,
         8, QStringLiteral("Reel tab")},
        {Menu::listing, QStringLiteral("Ririv Tab"), selectTab, QStringLiteral("ririv"), keys(Qt::CTRL | Qt::Key_5), false, 9,
         QStringLiteral("Ririv tab")},
        {Menu::listing, QStringLiteral("Fabricate Clips…"), clipStudio, {}, keys(Qt::CTRL | Qt::Key_K), true, 14,
         QStringLiteral("Fabricate Clips (the Factory's engine room)")},
        {Menu::listing, QStringLiteral("Build Film from Blueprint"), buildBlueprint, {}, keys(Qt::CTRL | Qt::ALT | Qt::Key_B),
         false, 13, QStringLiteral("Build Film from Blueprint (build rooms)")},
        {Menu::listing, QStringLiteral("Export Photos…"), exportPhotos, {}, {}, false, 0, {}},

        {Menu::render, QStringLiteral("Render Current Cut…"), renderCurrent, {}, keys(Qt::CTRL | Qt::Key_R), false, 15,
         QStringLiteral("Render Current Cut")},
        {Menu::render, QStringLiteral("Preview Draft"), previewDraft, {}, keys(Qt::CTRL | Qt::ALT | Qt::Key_P), false, 16,
         QStringLiteral("Preview Draft")},
        {Menu::render, QStringLiteral("Pre-flight Check…"), preflight, {}, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_P), false, 17,
         QStringLiteral("Pre-flight Check")},

        // Keys of the media grid: the grid handles them itself.
        {Menu::none, {}, {}, {}, QKeySequence(Qt::Key_T), false, 10, QStringLiteral("Tag zone (library) — then a zone letter")},
        {Menu::none, {}, {}, {}, QKeySequence(Qt::Key_Backspace), false, 11,
         QStringLiteral("Cull (Inventory) · remove from film (Cinema/Reel library)")},
        {Menu::none, {}, {}, {}, QKeySequence(Qt::Key_Return), false, 12, QStringLiteral("Add to film (Cinema/Reel library)")},
    };
#pragma GCC diagnostic pop
    return table;
}

QList<Shortcut> shortcuts()
{
    QList<const KeyBinding*> rows;
    // A cardRow of 0 keeps a row off the card. The pointers refer to the static table, so sorting
    // them leaves the menu order untouched.
    for (const KeyBinding& binding : keyTable())
        if (binding.cardRow > 0)
            rows.append(&binding);
    // This sort does not keep equal elements in their table order, so two rows with the same card
    // number would come out in no dependable order.
    std::ranges::sort(rows, {}, &KeyBinding::cardRow);
    QList<Shortcut> out;
    for (const KeyBinding* row : rows)
        out.append({row->keys.toString(QKeySequence::NativeText), row->cardLabel});
    return out;
}

// Kept out of keyTable(), so neither the menus nor the reference card's rows pick it up; only
// keyboardTable() adds it.
Shortcut gridExit()
{
    const auto native = [](QKeyCombination keys) { return QKeySequence(keys).toString(QKeySequence::NativeText); };
    return {native(Qt::CTRL | Qt::Key_Tab) + QStringLiteral(" · ") + native(Qt::Key_F6),
            QStringLiteral("Leave the grid (with Shift: back)")};
}

QList<Shortcut> keyboardTable()
{
    // A fresh list, so the insertion below does not reach other callers of shortcuts().
    QList<Shortcut> rows = shortcuts();
    // After the last of the grid's own keys.
    qsizetype after = -1;
    // Finds the highest card number among the grid's keys, here 12 from the rows 10, 11 and 12.
    for (const KeyBinding& binding : keyTable())
        if (binding.menu == Menu::none && binding.cardRow > 0)
            after = std::max<qsizetype>(after, binding.cardRow);
    // A 1-based row number used as a 0-based index lands just after that row: index 12 is the
    // thirteenth place, ahead of "Build Film from Blueprint", which moves down to fourteenth. Were
    // no grid key on the card, the entry would go to the end.
    rows.insert(after < 0 ? rows.size() : after, gridExit());
    return rows;
}

}  // namespace AppCommands
