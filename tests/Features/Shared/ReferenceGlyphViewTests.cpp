/*
 * Checks the legend's glyphs in three ways: their sizes at scales 1 and 2, a few telling pixels of
 * the rooms glyph, and whole pictures against committed ones. The glyphs come from the reference
 * card's own list, so the tests follow the art the card really holds. Painting goes straight into
 * an image through the static paint function, without a widget on screen.
 */
#include "Features/Shared/ReferenceGlyphView.h"
#include "Features/Shell/AppStyle.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using ReferenceCard::Art;
using Kind = ReferenceCard::Art::Kind;

const QColor kLegendSecondary(255, 255, 255, 140);
// The pixel tests compare against this same colour to tell bare ground from painted parts.
const QColor kLegendGround(0x1e, 0x1e, 0x20);

// Gives the first entry of that kind, or a default Art if the card has none. Further entries of
// the same kind have to be reached by their index.
Art artOf(Kind kind)
{
    for (const ReferenceCard::GlyphEntry& entry : ReferenceCard::glyphs()) {
        if (entry.art.kind == kind)
            return entry.art;
    }
    return {};
}

// The glyph alone on the legend's ground, at its own size.
QImage glyphShot(const Art& art, qreal scale)
{
    const QSizeF size = ReferenceGlyphView::glyphSize(art, scale);
    // Rounding up keeps a fractional size from cutting off the glyph's last row: a rail 3.5 high
    // at scale 1 gets 4 rows, and at scale 2 exactly 7.
    QImage image(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), QImage::Format_ARGB32_Premultiplied);
    image.fill(kLegendGround);
    QPainter painter(&image);
    ReferenceGlyphView::paintGlyph(painter, QPointF(), art, scale, kLegendSecondary);
    return image;
}

QString glyphReference(const QString& name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + name);
}

}  // namespace

TEST(ReferenceGlyphViewTest, everyLengthGrowsWithTheScaleAndTheSlotEndsTheGlyphsOnOneLine)
{
    const struct {
        Kind kind;
        QSizeF atOne;
    } fixed[] = {
        {Kind::rail, {44, 3.5}},
        {Kind::numberBadge, {20, 20}},
        {Kind::rooms, {48, 14}},  // three dots of 14, 3 apart
    };
    for (const auto& row : fixed) {
        SCOPED_TRACE(int(row.kind));
        EXPECT_EQ(ReferenceGlyphView::glyphSize(artOf(row.kind), 1), row.atOne);
        EXPECT_EQ(ReferenceGlyphView::glyphSize(artOf(row.kind), 2), row.atOne * 2);
    }
    // These heights may not double exactly, so the ratio gets a tolerance of 0.15. The slot's
    // width does not depend on the glyph: 168 at scale 2 for each kind, which lines the glyphs up
    // in one column.
    for (const Kind kind : {Kind::symbol, Kind::chip, Kind::capsule, Kind::markerTile}) {
        SCOPED_TRACE(int(kind));
        const QSizeF one = ReferenceGlyphView::glyphSize(artOf(kind), 1);
        const QSizeF two = ReferenceGlyphView::glyphSize(artOf(kind), 2);
        EXPECT_GT(one.width(), 10);
        EXPECT_NEAR(two.height() / one.height(), 2, 0.15);
        EXPECT_EQ(ReferenceGlyphView::slotSize(artOf(kind), 2), QSizeF(168, two.height()));
    }
    // A chip is its text padded by 6 at each side; a marker tile by 7, with 5 above and below.
    const Art intro = artOf(Kind::markerTile);
    // The padding alone accounts for 5 + 5 = 10, so the text must add more than another 10.
    EXPECT_GT(ReferenceGlyphView::glyphSize(intro, 1).height(), 10 + 10);

    // The widget takes the slot's width but the glyph's own height: 3.5 × 2 = 7.
    ReferenceGlyphView view(artOf(Kind::rail), 2);
    EXPECT_EQ(view.size(), QSize(168, 7));
}

TEST(ReferenceGlyphViewTest, theRoomsGlyphShowsTheFirstRoomFilledAndTheOtherTwoHollow)
{
    const QImage rooms = glyphShot(artOf(Kind::rooms), 2);
    // Half-way between a dot's letter and its ring: the disc's dark fill, or the ground.
    const auto between = [&](int dot) { return rooms.pixelColor(dot * 34 + 4, 14); };
    EXPECT_LT(between(0).lightness(), kLegendGround.lightness()) << "a black disc at 0.6 over the ground";
    for (int dot : {1, 2})
        EXPECT_EQ(between(dot), kLegendGround) << dot;
    // The hollow dots' grey rings.
    for (int dot : {1, 2})
        EXPECT_GT(rooms.pixelColor(dot * 34 + 14, 0).lightness(), kLegendGround.lightness() + 20) << dot;
}

TEST(ReferenceGlyphViewTest, eachGlyphLooksAsCommittedAtScaleTwo)
{
    AppStyle::apply();
    struct Shot {
        const char* name;
        Art art;
    };
    // The two symbol glyphs are taken by position, since artOf would give the same first symbol
    // twice. Reordering the card's glyphs therefore changes what these two pictures are compared
    // with.
    const Shot shots[] = {
        {"LegendGlyphNumber.png", artOf(Kind::numberBadge)},
        {"LegendGlyphSymbolCheck.png", ReferenceCard::glyphs().at(1).art},
        {"LegendGlyphSymbolMove.png", ReferenceCard::glyphs().at(3).art},
        {"LegendGlyphChip.png", artOf(Kind::chip)},
        {"LegendGlyphCapsule.png", artOf(Kind::capsule)},
        {"LegendGlyphMarkerTile.png", artOf(Kind::markerTile)},
        {"LegendGlyphRail.png", artOf(Kind::rail)},
        {"LegendGlyphRooms.png", artOf(Kind::rooms)},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(matchesScreenshot(glyphShot(shot.art, 2), glyphReference(QString::fromLatin1(shot.name))));
    }
}
