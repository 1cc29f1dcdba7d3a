/*
 * Works out what one tile shows from the project, the photo, the grid's mode and its selection and
 * drag state. compose copies the item's own fields, then settles inclusion, on which the number
 * and the dimming depend, then adds the badges and overlays the mode allows. applyMembershipClick
 * is the counterpart that changes the project, so the tiles must be composed again after it
 * returns true.
 */
#include "Features/MediaGrid/Tile/TileComposer.h"

#include "Features/MediaGrid/Tile/TileColours.h"

TileRoomSets TileRoomSets::of(const Project& project)
{
    return TileRoomSets{project.excludedIDSet(RenderFormat::horizontal16x9),
                        project.excludedIDSet(RenderFormat::vertical9x16),
                        project.excludedIDSet(RenderFormat::ririv9x16)};
}

namespace TileComposer {

namespace {

using Kind = TileMode::Kind;

constexpr double draggedOpacity = 0.65;
constexpr double outOpacity = 0.32;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QList<TileRoomDot> roomDots(const ProjectPhoto& photo, const TileRoomSets& rooms)
{
    // The sets hold exclusions, so a dot is filled when the id is absent from its set. A video
    // gets C and R only; other kinds also get P.
    QList<TileRoomDot> dots{{QLatin1Char('C'), !rooms.horizontal.contains(photo.id)},
                            {QLatin1Char('R'), !rooms.vertical.contains(photo.id)}};
    if (photo.kind != MediaKind::video)
        dots.append({QLatin1Char('P'), !rooms.ririv.contains(photo.id)});
    return dots;
}

TileMembership membership(const Project& project, const QUuid& id, const TileMode& mode)
{
    switch (mode.kind) {
    case Kind::inventory: return TileMembership::none;
    case Kind::clipFactory: return TileMembership::everywhereToggle;
    case Kind::curatedLane: return TileMembership::includeToggle;
    case Kind::footageRoom:
        // The project is asked directly because isIncluded below answers true for a room whether
        // or not its film holds the item.
        return project.isIncluded(id, mode.format) ? TileMembership::inFilmMark : TileMembership::addButton;
    }
    return TileMembership::none;
}

}  // namespace

bool isIncluded(const Project& project, const QUuid& id, const TileMode& mode)
{
    switch (mode.kind) {
    case Kind::inventory:
    case Kind::footageRoom: return true;
    case Kind::clipFactory: return !project.isExcludedEverywhere(id);
    case Kind::curatedLane: return project.isIncluded(id, mode.format);
    }
    return true;
}

bool isDraggingTile(const QUuid& id, const TileGridState& state)
{
    if (!state.draggedPhotoID)
        return false;
    if (*state.draggedPhotoID == id)
        return true;
    // With A and B selected, dragging A counts both as dragged; dragging an unselected C counts C
    // alone.
    if (state.selection.contains(*state.draggedPhotoID))
        return state.selection.contains(id);
    return false;
}

std::optional<TileChip> cornerChip(const ProjectPhoto& photo, const TileMode& mode)
{
    const QColor purple = withAlpha(TileColours::purple(), 0.85);
    const QColor green = withAlpha(TileColours::green(), 0.7);
    if (mode.isInventoryOrRoom()) {
        // A tile has one chip, so the order decides: an item with AI provenance that is also a
        // studio proxy shows "AI MADE".
        if (photo.aiProvenance)
            return TileChip{QStringLiteral("AI MADE"), purple, QStringLiteral("AI-generated clip")};
        if (photo.isStudioProxy.value_or(false))
            return TileChip{QStringLiteral("PROXY"), green, QStringLiteral("Studio proxy")};
    } else if (mode.kind == Kind::clipFactory && photo.clipEngine) {
        if (*photo.clipEngine == MotionEngine::aiCinematic)
            return TileChip{QStringLiteral("AI"), purple, QStringLiteral("AI Cinematic override")};
        return TileChip{QStringLiteral("SM"), green, QStringLiteral("Zivado Veziva override")};
    }
    return std::nullopt;
}

bool applyMembershipClick(Project& project, const QUuid& id, const TileMode& mode)
{
    // The copy lets the return value report a real difference. A click in the Inventory, or on an
    // item the room's film already holds, gives false.
    const Project before = project;
    switch (mode.kind) {
    case Kind::inventory: break;
    case Kind::clipFactory: project.setIncludedEverywhere(id, !isIncluded(project, id, mode)); break;
    case Kind::curatedLane: project.setIncluded(id, mode.format, !project.isIncluded(id, mode.format)); break;
    case Kind::footageRoom:
        // A room's click only adds; it never takes an item out of the film.
        if (!project.isIncluded(id, mode.format))
            project.addToCut(id, mode.format);
        break;
    }
    return project != before;
}

TileModel compose(const Project& project, const ProjectPhoto& photo, int index, const TileMode& mode,
                  const TileGridState& state, const TileRoomSets* rooms, const TileExtras& extras)
{
    const bool curated = mode.kind == Kind::curatedLane;
    const bool numbered = mode.kind == Kind::clipFactory || curated;
    // One key supplies both fileTime and fileMissing, so the two come from the same look at the
    // disk.
    const PosterKey key = PosterKey::of(photo.path, photo.kind, photo.clip.trimStart);

    TileModel tile;
    tile.id = photo.id;
    tile.path = photo.path;
    tile.kind = photo.kind;
    tile.trimStart = photo.clip.trimStart;
    tile.trimLength = photo.clip.trimLength;
    tile.motionStyle = photo.motionStyle;
    tile.colorLabel = photo.colorLabel;
    tile.fileTime = key.fileTime;
    tile.fileMissing = key.fileGone();

    tile.included = isIncluded(project, photo.id, mode);
    // Items left out still use up an index, so the numbers can have gaps: with the second of three
    // out, the others show 1 and 3.
    if (numbered && tile.included)
        tile.position = index + 1;
    tile.moveGlyph = extras.moveGlyph;
    if (curated) {
        tile.overlayBadge = mode.format == RenderFormat::horizontal16x9 ? photo.horizontalOverlayText
                                                                         : photo.verticalOverlayText;
        tile.captionDraggable = tile.overlayBadge.has_value();
    } else {
        tile.coverHero = extras.coverHero;
    }
    tile.selected = state.selection.contains(photo.id);
    tile.showsInfo = state.showsInfo;
    if (state.showsInfo)
        tile.infoDetail = extras.infoDetail;
    tile.cornerChip = cornerChip(photo, mode);

    if (mode.isInventoryOrRoom()) {
        // Null `rooms` is allowed and leaves the dots empty.
        if (rooms)
            tile.roomDots = roomDots(photo, *rooms);
        // A tag whose source is vision becomes a suggestion, which gives it the question mark and
        // the other tint.
        if (photo.tag)
            tile.zone = TileZoneBadge{photo.tag->code(), photo.tag->source == MediaTag::Source::vision};
    }
    tile.shelved = !curated && project.shelvedIDs.contains(photo.id);
    tile.membership = membership(project, photo.id, mode);
    // Dragging outranks being left out: a tile that is both is drawn at 0.65, not 0.32.
    tile.opacity = isDraggingTile(photo.id, state) ? draggedOpacity : (tile.included ? 1.0 : outOpacity);
    return tile;
}

}  // namespace TileComposer
