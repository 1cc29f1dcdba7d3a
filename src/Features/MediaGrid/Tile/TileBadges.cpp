/*
 * Turns a tile's model into the short texts drawn on it and the longer text a screen reader
 * speaks. The helpers word single badges, and accessibleName joins the parts in a fixed order,
 * skipping those the model leaves unset. The results depend on the arguments alone, with no state
 * kept between calls.
 */
#include "Features/MediaGrid/Tile/TileBadges.h"

#include "Features/Shared/MediaItemName.h"

#include <QStringList>

#include <cmath>

namespace TileBadges {

namespace {

// Longer than any clip a listing holds: a day.
constexpr double kLongestTrim = 86400;

}  // namespace

QString clipLabel(std::optional<double> trimLength)
{
    // The range is tested before the cast to qint64, which is undefined for NaN or a value too
    // large to hold. Both ends pass: 0 gives "0s" and 86400 gives "86400s".
    if (!trimLength || !std::isfinite(*trimLength) || *trimLength < 0 || *trimLength > kLongestTrim)
        return QStringLiteral("clip");
    return QString::number(qint64(std::round(*trimLength))) + QLatin1Char('s');
}

QString coverHeroText(int slot)
{
    return QLatin1Char('C') + QString::number(slot + 1);
}

std::optional<QString> kindBadge(const TileModel& tile)
{
    if (tile.kind == MediaKind::video)
        return clipLabel(tile.trimLength);
    return motionStyleBadge(tile.motionStyle);
}

QString labelName(ColorLabel label)
{
    return enumLabel(label) + QStringLiteral(" label");
}

QString roomStripName(const QList<TileRoomDot>& dots)
{
    QStringList inUse;
    for (const TileRoomDot& dot : dots) {
        if (dot.filled)
            inUse << QString(dot.letter);
    }
    return QStringLiteral("Rooms using this item: ") + (inUse.isEmpty() ? QStringLiteral("none") : inUse.join(QStringLiteral(", ")));
}

QString accessibleName(const TileModel& tile)
{
    QStringList parts{MediaItemName::of(tile.kind, tile.path, tile.fileMissing)};
    if (tile.position)
        parts << QStringLiteral("number %1").arg(*tile.position);
    // clipLabel is called directly, not kindBadge, so a still's motion style adds nothing to the
    // spoken name.
    if (tile.kind == MediaKind::video)
        parts << clipLabel(tile.trimLength);
    if (!tile.roomDots.isEmpty())
        parts << roomStripName(tile.roomDots);
    if (tile.cornerChip)
        parts << tile.cornerChip->accessibleText;
    // Slots count from zero, so slot 0 is spoken as 1 and agrees with the drawn "C1".
    if (tile.coverHero)
        parts << QStringLiteral("Cover hero %1").arg(*tile.coverHero + 1);
    if (tile.zone)
        parts << (tile.zone->suggested ? QStringLiteral("Suggested zone %1 — unconfirmed").arg(tile.zone->code)
                                       : QStringLiteral("Zone tag %1").arg(tile.zone->code));
    if (tile.shelved)
        parts << QStringLiteral("On the shelf");
    if (tile.colorLabel)
        parts << labelName(*tile.colorLabel);
    if (tile.overlayBadge)
        parts << *tile.overlayBadge;
    if (!tile.included)
        parts << QStringLiteral("left out");
    if (tile.membership == TileMembership::inFilmMark)
        parts << QStringLiteral("In this film");
    if (tile.selected)
        parts << QStringLiteral("selected");
    return parts.join(QStringLiteral(", "));
}

}  // namespace TileBadges
