/*
 * Holds the reference card's tables and ranks zone codes for sorting. Each table is a
 * function-local static, built on the first call and then handed out by const reference, so all
 * callers share one copy. The ranking is derived from the tables: zoneOrder() flattens zones() and
 * variantZones() into one list, and zoneRank() searches that list. Moving a row in either table
 * therefore changes the sort order as well as the card.
 */
#include "Models/Listing/ReferenceCard.h"

#include <limits>

namespace ReferenceCard {

// Row order matters beyond display: a row's index here is its zoneRank(), so "E" gives 0, "K"
// gives 4 and "X" gives 10.
const QList<CodeEntry>& zones()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("E"), QStringLiteral("Exterior, ground")},
        {QStringLiteral("D"), QStringLiteral("Drone")},
        {QStringLiteral("A"), QStringLiteral("Approach & entry")},
        {QStringLiteral("L"), QStringLiteral("Living & dining")},
        {QStringLiteral("K"), QStringLiteral("Kitchen")},
        {QStringLiteral("P"), QStringLiteral("Primary suite")},
        {QStringLiteral("S"), QStringLiteral("Secondary spaces")},
        {QStringLiteral("F"), QStringLiteral("Features")},
        {QStringLiteral("O"), QStringLiteral("Outdoor")},
        {QStringLiteral("N"), QStringLiteral("Neighborhood")},
        {QStringLiteral("X"), QStringLiteral("Exit")},
    };
    return table;
}

// These rows continue the ranking after the eleven main zones, from 11 for "T" to 19 for "R". A
// code must not repeat one from zones(), because the search in zoneRank() stops at the first
// match.
const QList<CodeEntry>& variantZones()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("T"), QStringLiteral("Twilight · luxury")},
        {QStringLiteral("M"), QStringLiteral("Material pass · luxury")},
        {QStringLiteral("G"), QStringLiteral("Gate & road · ranch")},
        {QStringLiteral("W"), QStringLiteral("Water & land · ranch")},
        {QStringLiteral("B"), QStringLiteral("Barns & improvements · ranch")},
        {QStringLiteral("V"), QStringLiteral("Views & ground · land")},
        {QStringLiteral("I"), QStringLiteral("Lifestyle inserts · STR")},
        {QStringLiteral("C"), QStringLiteral("Interior · commercial")},
        {QStringLiteral("R"), QStringLiteral("Agent on camera")},
    };
    return table;
}

// zoneOrder() does not read this table, so zoneRank() treats "PB" as an unknown zone. To sort a
// sub-code with its zone, pass the zone's letter: "P" gives 5.
const QList<CodeEntry>& subCodes()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("PB"), QStringLiteral("Primary bath")},
        {QStringLiteral("PC"), QStringLiteral("Primary closet · luxury")},
        {QStringLiteral("LD"), QStringLiteral("Dining")},
        {QStringLiteral("RI"), QStringLiteral("On-camera intro · agent")},
        {QStringLiteral("RO"), QStringLiteral("On-camera outro · agent")},
        {QStringLiteral("RT"), QStringLiteral("On-camera tour segment · agent")},
    };
    return table;
}

// The rows are positional: the tile badges end after the tenth, so a row added to or removed from
// the first half shifts that boundary for anyone splitting the list by index.
const QList<GlyphEntry>& glyphs()
{
    using K = Art::Kind;
    using N = GlyphTint::Name;
    // QStringLiteral accepts only a literal, not a parameter, so the helpers use fromUtf16, which
    // copies up to the terminating null. Both tints stay at their defaults here.
    const auto symbol = [](const char16_t* name) { return Art{K::symbol, QString::fromUtf16(name), {}, {}}; };
    // The text colour comes before the fill; both have the same type, so swapped arguments would
    // still compile.
    const auto capsule = [](const char16_t* text, GlyphTint fg, GlyphTint bg) {
        return Art{K::capsule, QString::fromUtf16(text), fg, bg};
    };
    // These locals are rebuilt on every call but read only while the table is initialised on the
    // first.
    const GlyphTint white = GlyphTint::named(N::white);
    const GlyphTint black = GlyphTint::named(N::black);
    // Shared by the "VOICE" marker and the rail of the shots it plays over, so the two match.
    const GlyphTint narration = GlyphTint::fromRgb(0.45, 0.65, 0.85);
    static const QList<GlyphEntry> table = {
        {{K::numberBadge, {}, {}, {}}, QStringLiteral("Render order — this shot's place in the cut")},
        {symbol(u"checkmark.circle.fill"),
         QStringLiteral("In this cut/film — in Ririv, uncheck to bench; in a build room's library it marks a shot "
                        "already in the film above")},
        {symbol(u"plus.circle.fill"),
         QStringLiteral("Add to the film — clips join on their own in shoot order; ⏎/＋ adds by hand at the end")},
        {symbol(u"arrow.left.and.right"), QStringLiteral("The shot's camera move, confirmed for this cut (bottom-left)")},
        {{K::chip, QStringLiteral("AI"), GlyphTint::named(N::purple, 0.85), {}},
         QStringLiteral("Per-shot engine override: AI Cinematic (Kling)")},
        {{K::chip, QStringLiteral("SM"), GlyphTint::named(N::green, 0.7), {}},
         QStringLiteral("Per-shot engine override: Zivado Veziva (free, local)")},
        {capsule(u"4s", white, GlyphTint::named(N::blue, 0.75)), QStringLiteral("Trimmed clip — its chosen on-screen length")},
        {capsule(u"Kitchen", white, GlyphTint::named(N::black, 0.6)),
         QStringLiteral("Caption pill — this cut's lower-third; drag it onto another tile to move it")},
        {capsule(u"C1", black, GlyphTint::named(N::badgeGold)),
         QStringLiteral("Cover hero — right-click a photo → Use as Cover Hero (up to 3)")},
        {symbol(u"tray.fill"), QStringLiteral("On the shelf — folded out of the edit lanes, never lost")},
        {{K::rooms, {}, {}, {}},
         QStringLiteral("Room strip (Inventory) — C·R·P: filled = in that room's film, hollow = not; stills only for P")},
        {capsule(u"AI MADE", white, GlyphTint::named(N::purple, 0.85)),
         QStringLiteral("Lineage — an AI clip promoted into real footage (its disclosure travels with it)")},
        {capsule(u"PROXY", white, GlyphTint::named(N::green, 0.7)),
         QStringLiteral("Lineage — a Studio proxy; its recipe re-performs at full quality, $0")},
        {capsule(u"K_02", white, GlyphTint::fromRgb(0.35, 0.66, 0.60, 0.9)),
         QStringLiteral("ListingTag — the shot's SOP zone code, read from XMP, sidecar, or filename (Inventory)")},
        {capsule(u"S_01?", black, GlyphTint::fromRgb(0.85, 0.66, 0.35, 0.92)),
         QStringLiteral("Suggested tag — on-device AI's proposal, unconfirmed; right-click → Confirm Tag")},
        {symbol(u"wind"), QStringLiteral("Animated elements ride this AI shot")},
        {{K::markerTile, QStringLiteral("INTRO"), GlyphTint::named(N::badgeGold), {}},
         QStringLiteral("The intro moment — drag along the film strip for a cold open")},
        {{K::markerTile, QStringLiteral("VOICE"), narration, {}},
         QStringLiteral("Narration start — one marker per part; drag along the film strip to place it")},
        {{K::rail, {}, narration, {}}, QStringLiteral("The shots this narration part plays over")},
        {{K::rail, {}, GlyphTint::named(N::orange), {}},
         QStringLiteral("Narration would run past its room — shorten or move it")},
    };
    return table;
}

const QStringList& zoneOrder()
{
    static const QStringList order = [] {
        QStringList out;
        // Looping over pointers avoids copying the tables, and their order in the braces is what
        // puts every main zone ahead of the variants.
        for (const auto* table : {&zones(), &variantZones()})
            for (const CodeEntry& entry : *table)
                out.append(entry.code);
        return out;
    }();
    return order;
}

qint64 zoneRank(const std::optional<QString>& zone)
{
    // The largest value is kept for "no zone", so it stays distinct from an unknown code, which
    // ranks one below it.
    if (!zone)
        return std::numeric_limits<qint64>::max();
    // The match is exact and case-sensitive: "k" is not found although "K" is.
    const qsizetype at = zoneOrder().indexOf(*zone);
    // indexOf gives -1 for a missing code, which unchecked would sort ahead of "E". All unknown
    // codes share one rank, so a caller needing an order among them must break the tie itself.
    return at >= 0 ? qint64(at) : std::numeric_limits<qint64>::max() - 1;
}

}  // namespace ReferenceCard
