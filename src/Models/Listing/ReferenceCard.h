#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shot-code vocabulary of the printable reference card: the zones a shoot walks through,
// the variant zones of special property types, and the sub-codes that refine a zone.
namespace ReferenceCard {

// A colour of the card's glyphs: one of the desktop's standard colours by name, the badges' gold,
// or an sRGB colour of its own; each at an opacity. Views turn the names into their colours.
struct GlyphTint {
    enum class Name { purple, green, blue, orange, white, black, badgeGold, rgb };

    Name name = Name::white;
    double opacity = 1;
    double red = 0, green = 0, blue = 0;  // only for `rgb`

    static GlyphTint named(Name name, double opacity = 1) { return {name, opacity}; }
    static GlyphTint fromRgb(double red, double green, double blue, double opacity = 1)
    {
        return {Name::rgb, opacity, red, green, blue};
    }

    bool operator==(const GlyphTint&) const = default;
};

// What a glyph row draws. `text` is the symbol name of a symbol and the payload of a chip,
// capsule or marker tile; `tint` is the colour of a chip, marker tile or rail and the text colour
// of a capsule, `background` the capsule's fill.
struct Art {
    enum class Kind { symbol, chip, capsule, markerTile, rail, numberBadge, rooms };

    Kind kind = Kind::symbol;
    QString text;
    GlyphTint tint;
    GlyphTint background;

    bool operator==(const Art&) const = default;
};

struct GlyphEntry {
    Art art;
    QString meaning;

    bool operator==(const GlyphEntry&) const = default;
};

struct CodeEntry {
    QString code;
    QString meaning;

    bool operator==(const CodeEntry&) const = default;
};

// E, D, A, L, K, P, S, F, O, N, X, in walking order.
const QList<CodeEntry>& zones();
// T, M, G, W, B, V, I, C, R.
const QList<CodeEntry>& variantZones();
// PB, PC, LD, RI, RO, RT; each begins with the letter of the zone it refines.
const QList<CodeEntry>& subCodes();

// The badges of the tiles (the first ten), then the markers and narration glyphs (the last ten).
const QList<GlyphEntry>& glyphs();

// The master zone order: the zones, then the variant zones.
const QStringList& zoneOrder();
// The position of a zone in the master zone order (0 for "E" … 19 for "R"); unknown zones sort
// after every known one, and no zone after everything.
qint64 zoneRank(const std::optional<QString>& zone);

}  // namespace ReferenceCard
