/*
 * Turns a key press into a cursor step, a selection change or an edit on the grid's target tile.
 * handle matches keys by code first, then Command and Option combinations, and passes plain typed
 * characters to handleTagKey, which hands what it does not use to handleWalkthroughKey. Edits go
 * out through GridListing::write, GridBulkEdits or the surface. The wait for a zone letter is kept
 * on the surface, not here. True means the press is used up, even where nothing changed.
 */
#include "Features/MediaGrid/Editing/GridKeyMap.h"

#include "Features/Shell/UndoManager.h"

#include <QAction>
#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Features/MediaGrid/Editing/HeroPairs.h"
#include "Models/Listing/Project.h"
#include "Support/ListingTagReader.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// Only the ASCII digits count as number keys.
std::optional<int> digitOf(QChar c)
{
    // A wider digit test would let other scripts in: Arabic-Indic three (U+0663) less '0' gives
    // 1587, far outside the key arrays.
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return std::nullopt;
}

std::optional<int> digitOfKey(int key)
{
    // Qt numbers Key_0 to Key_9 in a row, so the difference is the digit.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    return std::nullopt;
}

std::optional<ColorLabel> labelFor(std::optional<int> n)
{
    // The range check guards the array index: 7 reads entry 1, yellow, while 5 gives no label.
    if (!n || *n < 6 || *n > 9)
        return std::nullopt;
    return GridKeyMap::labelKeys[size_t(*n - 6)];
}

}  // namespace

GridKeyPress GridKeyPress::from(const QKeyEvent& event)
{
    return {event.key(), event.modifiers(), event.text()};
}

GridKeyMap::GridKeyMap(GridListing& listing, GridSurface& surface, GridBulkEdits& edits)
    : m_listing(listing), m_surface(surface), m_edits(edits)
{
}

bool GridKeyMap::aiTagging(const GridInputs& inputs, const Project& project)
{
    switch (inputs.mode()) {
    case GridMode::clipFactory:
        return true;
    case GridMode::curation:
        // Curation mode has to come with a format, since it is dereferenced unchecked.
        return project.walkthrough(*inputs.curatingFormat);
    case GridMode::inventory:
    case GridMode::footageRoom:
        break;
    }
    return false;
}

bool GridKeyMap::handle(const GridKeyPress& press)
{
    const bool shift = press.modifiers.testFlag(Qt::ShiftModifier);
    // On macOS, Qt reports the Command key as ControlModifier and the physical Control key as
    // MetaModifier.
    const bool command = press.modifiers.testFlag(Qt::ControlModifier);
    const bool option = press.modifiers.testFlag(Qt::AltModifier);
    const bool control = press.modifiers.testFlag(Qt::MetaModifier);
    const GridMode mode = m_surface.inputs().mode();

    // These cases go by key code alone and do not test for Command, Option or Control. They leave
    // a pending zone letter armed, so the cursor can move between "t" and the letter.
    switch (press.key) {
    case Qt::Key_Space:
        m_surface.openCursorDetail();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt usually delivers Shift+Tab as Key_Backtab; the shift test covers a plain Key_Tab with
        // Shift held. Shift means backwards here, so it does not extend the selection.
        m_surface.moveCursor(press.key == Qt::Key_Backtab || shift ? -1 : 1, false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_surface.moveCursor(press.key == Qt::Key_Left ? -1 : 1, shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // With 4 columns, Down steps from index 5 to 9. The floor of 1 keeps the key working while
        // no column is laid out.
        const int row = std::max(1, m_surface.columnCount());
        m_surface.moveCursor(press.key == Qt::Key_Up ? -row : row, shift);
        return true;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // A cursor without a selection is not enough to remove anything; the press then travels
        // on.
        if (m_surface.selection().isEmpty())
            return false;
        if (mode == GridMode::footageRoom)
            m_edits.removeFromRoomFilm();
        else if (mode == GridMode::inventory)
            m_edits.bulkDelete();
        else
            m_edits.bulkRemove();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (mode != GridMode::footageRoom)
            return false;
        // A set has no order, so the selected ids are collected along the displayed list and reach
        // the film in grid order. The cursor's tile stands in only when nothing is selected.
        const QSet<QUuid> selected = m_surface.selection();
        const QList<QUuid> listed = m_surface.displayedIDs();
        QList<QUuid> ids;
        if (!selected.isEmpty()) {
            for (const QUuid& id : listed)
                if (selected.contains(id))
                    ids.append(id);
        } else if (const auto cursor = m_surface.cursorIndex(); cursor && *cursor >= 0 && *cursor < listed.size()) {
            ids.append(listed[*cursor]);
        }
        if (ids.isEmpty())
            return false;
        m_edits.addToRoomFilm(ids);
        return true;
    }
    default:
        break;
    }

    if (command && press.key == Qt::Key_A) {
        // Takes the visible ids, so items hidden by a filter are not selected.
        const QList<QUuid> visible = m_surface.visibleIDs();
        m_surface.setSelection(QSet<QUuid>(visible.cbegin(), visible.cend()));
        return true;
    }
    if (command && press.key == Qt::Key_Z) {
        UndoManager& history = m_listing.undoManager();
        if (shift)
            history.redo();
        else
            history.undo();
        return true;
    }
    if (option && !command) {
        // Option can change the character typed on a Mac, so when the text is no digit the key
        // code decides: another sign typed with Key_6 still means red.
        std::optional<int> n = press.text.isEmpty() ? std::nullopt : digitOf(press.text.front());
        if (!n)
            n = digitOfKey(press.key);
        const std::optional<ColorLabel> label = labelFor(n);
        const std::optional<QUuid> tile = m_surface.targetTile();
        if (!label || !tile)
            return false;
        m_edits.toggleLabel(*tile, *label);
        m_surface.moveCursor(1, false);
        return true;
    }
    if (!command && !option && !control) {
        if (press.text.isEmpty() || !press.text.front().isPrint())
            return false;
        return handleTagKey(press.text.front().toLower());
    }
    return false;
}

bool GridKeyMap::handleTagKey(QChar key)
{
    const std::optional<QUuid> tile = m_surface.targetTile();
    if (!tile)
        return false;
    const GridInputs inputs = m_surface.inputs();
    const GridMode mode = inputs.mode();

    if ((key == u'i' || key == u'x') && mode != GridMode::inventory) {
        const bool include = key == u'i';
        m_listing.write([&](Project& project) {
            if (mode == GridMode::curation)
                project.setIncluded(*tile, *inputs.curatingFormat, include);
            else
                project.setIncludedEverywhere(*tile, include);
        });
        // The outcome of the write is not looked at: the cursor steps on and the press counts as
        // handled even when the binding refuses.
        m_surface.moveCursor(1, false);
        return true;
    }

    if (inputs.sortsLikeInventory()) {
        if (m_surface.tagCaptureArmed()) {
            // Disarmed before the letter is checked, so a wrong key cancels the wait. That key is
            // swallowed too: "t" then "7" sets no label unless "7" is a zone letter.
            m_surface.setTagCaptureArmed(false);
            const QString letter = QString(key).toUpper();
            if (ListingTagReader::zoneLetters().contains(letter)) {
                const QSet<QUuid> selected = m_surface.selection();
                m_surface.applyManualZone(letter, selected.isEmpty() ? QList<QUuid>{*tile} : selected.values());
                m_surface.moveCursor(1, false);
            }
            return true;
        }
        if (key == u't') {
            m_surface.setTagCaptureArmed(true);
            return true;
        }
        // Digits 6 to 8 have two meanings: 7 is yellow here, but orbitRight in
        // handleWalkthroughKey, which sees it only where this branch does not apply.
        if (const std::optional<ColorLabel> label = labelFor(digitOf(key))) {
            m_edits.toggleLabel(*tile, *label);
            m_surface.moveCursor(1, false);
            return true;
        }
    }
    return handleWalkthroughKey(key, *tile);
}

bool GridKeyMap::handleWalkthroughKey(QChar key, const QUuid& tile)
{
    const GridInputs inputs = m_surface.inputs();
    const bool factory = inputs.mode() == GridMode::clipFactory;
    const Project* listing = m_listing.listing();
    // aiTagging lets through just the Clip Factory and curation, so the format below is read only
    // in curation mode.
    if (!listing || !aiTagging(inputs, *listing))
        return false;
    const auto found = std::ranges::find(listing->photos, tile, &ProjectPhoto::id);
    if (found == listing->photos.end() || found->kind == MediaKind::video)
        return false;
    const RenderFormat format = factory ? RenderFormat::horizontal16x9 : *inputs.curatingFormat;

    if (const std::optional<int> n = digitOf(key); n && *n >= 1 && *n <= 8) {
        m_listing.write([&](Project& project) { HeroPairs::setMove(project, tile, moveKeys[size_t(*n - 1)]); });
        m_surface.moveCursor(1, false);
        return true;
    }
    if (key == u'p') {
        // A still already consumed by a pair cannot lead another; the press is used up without a
        // write or a step.
        if (HeroPairs::resolve(*listing, factory, format).consumed.contains(tile))
            return true;
        m_listing.write([&](Project& project) { HeroPairs::pairWithNext(project, tile, factory, format); });
        m_surface.moveCursor(2, false);
        return true;
    }
    if (key == u'u') {
        // The link is stored on the lead, so clearing a consumed still's own field would not break
        // its pair.
        if (HeroPairs::resolve(*listing, factory, format).consumed.contains(tile))
            m_edits.breakPairOnto(tile, format);
        else
            m_listing.write([&](Project& project) { HeroPairs::unpair(project, tile); });
        m_surface.moveCursor(1, false);
        return true;
    }
    if (key == u'0') {
        m_listing.write([&](Project& project) { HeroPairs::setMove(project, tile, BRollMove::pushIn); });
        m_surface.moveCursor(1, false);
        return true;
    }
    return false;
}
