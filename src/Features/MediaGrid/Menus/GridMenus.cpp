/*
 * Builds the right-click menus of a media grid as lists of entries: itemMenu for one item,
 * selectionMenu for several. Both pick their entries by the grid's mode and the project's state,
 * and draw on the same builders of zone, overlay and b-roll choices, which take a callback and so
 * know nothing of what gets written. Titles and marks are worked out while the menu is built, but
 * the actions run later. They therefore hold ids and the context's listing, surface and edits
 * pointers, never a pointer into the project, and those three objects must outlive the entries.
 */
#include "Features/MediaGrid/Menus/GridMenus.h"

#include "Features/MediaGrid/Editing/CoverHeroes.h"
#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Features/MediaGrid/Editing/GridEditMenus.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Features/MediaGrid/Editing/HeroPairs.h"
#include "Features/MediaGrid/Editing/Shelf.h"
#include "Features/MediaGrid/ManualTags.h"
#include "Features/MediaGrid/Menus/BulkSetters.h"
#include "Features/Shared/GuideSheet.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/ReferenceCard.h"
#include "Platform/EnumTable.h"
#include "Support/ListingTagReader.h"

#include <QMenu>

#include <algorithm>

namespace GridMenus {

namespace {

using Entry = MenuEntry;

// "media room" shows as "Media Room".
QString capitalised(const QString& words)
{
    // The split keeps empty parts, so double spaces survive the join; the check below is needed
    // because an empty part has no first character to change.
    QStringList parts = words.split(u' ');
    for (QString& part : parts)
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    return parts.join(u' ');
}

// The ids are held by value, so the label goes to the items chosen when the menu was built, even
// if the selection changes before the click.
Entry colorLabelEntry(const GridMenuContext& c, std::optional<ColorLabel> current, QList<QUuid> ids)
{
    // The context is only a reference here, so the pointer is copied out of it; capturing the
    // context itself would leave the action with a dangling reference once the caller's object is
    // gone.
    GridBulkEdits* edits = c.edits;
    return Entry::filledBy(QStringLiteral("Color Label"), [edits, current, ids](QMenu& menu) {
        GridEditMenus::fillColorLabelMenu(menu, current, [edits, ids](std::optional<ColorLabel> label) {
            edits->setLabel(label, ids);
        });
    });
}

// A still no longer in the listing is written nothing.
void writeOne(GridListing* listing, const QUuid& id, const std::function<void(ProjectPhoto&)>& change)
{
    // This first look keeps a vanished item from starting a write at all. The item is looked up
    // again inside the write because the change has to land in the project the write hands over,
    // not in the const one read here.
    const Project* now = listing->listing();
    if (!now || !now->photo(id))
        return;
    listing->write([&](Project& project) {
        if (ProjectPhoto* found = project.photo(id))
            change(*found);
    });
}

// An untagged item gets the zone choices alone. Room, confirm and clear all act on an existing
// tag, so they follow only once there is one.
MenuEntries tagMenu(const GridMenuContext& c, const ProjectPhoto& item)
{
    GridListing* listing = c.listing;
    GridSurface* surface = c.surface;
    const QUuid id = item.id;
    MenuEntries entries = zoneChoices([surface, id](const QString& code) { surface->applyManualZone(code, {id}); });
    if (!item.tag)
        return entries;
    // A zone without an entry in the table gives an empty list, and then the Room submenu is left
    // out.
    const QStringList rooms = ListingTagReader::roomsByZone().value(item.tag->zone);
    if (!rooms.isEmpty()) {
        MenuEntries roomItems;
        // Only the title is capitalised. The action passes on the room as the table spells it, so
        // "media room" is written although "Media Room" was clicked.
        for (const QString& room : rooms)
            roomItems.append(Entry::item(capitalised(room), [listing, room, id] {
                listing->write([&](Project& project) { ManualTags::setRoom(project, room, id); });
            }));
        entries.append(Entry::submenu(QStringLiteral("Room"), roomItems));
    }
    // Only a tag that came from vision can be confirmed. Confirming keeps its zone and room but
    // turns the source to manual with confidence 1.0, so the next menu for the item no longer
    // offers this entry.
    if (item.tag->source == MediaTag::Source::vision) {
        entries.append(Entry::separator());
        entries.append(Entry::item(QStringLiteral("Confirm Tag (%1)").arg(item.tag->code()), [listing, id] {
            writeOne(listing, id, [](ProjectPhoto& found) {
                // The tag existed when the menu was built but may have been cleared since, and
                // writing through an empty optional is undefined.
                if (!found.tag)
                    return;
                found.tag->source = MediaTag::Source::manual;
                found.tag->confidence = 1.0;
            });
        }));
    }
    entries.append(Entry::separator());
    entries.append(Entry::item(QStringLiteral("Clear Tag"), [listing, id] {
        writeOne(listing, id, [](ProjectPhoto& found) { found.tag.reset(); });
    }));
    return entries;
}

// An item whose sheet nobody has installed is shown off, saying so, rather than doing nothing.
Entry opener(const QString& title, const std::function<void(const QUuid&)>& open, const QUuid& id)
{
    Entry entry = Entry::item(title, [open, id] {
        // Calling an empty std::function throws, so the action checks for itself and doesn't rely
        // on the entry being off.
        if (open)
            open(id);
    }, bool(open));
    if (!open)
        entry.toolTip = QStringLiteral("This sheet is not available yet.");
    return entry;
}

// Deletes one item and records the undo step itself. The step's name depends on the kind of media,
// clip or photo.
Entry deleteEntry(const GridMenuContext& c, const ProjectPhoto& item)
{
    const bool video = item.kind == MediaKind::video;
    GridListing* listing = c.listing;
    const QUuid id = item.id;
    const QString step = video ? deleteClipStep : deletePhotoStep;
    Entry entry = Entry::item(video ? QStringLiteral("Delete Clip from Project") : QStringLiteral("Delete Photo from Project"),
                              [listing, id, step] {
                                  const Project* now = listing->listing();
                                  if (!now || !now->photo(id))
                                      return;
                                  // The whole project is copied at the click, before the write. A
                                  // copy taken while the menu was built would make undo throw away
                                  // edits made in between, and one taken after the write would
                                  // already lack the item.
                                  const Project before = *now;
                                  // A refused write changed nothing, so it must not leave an undo
                                  // step behind.
                                  if (listing->write([&](Project& project) { GridBulkEdits::deleteItems(project, {id}); }))
                                      listing->registerUndo(step, before);
                              });
    entry.destructive = true;
    return entry;
}

// Overlay texts belong to a format, so the format is fixed here together with the ids. Both are
// those of the moment the menu was built, unlike the bulk setters in selectionMenu, which read the
// selection at the click.
Entry overlayEntry(const GridMenuContext& c, const Project& project, QSet<QUuid> ids)
{
    GridListing* listing = c.listing;
    const RenderFormat format = c.surface->inputs().overlayFormat();
    return Entry::submenu(QStringLiteral("Text Overlay"),
                          overlayChoices(project, [listing, ids, format](const std::optional<QString>& text) {
                              listing->write([&](Project& p) { BulkSetters::setOverlay(p, ids, text, format); });
                          }));
}

// One still's camera: the styles with its own marked, and its parallax as a switch.
MenuEntries itemMotion(GridListing* listing, const ProjectPhoto& item)
{
    const QUuid id = item.id;
    MenuEntries entries;
    for (const auto& row : EnumTraits<MotionStyle>::entries) {
        // The custom style is not offered as a choice, so a still that has it shows no style
        // marked.
        if (row.value == MotionStyle::custom)
            continue;
        Entry entry = Entry::item(enumLabel(row.value), [listing, id, style = row.value] {
            writeOne(listing, id, [style](ProjectPhoto& found) { found.motionStyle = style; });
        });
        entry.checked = item.motionStyle == row.value;
        entries.append(entry);
    }
    entries.append(Entry::separator());
    // The switch flips the value found at the click instead of writing the opposite of the mark
    // the menu showed.
    Entry parallax = Entry::item(QStringLiteral("3D Parallax (depth)"), [listing, id] {
        writeOne(listing, id, [](ProjectPhoto& found) { found.parallax = !found.parallax; });
    });
    parallax.checked = item.parallax;
    entries.append(parallax);
    return entries;
}

// The length is optional, and none at all means the default. Marks need an exact match: 4.0 marks
// "4s", while 4.5 marks nothing, not even Default.
MenuEntries clipLengths(GridListing* listing, const ProjectPhoto& item)
{
    const QUuid id = item.id;
    Entry standard = Entry::item(QStringLiteral("Default"), [listing, id] {
        writeOne(listing, id, [](ProjectPhoto& found) { found.clipSeconds.reset(); });
    });
    standard.checked = !item.clipSeconds;
    MenuEntries entries{standard, Entry::separator()};
    for (const int seconds : {2, 3, 4, 5, 6, 8, 10}) {
        Entry entry = Entry::item(QStringLiteral("%1s").arg(seconds), [listing, id, seconds] {
            writeOne(listing, id, [seconds](ProjectPhoto& found) { found.clipSeconds = double(seconds); });
        });
        entry.checked = item.clipSeconds == double(seconds);
        entries.append(entry);
    }
    return entries;
}

}  // namespace

// The selection's version of the camera choices. Its items may differ, so nothing is marked, and
// parallax has separate on and off entries: a toggle would leave a mixed selection mixed.
MenuEntries motionChoices(const std::function<void(MotionStyle)>& pick, const std::function<void(bool)>& parallax)
{
    MenuEntries entries;
    for (const auto& row : EnumTraits<MotionStyle>::entries) {
        if (row.value == MotionStyle::custom)
            continue;
        entries.append(Entry::item(enumLabel(row.value), [pick, style = row.value] { pick(style); }));
    }
    entries.append(Entry::separator());
    entries.append(Entry::item(QStringLiteral("3D Parallax \u2014 on"), [parallax] { parallax(true); }));
    entries.append(Entry::item(QStringLiteral("3D Parallax \u2014 off"), [parallax] { parallax(false); }));
    return entries;
}

// The move is applied before the guide is considered, so the choice takes effect whether or not
// the guide opens.
MenuEntries bRollMoveTree(const std::function<void(BRollMove)>& pick, const std::function<void()>& showGuide,
                          std::optional<BRollMove> current)
{
    // Captures by reference because it is used only while the tree is being built. The action
    // inside outlives this call and so copies the callbacks and the move.
    const auto move = [&](BRollMove m, const QString& title) {
        Entry entry = Entry::item(title, [pick, showGuide, m] {
            pick(m);
            // A grid that cannot show the guide leaves its first showing for one that can.
            if (showGuide && BRollMoveGuide::shouldAutoShow())
                showGuide();
        });
        // Without a current move the mark is left unset rather than set to false, which is how the
        // selection menu gets a tree without marks.
        if (current)
            entry.checked = *current == m;
        return entry;
    };
    const QString up = QStringLiteral("Up"), down = QStringLiteral("Down");
    return {move(BRollMove::pushIn, QStringLiteral("Push in")),
            move(BRollMove::pullBack, QStringLiteral("Pull back")),
            Entry::submenu(QStringLiteral("Orbit"), {move(BRollMove::orbitLeft, QStringLiteral("Left")), move(BRollMove::orbitRight, QStringLiteral("Right"))}),
            Entry::submenu(QStringLiteral("Tilt"), {move(BRollMove::tiltUp, up), move(BRollMove::tiltDown, down)}),
            Entry::submenu(QStringLiteral("Crane"), {move(BRollMove::craneUp, up), move(BRollMove::craneDown, down)})};
}

// Has two forms. A still already taken up as the second photo of a pair can only break that pair;
// any other still gets a checkable entry that pairs it with the next photo or undoes its own
// pairing. The moves and the tips follow in both.
MenuEntries aiCinematicMenu(const GridMenuContext& c, const ProjectPhoto& still)
{
    const Project* project = c.listing->listing();
    if (!project)
        return {};
    GridListing* listing = c.listing;
    GridBulkEdits* edits = c.edits;
    const GridInputs inputs = c.surface->inputs();
    const bool factory = inputs.mode() == GridMode::clipFactory;
    const RenderFormat format = inputs.editingFormat;
    const QUuid id = still.id;
    // Wraps a guide that may be empty, so that the tips entries do nothing then instead of
    // throwing.
    const auto show = [](const std::function<void()>& guide) {
        return [guide] {
            if (guide)
                guide();
        };
    };
    MenuEntries menu;

    // The pairing is stored on the lead photo, so whether this still is the partner can't be read
    // from its own fields; it takes the resolved pairs, which depend on the mode and the format.
    if (HeroPairs::resolve(*project, factory, format).consumed.contains(id)) {
        menu.append(Entry::heading(QStringLiteral("In a hero pair \u2014 travels FROM its lead photo")));
        menu.append(Entry::item(QStringLiteral("Break Pair (make this its own shot)"),
                                [edits, id, format] { edits->breakPairOnto(id, format); }));
    } else {
        // Held as it was when the menu was built, so the click does what the mark promised. Only
        // pairing can bring up the guide; unpairing returns before it.
        const bool paired = still.pairedWithID.has_value();
        const auto toggle = [listing, id, factory, format, paired, guide = c.showHeroPairGuide] {
            const Project* now = listing->listing();
            if (!now || !now->photo(id))
                return;
            if (paired) {
                listing->write([&](Project& p) { HeroPairs::unpair(p, id); });
                return;
            }
            listing->write([&](Project& p) { HeroPairs::pairWithNext(p, id, factory, format); });
            // Whether or not a partner was free.
            if (guide && HeroPairGuide::shouldAutoShow())
                guide();
        };
        Entry entry = Entry::item(QStringLiteral("Hero pair with next photo"), toggle);
        entry.checked = paired;
        menu.append(entry);
    }
    // Goes through setMove rather than writing the field, since choosing a move also affects a
    // pairing with the neighbour.
    const auto pick = [listing, id](BRollMove move) {
        writeOne(listing, id, [move](ProjectPhoto& found) { HeroPairs::setMove(found, move); });
    };
    menu.append(Entry::submenu(QStringLiteral("B-roll move"), bRollMoveTree(pick, c.showBRollMoveGuide, still.bRollMove)));
    menu.append(Entry::separator());
    menu.append(Entry::item(QStringLiteral("Hero Pair Tips\u2026"), show(c.showHeroPairGuide)));
    menu.append(Entry::item(QStringLiteral("B-Roll Move Tips\u2026"), show(c.showBRollMoveGuide)));
    return menu;
}

// Lists the plain zones first, then the variants. The title joins code and meaning, but the
// callback gets the code alone. The loop runs over pointers so that neither list is copied.
MenuEntries zoneChoices(const std::function<void(const QString&)>& pick)
{
    MenuEntries entries;
    for (const auto* list : {&ReferenceCard::zones(), &ReferenceCard::variantZones()})
        for (const ReferenceCard::CodeEntry& zone : *list)
            entries.append(Entry::item(zone.code + QStringLiteral(" \u2014 ") + zone.meaning,
                                       [pick, code = zone.code] { pick(code); }));
    return entries;
}

// "None" passes an empty optional, which clears the overlay. The address is offered only if the
// project has one, and its text is copied, so a later change of address doesn't alter what this
// entry writes.
MenuEntries overlayChoices(const Project& project, const std::function<void(const std::optional<QString>&)>& pick)
{
    MenuEntries entries{Entry::item(QStringLiteral("None"), [pick] { pick(std::nullopt); })};
    for (const QString& text : {QStringLiteral("Just Listed"), QStringLiteral("Open House")})
        entries.append(Entry::item(text, [pick, text] { pick(text); }));
    if (!project.address.isEmpty())
        entries.append(Entry::item(QStringLiteral("Address"), [pick, address = project.address] { pick(address); }));
    return entries;
}

// Answers an empty menu when the listing or the item is gone. Otherwise the sections always come
// in the same order, and each mode leaves out the ones that don't apply; deleting stays last.
MenuEntries itemMenu(const GridMenuContext& c, const QUuid& id)
{
    const Project* project = c.listing->listing();
    const ProjectPhoto* found = project ? project->photo(id) : nullptr;
    if (!found)
        return {};
    const ProjectPhoto item = *found;
    const GridInputs inputs = c.surface->inputs();
    const GridMode mode = inputs.mode();
    const bool video = item.kind == MediaKind::video;
    GridListing* listing = c.listing;
    MenuEntries menu;

    if (mode == GridMode::curation) {
        // Read without a check: being in curation mode is taken to mean that this format is set.
        // The footage room relies on its own format in the same way further down.
        const RenderFormat lane = *inputs.curatingFormat;
        // Title and action share this one value, so "Remove" can only take the item out and "Add"
        // can only put it in, even if the cut changed while the menu was open.
        const bool in = project->isIncluded(id, lane);
        menu.append(Entry::item(in ? QStringLiteral("Remove from this cut") : QStringLiteral("Add to this cut"), [listing, id, lane, in] {
            listing->write([&](Project& p) { p.setIncluded(id, lane, !in); });
        }));
        menu.append(Entry::separator());
    }
    menu.append(Entry::item(QStringLiteral("Duplicate"), [listing, id] {
        listing->write([&](Project& p) { p.duplicateMedia(id); });
    }));
    menu.append(Entry::separator());

    // Three combinations have a section of their own here: clips in curation or the footage room,
    // stills in the factory, and stills in curation. Everything else, such as any item in the
    // inventory, goes straight on to the shared entries.
    if (video && (mode == GridMode::curation || mode == GridMode::footageRoom)) {
        menu.append(Entry::item(QStringLiteral("AI Cut (auto-pick best part)"), [pick = c.autoPick, id] {
            if (pick)
                pick(id);
        }));
        GridSurface* surface = c.surface;
        // Shown off with an explanation while the trim window can't be opened, in the way opener
        // treats a sheet that isn't installed.
        Entry trim = Entry::item(QStringLiteral("Trim Clip\u2026"), [surface, id] { surface->openTrim(id); }, TrimWindow::opens);
        if (!TrimWindow::opens)
            trim.toolTip = TrimWindow::unavailable;
        menu.append(trim);
    } else if (!video && mode == GridMode::clipFactory) {
        GridBulkEdits* edits = c.edits;
        // Reads the listing when the submenu is filled, not when this entry is made. QMenu's
        // addActions takes no ownership of the actions, so the menu that engineMenu returns must
        // live on after this call; sub is passed to it for that reason.
        menu.append(Entry::filledBy(QStringLiteral("Engine"), [listing, edits, id](QMenu& sub) {
            if (const Project* now = listing->listing())
                sub.addActions(GridEditMenus::engineMenu(*now, id, *edits, &sub)->actions());
        }));
        menu.append(Entry::separator());
        // Appends the whole list at this level, so these entries stand directly in the item's menu
        // and not in a submenu.
        menu.append(aiCinematicMenu(c, item));
        menu.append(opener(QStringLiteral("Edit AI Prompt\u2026"), c.openPrompt, id));
        menu.append(opener(QStringLiteral("Preview Clip\u2026"), c.openPreview, id));
    } else if (!video && mode == GridMode::curation) {
        const RenderFormat lane = *inputs.curatingFormat;
        // The walkthrough decides which camera controls make sense: AI moves with a prompt, or
        // motion styles with parallax. selectionMenu splits on the same condition, so one item and
        // many are offered the same kind of control.
        if (project->walkthrough(lane)) {
            menu.append(aiCinematicMenu(c, item));
            menu.append(opener(QStringLiteral("Edit AI Prompt\u2026"), c.openPrompt, id));
        } else {
            menu.append(Entry::submenu(QStringLiteral("Camera Move"), itemMotion(listing, item)));
        }
        menu.append(opener(QStringLiteral("Camera Motion\u2026"), c.openReframe, id));
        menu.append(opener(QStringLiteral("Preview Clip\u2026"), c.openPreview, id));
        menu.append(Entry::submenu(QStringLiteral("Clip length"), clipLengths(listing, item)));
    }

    if (mode == GridMode::curation || mode == GridMode::footageRoom) {
        menu.append(Entry::separator());
        const RenderFormat format = inputs.overlayFormat();
        MenuEntries overlays = overlayChoices(*project, [listing, id, format](const std::optional<QString>& text) {
            writeOne(listing, id, [&](ProjectPhoto& found) { found.setOverlayText(text, format); });
        });
        // The custom text needs a sheet for a single item, so it is added here and not in
        // overlayChoices, which the selection menu uses too.
        overlays.append(opener(QStringLiteral("Custom\u2026"), c.openCustomOverlay, id));
        menu.append(Entry::submenu(QStringLiteral("Text Overlay"), overlays));
    }
    menu.append(Entry::separator());
    menu.append(colorLabelEntry(c, item.colorLabel, {id}));
    if (project->shelvedIDs.contains(id))
        menu.append(Entry::item(QStringLiteral("Remove from Shelf"), [listing, id] {
            listing->write([&](Project& p) { p.shelvedIDs.removeAll(id); });
        }));
    // Offered only to a clip that records at least one source still; a list that is set but empty
    // counts as none.
    if (video && item.sourceStillIDs && !item.sourceStillIDs->isEmpty())
        menu.append(Entry::item(QStringLiteral("Back to Still"), [listing, id] { Shelf::swapBack(*listing, id); }));

    if (mode != GridMode::curation) {
        menu.append(Entry::separator());
        // The item is copied before the toggle, because the pointer leads into the same project
        // the toggle is about to change.
        const auto toggle = [listing, id] {
            listing->write([&](Project& p) {
                if (const ProjectPhoto* now = p.photo(id))
                    CoverHeroes::toggle(p, ProjectPhoto(*now));
            });
        };
        // The test is whether there is an index, so the first hero, index 0, passes and shows as
        // "hero 1".
        if (const std::optional<int> hero = CoverHeroes::index(*project, item)) {
            menu.append(Entry::item(QStringLiteral("Remove from Cover (hero %1)").arg(*hero + 1), toggle));
        } else {
            // A full cover turns off adding only. Removing was handled in the branch above, so it
            // stays possible at the maximum; a project without a cover configuration is never
            // full.
            const bool full = project->thumbnailConfig && project->thumbnailConfig->heroes.size() >= CoverHeroes::maximum;
            menu.append(Entry::item(video ? QStringLiteral("Use Frame as Cover Hero") : QStringLiteral("Use as Cover Hero"), toggle, !full));
        }
    }
    if (mode == GridMode::footageRoom) {
        const RenderFormat room = *inputs.buildRoomFormat;
        const bool in = project->isIncluded(id, room);
        // As in curation, the state at building time fixes both title and action. Here adding goes
        // through addToCut, while removing just clears the inclusion.
        menu.append(Entry::item(in ? QStringLiteral("Remove from Film") : QStringLiteral("Add to Film"), [listing, id, room, in] {
            listing->write([&](Project& p) {
                if (in)
                    p.setIncluded(id, room, false);
                else
                    p.addToCut(id, room);
            });
        }));
        menu.append(Entry::separator());
    }
    if (mode == GridMode::inventory || mode == GridMode::footageRoom) {
        menu.append(Entry::submenu(QStringLiteral("Tag"), tagMenu(c, item)));
        menu.append(Entry::separator());
    }
    // In the footage room this follows directly on another separator; a QMenu collapses such a run
    // into one by default.
    menu.append(Entry::separator());
    if (mode == GridMode::clipFactory) {
        // The flag also serves as the new state: an item out of every cut passes true and returns
        // to all of them, and any other passes false and leaves them all.
        const bool excluded = project->isExcludedEverywhere(id);
        menu.append(Entry::item(excluded ? QStringLiteral("Restore to All Cuts") : QStringLiteral("Remove"), [listing, id, excluded] {
            listing->write([&](Project& p) { p.setIncludedEverywhere(id, excluded); });
        }));
        menu.append(Entry::separator());
    }
    menu.append(deleteEntry(c, item));
    return menu;
}

// The count in the titles and the marks belong to the moment of building. Feature reels, zones,
// moves and camera settings read the selection again at the click, while color label and overlay
// keep the ids taken here.
MenuEntries selectionMenu(const GridMenuContext& c)
{
    const Project* project = c.listing->listing();
    if (!project)
        return {};
    const GridInputs inputs = c.surface->inputs();
    const GridMode mode = inputs.mode();
    const QSet<QUuid> selected = c.surface->selection();
    const QString count = QString::number(selected.size());
    GridListing* listing = c.listing;
    GridSurface* surface = c.surface;
    GridBulkEdits* edits = c.edits;
    // The selected items as the grid shows them, in its order.
    const auto inGridOrder = [surface] {
        // A set has no order, so the ids are gathered by walking the visible list. A selected item
        // hidden by the filters is left out: of five selected with two hidden, three would go to
        // the reel.
        QList<QUuid> ordered;
        const QSet<QUuid> now = surface->selection();
        for (const QUuid& id : surface->visibleIDs())
            if (now.contains(id))
                ordered.append(id);
        return ordered;
    };
    // Turns a setter into a callback for the choice builders. The inner lambda is generic, so the
    // same adapter serves moves, styles and the parallax switch. The selection is read once at the
    // click, before the write begins.
    const auto bulk = [listing, surface](auto write) {
        return [listing, surface, write](auto value) {
            const QSet<QUuid> now = surface->selection();
            listing->write([&](Project& p) { write(p, now, value); });
        };
    };

    MenuEntries menu{Entry::heading(QStringLiteral("%1 selected").arg(count))};
    if (mode == GridMode::curation) {
        if (project->walkthrough(*inputs.curatingFormat))
            menu.append(Entry::submenu(QStringLiteral("AI Cinematic b-roll move"),
                                       bRollMoveTree(bulk([](Project& p, const QSet<QUuid>& ids, BRollMove m) { BulkSetters::setBRollMove(p, ids, m); }),
                                                     c.showBRollMoveGuide)));
        else
            menu.append(Entry::submenu(QStringLiteral("Camera Move"),
                                       motionChoices(bulk([](Project& p, const QSet<QUuid>& ids, MotionStyle s) { BulkSetters::setMotionStyle(p, ids, s); }),
                                                     bulk([](Project& p, const QSet<QUuid>& ids, bool on) { BulkSetters::setParallax(p, ids, on); }))));
        menu.append(overlayEntry(c, *project, selected));
    }
    // No current label is given, since the selected items may carry different ones.
    menu.append(colorLabelEntry(c, std::nullopt, selected.values()));
    MenuEntries reels;
    // The ids name the outputs to fill and must match those in BulkSetters. The titles say
    // beforehand how many shots a reel would lose, as counted when the menu was built.
    for (const auto& [outputID, base] : {std::pair{QStringLiteral("feature1"), QStringLiteral("Feature Reel #1")},
                                         std::pair{QStringLiteral("feature2"), QStringLiteral("Feature Reel #2")}})
        reels.append(Entry::item(BulkSetters::featureLabel(*project, outputID, base), [listing, inGridOrder, outputID] {
            const QList<QUuid> ordered = inGridOrder();
            listing->write([&](Project& p) { BulkSetters::assignFeatureReel(p, outputID, ordered); });
        }));
    reels.append(Entry::separator());
    // Acts on both reels whatever is selected, so it needs no ids.
    reels.append(Entry::item(QStringLiteral("Clear Both"), [listing] { listing->write(BulkSetters::clearFeatureReels); }));
    menu.append(Entry::submenu(QStringLiteral("Use for Feature Reel"), reels));
    menu.append(Entry::separator());

    // The curation menu ends here: from within a cut, a selection can be taken out of that cut,
    // but neither tagged nor deleted from the project.
    if (mode == GridMode::curation) {
        menu.append(Entry::item(QStringLiteral("Remove %1 from this cut").arg(count), [edits] { edits->bulkRemove(); }));
        return menu;
    }
    if (mode == GridMode::footageRoom) {
        // Adding passes the ids in grid order, because a set alone could not say in which order
        // they should join the film. Removing needs no order and passes nothing.
        menu.append(Entry::item(QStringLiteral("Add %1 to Film").arg(count), [edits, inGridOrder] { edits->addToRoomFilm(inGridOrder()); }));
        menu.append(Entry::item(QStringLiteral("Remove %1 from Film").arg(count), [edits] { edits->removeFromRoomFilm(); }));
    }
    // The factory offers removal in place of zone tagging. It makes the same bulkRemove call as
    // curation, so what the items are removed from is decided in GridBulkEdits and not by this
    // menu.
    if (mode != GridMode::clipFactory)
        menu.append(Entry::submenu(QStringLiteral("Tag %1 as Zone").arg(count), zoneChoices([surface](const QString& code) {
                                       surface->applyManualZone(code, surface->selection().values());
                                   })));
    else
        menu.append(Entry::item(QStringLiteral("Remove %1 Items").arg(count), [edits] { edits->bulkRemove(); }));
    Entry del = Entry::item(QStringLiteral("Delete %1 from Project").arg(count), [edits] { edits->bulkDelete(); });
    del.destructive = true;
    menu.append(del);
    return menu;
}

}  // namespace GridMenus
