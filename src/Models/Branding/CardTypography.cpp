/*
 * Holds the fixed catalogue of title card font sets. The local helper turns each row of literals
 * into a CardTypography, all() builds the list once and shares it, and resolve() looks a stored id
 * up in that list.
 */
#include "Models/Branding/CardTypography.h"

namespace {

// Arguments follow the member order of CardTypography. The four fonts come as eyebrow, display,
// supporting and price; all are plain strings, so the compiler will not notice two of them
// swapped.
CardTypography set(const char* id, const char* name, const char* detail, const char* eyebrow, const char* display,
                   const char* supporting, const char* price, double tracking, bool script, double scale,
                   const char* cover = nullptr)
{
    // Aggregate initialisation fills the members by position, so reordering them in the struct
    // means reordering this list too. fromUtf8 matters for the details, which contain long dashes.
    return CardTypography{
        QString::fromUtf8(id),
        QString::fromUtf8(name),
        QString::fromUtf8(detail),
        QString::fromUtf8(eyebrow),
        QString::fromUtf8(display),
        QString::fromUtf8(supporting),
        QString::fromUtf8(price),
        tracking,
        script,
        scale,
        cover ? std::optional<QString>(QString::fromUtf8(cover)) : std::nullopt,
    };
}

}  // namespace

const QList<CardTypography>& CardTypography::all()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. Rows that leave out the last argument, such as "classic", get no cover
    // font, while "signature" names "AvenirNext-Bold". Its tracking of 0.22 would space an eyebrow
    // of size 20 by 4.4. Since only ids are stored, renaming one makes cards that saved it resolve
    // to none; names, details and fonts can change without breaking that lookup.
    static const QList<CardTypography> sets = {
        set("classic", "Classic", "Didot & Avenir — timeless listing elegance", "AvenirNext-DemiBold", "Didot-Bold",
            "AvenirNext-Regular", "AvenirNext-Medium", 0.16, false, 1.0),
        set("signature", "Signature", "A hand-script address over quiet spaced caps", "AvenirNext-DemiBold",
            "SnellRoundhand-Bold", "AvenirNext-Regular", "AvenirNext-Medium", 0.22, true, 1.28, "AvenirNext-Bold"),
        set("modern", "Modern", "Condensed black display, light sans body", "HelveticaNeue-Medium",
            "HelveticaNeue-CondensedBlack", "HelveticaNeue-Light", "HelveticaNeue", 0.2, false, 1.0),
        set("estate", "Estate", "Baskerville & Gill Sans — old-world property", "GillSans", "Baskerville-SemiBold",
            "GillSans-Light", "GillSans", 0.16, false, 1.0),
        set("editorial", "Editorial", "Hoefler black over Avenir — the magazine spread", "AvenirNext-Medium",
            "HoeflerText-Black", "AvenirNext-Regular", "AvenirNext-DemiBold", 0.16, false, 1.0),
        set("gallery", "Gallery", "Ultralight display, wide-tracked caps — museum quiet", "HelveticaNeue",
            "HelveticaNeue-UltraLight", "HelveticaNeue-Light", "HelveticaNeue-Thin", 0.28, false, 1.12,
            "HelveticaNeue-Medium"),
        set("flare", "Architect's Flare", "Optima's flared strokes — stone-carved, no serif", "AvenirNext-Medium",
            "Optima-Bold", "AvenirNext-Regular", "Optima-Regular", 0.16, false, 1.0),
        set("heritage", "Heritage", "Big Caslon presence over soft Seravek", "Seravek-Medium", "BigCaslon-Medium",
            "Seravek-Light", "Seravek", 0.16, false, 1.0),
        set("letterpress", "Letterpress", "Bookish Hoefler against geometric Futura caps", "Futura-Medium",
            "HoeflerText-Regular", "Futura-Medium", "Futura-Medium", 0.24, false, 1.0, "HoeflerText-Black"),
        set("modernist", "Modernist", "Tracked Futura — the developer-brochure look", "Futura-Medium", "Futura-Medium",
            "Charter-Roman", "Charter-Roman", 0.3, false, 1.0, "Futura-Bold"),
        set("quiet", "Quiet Luxury", "Athelas — the book serif nobody can name", "HelveticaNeue-Medium",
            "Athelas-Bold", "HelveticaNeue-Light", "HelveticaNeue", 0.16, false, 1.0),
        set("homestead", "Homestead", "Iowan Old Style — warm, grounded, Texas-ranch", "AvenirNext-Medium",
            "IowanOldStyle-Bold", "AvenirNext-Regular", "IowanOldStyle-Roman", 0.16, false, 1.0),
        set("calligrapher", "Calligrapher", "Palatino italic — script energy, fully legible", "GillSans",
            "Palatino-BoldItalic", "GillSans-Light", "GillSans", 0.16, false, 1.04, "GillSans-SemiBold"),
    };
    return sets;
}

// The match is exact and case-sensitive: "classic" finds a set, "Classic" does not. The caller
// gets a copy of the set, and the first match wins, so ids must stay unique.
std::optional<CardTypography> CardTypography::resolve(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const CardTypography& candidate : all())
        if (candidate.id == *id)
            return candidate;
    return std::nullopt;
}
