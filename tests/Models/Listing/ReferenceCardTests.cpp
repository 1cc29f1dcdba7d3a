/*
 * Checks the contents of the reference card: its glyph rows with their colours and meanings, and
 * its tables of shooting codes. The tests address glyphs by position, so the first one fixes the
 * complete order and the colour checks rely on it. Inserting a row means updating the indexes used
 * further down.
 */
#include "Models/Listing/ReferenceCard.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using ReferenceCard::Art;
using ReferenceCard::GlyphTint;

TEST(ReferenceCardTest, glyphsListTheTileBadgesThenTheMarkersInCardOrder)
{
    const QList<ReferenceCard::GlyphEntry>& glyphs = ReferenceCard::glyphs();
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(glyphs.size(), 20);

    // Each row's kind and its payload (the symbol name, or the text a chip, capsule or marker carries).
    QStringList rows;
    for (const auto& glyph : glyphs) {
        // Indexed by the numeric value of the art's kind, so these names have to stand in the
        // enum's declaration order. A new kind needs its name here, or the lookup would run past
        // the array.
        static const char* const kinds[] = {"symbol", "chip", "capsule", "markerTile", "rail", "numberBadge", "rooms"};
        rows.append(QString::fromLatin1(kinds[int(glyph.art.kind)]) +
                    (glyph.art.text.isEmpty() ? QString() : QLatin1Char(' ') + glyph.art.text));
    }
    // Rows without a text, such as "rail", show the kind alone. The two rails look the same in
    // this list; their tints and meanings tell them apart.
    EXPECT_EQ(rows, (QStringList{"numberBadge", "symbol checkmark.circle.fill", "symbol plus.circle.fill",
                                 "symbol arrow.left.and.right", "chip AI", "chip SM", "capsule 4s", "capsule Kitchen",
                                 "capsule C1", "symbol tray.fill", "rooms", "capsule AI MADE", "capsule PROXY",
                                 "capsule K_02", "capsule S_01?", "symbol wind", "markerTile INTRO",
                                 "markerTile VOICE", "rail", "rail"}));

    EXPECT_EQ(glyphs.first().meaning, QStringLiteral("Render order — this shot's place in the cut"));
    EXPECT_EQ(glyphs[2].meaning, QStringLiteral("Add to the film — clips join on their own in shoot order; "
                                                "⏎/＋ adds by hand at the end"));
    EXPECT_EQ(glyphs[10].meaning, QStringLiteral("Room strip (Inventory) — C·R·P: filled = in that room's film, "
                                                 "hollow = not; stills only for P"));
    EXPECT_EQ(glyphs.last().meaning, QStringLiteral("Narration would run past its room — shorten or move it"));
    EXPECT_EQ(glyphs.last().art.tint, GlyphTint::named(GlyphTint::Name::orange));
}

TEST(ReferenceCardTest, glyphColoursKeepTheirOpacityAndForeground)
{
    const auto& glyphs = ReferenceCard::glyphs();
    using N = GlyphTint::Name;
    // The AI chip and the AI MADE capsule share a purple at 0.85.
    EXPECT_EQ(glyphs[4].art.tint, GlyphTint::named(N::purple, 0.85));
    // A chip carries its fill in tint, but a capsule carries it in background and uses tint for
    // the text. That is why the same purple is looked up in two different fields.
    EXPECT_EQ(glyphs[11].art.background, GlyphTint::named(N::purple, 0.85));
    // Dark text on the light fills: the cover hero's gold and the suggested tag's amber.
    EXPECT_EQ(glyphs[8].art.tint, GlyphTint::named(N::black));
    EXPECT_EQ(glyphs[8].art.background, GlyphTint::named(N::badgeGold));
    EXPECT_EQ(glyphs[14].art.tint, GlyphTint::named(N::black));
    EXPECT_EQ(glyphs[14].art.background, GlyphTint::fromRgb(0.85, 0.66, 0.35, 0.92));
    // The narration marker and its rail are the same blue.
    EXPECT_EQ(glyphs[17].art.tint, glyphs[18].art.tint);
    EXPECT_EQ(glyphs[18].art.tint, GlyphTint::fromRgb(0.45, 0.65, 0.85));
}

}  // namespace

namespace {

// Joins the codes in table order, so that a single text comparison covers both content and order.
QString codesOf(const QList<ReferenceCard::CodeEntry>& entries)
{
    QStringList codes;
    for (const ReferenceCard::CodeEntry& entry : entries)
        codes.append(entry.code);
    return codes.join(u',');
}

}  // namespace

TEST(ReferenceCardTest, theCodeTablesKeepTheirShootingOrderAndNeverShareACode)
{
    EXPECT_EQ(codesOf(ReferenceCard::zones()), QStringLiteral("E,D,A,L,K,P,S,F,O,N,X"));
    EXPECT_EQ(codesOf(ReferenceCard::variantZones()), QStringLiteral("T,M,G,W,B,V,I,C,R"));
    EXPECT_EQ(codesOf(ReferenceCard::subCodes()), QStringLiteral("PB,PC,LD,RI,RO,RT"));
    QSet<QString> all;
    for (const auto* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones(), &ReferenceCard::subCodes()})
        for (const ReferenceCard::CodeEntry& entry : *table)
            all.insert(entry.code);
    // The tables hold 11, 9 and 6 codes. A set of 26 therefore proves that no code occurs twice,
    // within a table or across them.
    EXPECT_EQ(all.size(), 26);
    // Each sub-code refines a zone that exists.
    for (const ReferenceCard::CodeEntry& sub : ReferenceCard::subCodes())
        EXPECT_TRUE(all.contains(sub.code.left(1))) << sub.code.toStdString();

    QSet<QString> meanings;
    for (const ReferenceCard::GlyphEntry& glyph : ReferenceCard::glyphs())
        meanings.insert(glyph.meaning);
    // A set as large as the list means that no two glyphs share an explanation, so a reader can
    // tell even the two rails apart.
    EXPECT_EQ(meanings.size(), ReferenceCard::glyphs().size());
    EXPECT_EQ(ReferenceCard::glyphs()[0].art.kind, Art::Kind::numberBadge);
    EXPECT_EQ(ReferenceCard::glyphs()[10].art.kind, Art::Kind::rooms);
}
