/*
 * Builds the small strings and symbol names for a tile from an item and its project, and reads or
 * writes an item's overlay text. The caption functions change nothing; setOverlay is the one that
 * writes to the project. The render format picks between each item's 16:9 and vertical fields, and
 * overlayText picks as setOverlay does, so a text written can be read back with the same id and
 * format.
 */
#include "Features/MediaGrid/TileCaptions.h"

#include "Models/Listing/Project.h"

#include <QFileInfo>
#include <QStringList>

namespace TileCaptions {

QString bRollGlyph(BRollMove move)
{
    switch (move) {
    case BRollMove::pushIn: return QStringLiteral("plus.magnifyingglass");
    case BRollMove::pullBack: return QStringLiteral("minus.magnifyingglass");
    case BRollMove::tiltUp: return QStringLiteral("arrow.up");
    case BRollMove::craneUp: return QStringLiteral("arrow.up.to.line");
    case BRollMove::tiltDown: return QStringLiteral("arrow.down");
    case BRollMove::orbitLeft: return QStringLiteral("arrow.counterclockwise");
    case BRollMove::orbitRight: return QStringLiteral("arrow.clockwise");
    case BRollMove::craneDown: return QStringLiteral("arrow.down.to.line");
    }
    // Reached for a value outside the enumerators; it shares the glyph of pushIn.
    return QStringLiteral("plus.magnifyingglass");
}

std::optional<QString> infoDetail(const ProjectPhoto& item, const Project& project, const QLocale& locale)
{
    QStringList parts;
    // The inner path() drops the file name and fileName() then takes the last folder:
    // "/shoot/kitchen/a.jpg" gives "kitchen".
    if (!project.extraFolderRefs.isEmpty())
        parts.append(QFileInfo(QFileInfo(item.path).path()).fileName());
    if (item.kind == MediaKind::video && item.clip.trimLength)
        parts.append(locale.toString(*item.clip.trimLength, 'f', 1) + QStringLiteral("s trim"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> moveGlyph(const ProjectPhoto& item, const MoveBadgeContext& context, RenderFormat editingFormat)
{
    // A still in a walkthrough returns inside this block, so its stored camera move is never
    // consulted here. Being a partner or a lead wins over the b-roll move.
    if (context.isWalkthrough && item.kind == MediaKind::still) {
        if (context.partnerIDs.contains(item.id) || context.leadIDs.contains(item.id))
            return QStringLiteral("link");
        return bRollGlyph(item.bRollMove);
    }
    const std::optional<CameraMove>& move =
        editingFormat == RenderFormat::horizontal16x9 ? item.horizontalMove : item.verticalMove;
    if (!move)
        return std::nullopt;
    return move->directionGlyph();
}

bool setOverlay(Project& project, const std::optional<QString>& text, const QUuid& id, RenderFormat format)
{
    // Stops at the first item with the id; a later duplicate would keep its text.
    for (ProjectPhoto& item : project.photos) {
        if (item.id != id)
            continue;
        (format == RenderFormat::horizontal16x9 ? item.horizontalOverlayText : item.verticalOverlayText) = text;
        return true;
    }
    return false;
}

QString overlayText(const Project& project, const QUuid& id, RenderFormat format)
{
    const ProjectPhoto* item = project.photo(id);
    if (!item)
        return {};
    return (format == RenderFormat::horizontal16x9 ? item->horizontalOverlayText : item->verticalOverlayText)
        .value_or(QString());
}

}  // namespace TileCaptions
