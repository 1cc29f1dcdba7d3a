/*
 * Checks the values a Project works out from its stored fields: short price, city, stats line,
 * Ping texts, music track, cover settings and Ririv hits. Most tests walk a table, build a new
 * Project for each row and compare the result with the row's expectation. Several results build on
 * others, as the Ping opening does on the short price and the city, so a changed rule can show up
 * in more than one test. The cover tests also depend on the application defaults, which a
 * TempAppRoot provides for the length of the test.
 */
#include "Models/Listing/Project.h"
#include "Models/Presets/RirivHits.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

// Turns a table cell into an expectation: a null pointer means that no result is expected, while
// "" would mean an empty text. QString::fromUtf8 alone would blur the two, since a null QString
// equals an empty one.
std::optional<QString> text(const char* utf8)
{
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

// Fills in every fact that statsLine can show. The tests then choose through cardFacts which of
// them appear, or blank one.
Project withFacts()
{
    Project p;
    p.beds = QStringLiteral("4");
    p.baths = QStringLiteral("3");
    p.halfBaths = QStringLiteral("1");
    p.sqft = QStringLiteral("2,450");
    p.acreage = QStringLiteral("0.5");
    p.garages = QStringLiteral("2");
    p.yearBuilt = QStringLiteral("1998");
    return p;
}

ThumbnailConfig coverWithHeadline(const char* headline)
{
    ThumbnailConfig config;
    config.headline = QString::fromUtf8(headline);
    return config;
}

}  // namespace

TEST(ProjectDerivedTest, compactPrice)
{
    // The first number in the text counts, with its commas dropped, and has to lie between 10,000
    // and 500,000,000 inclusive. Thousands round to whole K with halves going up: 10,499 gives
    // $10K and 10,500 gives $11K. K or M is chosen before rounding, which is why 999999 reads
    // $1000K and not $1M. Millions lose their trailing zeros, so 1,500,000 gives $1.5M. The
    // twenty-digit row makes sure that a number too large for an integer yields nothing instead of
    // wrapping into the range.
    const struct {
        const char* price;
        const char* expected;  // null: nothing
    } rows[] = {
        {"$499,000", "$499K"},
        {"$230,000", "$230K"},
        {"450000", "$450K"},
        {"$1,250,000", "$1.25M"},
        {"$1,500,000", "$1.5M"},
        {"$2,000,000", "$2M"},
        {"$1,010,000", "$1.01M"},
        {"10,000", "$10K"},
        {"$10,499", "$10K"},
        {"$10,500", "$11K"},
        {"999999", "$1000K"},
        {"$500,000,000", "$500M"},
        {"$450,000 - $475,000", "$450K"},
        {"Offers over $499,999.99", "$500K"},
        {"$9,999", nullptr},
        {"$500,000,001", nullptr},
        {"Call for price", nullptr},
        {"", nullptr},
        {"$1.2M", nullptr},
        {"99999999999999999999", nullptr},
        {"\u0664\u0665\u0660\u0660\u0660\u0660", nullptr},  // digits, but not ASCII ones
        {"$450,000\u00BD", nullptr},                       // a number character that is no digit
    };
    for (const auto& row : rows)
        EXPECT_EQ(Project::compactPrice(QString::fromUtf8(row.price)), text(row.expected)) << row.price;
}

TEST(ProjectDerivedTest, cityFromAddress)
{
    // The city is the second part between commas, with empty parts dropped first, so "9 Elm
    // St,,Boerne,TX" still gives Boerne. Spaces and tabs are trimmed from it. If that part is
    // blank or contains a number character, the answer is nothing and later parts are not tried:
    // "Unit 4" hides Boerne, and a part of mere spaces does not let TX become the city.
    const struct {
        const char* address;
        const char* expected;
    } rows[] = {
        {"123 Main St, Boerne, TX 78006", "Boerne"},
        {"9 Elm St, San Antonio, TX", "San Antonio"},
        {"9 Elm St,\t New Braunfels \t", "New Braunfels"},
        {"9 Elm St,,Boerne,TX", "Boerne"},
        {"123 Main St", nullptr},
        {"", nullptr},
        {"123 Main St, Unit 4, Boerne", nullptr},
        {"123 Main St, \u00BD Mile Rd", nullptr},
        {"123 Main St,  , TX", nullptr},
        {"9 Elm St,\nBoerne", "\nBoerne"},  // line breaks are not trimmed
    };
    for (const auto& row : rows)
        EXPECT_EQ(Project::cityFromAddress(QString::fromUtf8(row.address)), text(row.expected)) << row.address;
}

TEST(ProjectDerivedTest, lotUnitIsSquareFeetOnlyForItsExactText)
{
    Project p;
    // A new listing has no unit stored, which reads as acres.
    EXPECT_EQ(p.lotUnit(), LotSizeUnit::acres);
    // Near misses in letter case or with a trailing space are not corrected; they fall back to
    // acres like any other unknown text.
    for (const char* stored : {"acres", "LotSqft", "lotSqft ", "hectares"}) {
        p.lotSizeUnit = QString::fromLatin1(stored);
        EXPECT_EQ(p.lotUnit(), LotSizeUnit::acres) << stored;
    }
    p.lotSizeUnit = QStringLiteral("lotSqft");
    EXPECT_EQ(p.lotUnit(), LotSizeUnit::lotSqft);
}

TEST(ProjectDerivedTest, statsLine)
{
    // A QSet has no order of its own, so the order in the expected lines has to come from
    // statsLine. "pool" matches no fact and must vanish without leaving a separator behind.
    const QSet<QString> everyFact{"beds", "baths", "halfBaths", "sqft", "acreage", "garages", "yearBuilt", "pool"};
    const struct {
        const char* what;
        QSet<QString> cardFacts;
        std::optional<QString> lotSizeUnit;
        // A pointer to member lets a row name the field to empty; nullptr leaves all the facts
        // filled in.
        QString Project::* blanked;  // a fact whose text is emptied
        const char* expected;
    } rows[] = {
        {"beds and sqft", {"sqft", "beds"}, std::nullopt, nullptr, "4 BD  \u00B7  2,450 SF"},
        {"an empty fact is left out", {"beds", "sqft", "baths"}, std::nullopt, &Project::baths, "4 BD  \u00B7  2,450 SF"},
        {"the default facts", defaultCardFacts(), std::nullopt, nullptr,
         "4 BD  \u00B7  3 BA  \u00B7  1 HALF BA  \u00B7  2,450 SF"},
        {"every fact in field order", everyFact, std::nullopt, nullptr,
         "4 BD  \u00B7  3 BA  \u00B7  1 HALF BA  \u00B7  2,450 SF  \u00B7  0.5 Acres  \u00B7  2-Car Garage  \u00B7  "
         "Built 1998"},
        {"lot in square feet", {"acreage"}, QStringLiteral("lotSqft"), nullptr, "0.5 SF Lot"},
        {"lot in acres", {"acreage"}, QStringLiteral("acres"), nullptr, "0.5 Acres"},
        {"lot in an unknown unit", {"acreage"}, QStringLiteral("hectares"), nullptr, "0.5 Acres"},
        {"no card facts", {}, std::nullopt, nullptr, ""},
        {"only unknown facts", {"pool"}, std::nullopt, nullptr, ""},
        {"the only fact empty", {"garages"}, std::nullopt, &Project::garages, ""},
    };
    // Each row starts from a new listing, so a fact blanked in one row is back in the next.
    for (const auto& row : rows) {
        Project p = withFacts();
        p.cardFacts = row.cardFacts;
        p.lotSizeUnit = row.lotSizeUnit;
        if (row.blanked)
            (p.*row.blanked).clear();
        EXPECT_EQ(p.statsLine(), QString::fromUtf8(row.expected)) << row.what;
    }

    Project spaces = withFacts();
    spaces.cardFacts = {"beds"};
    // The expected text has two spaces before BD: one is the value itself, the other the gap
    // before the unit.
    spaces.beds = QStringLiteral(" ");
    EXPECT_EQ(spaces.statsLine(), QStringLiteral("  BD"));  // spaces count as text
}

TEST(ProjectDerivedTest, pingTexts)
{
    // The hook needs both a short price and a city; without either there is none. The opening
    // takes the hook, then the headline, then "JUST LISTED". The middle text is the address alone
    // when the hook has already named the price; otherwise the price is added as it was typed, and
    // an empty address or price leaves no stray dot.
    const struct {
        const char* what;
        const char* price;
        const char* address;
        const char* headline;
        const char* hook;
        const char* open;
        const char* mid;
    } rows[] = {
        {"price and city", "$499,000", "123 Main St, Boerne, TX 78006", "Just Listed",
         "What does $499K get you in Boerne?", "What does $499K get you in Boerne?", "123 Main St, Boerne, TX 78006"},
        {"price without digits", "Call for price", "123 Main St, Boerne, TX 78006", "Open House", nullptr,
         "Open House", "123 Main St, Boerne, TX 78006 \u00B7 Call for price"},
        {"no headline either", "Call for price", "123 Main St, Boerne, TX 78006", "", nullptr, "JUST LISTED",
         "123 Main St, Boerne, TX 78006 \u00B7 Call for price"},
        {"no city", "$1,250,000", "123 Main St", "Just Listed", nullptr, "Just Listed",
         "123 Main St \u00B7 $1,250,000"},
        {"no address", "$1,250,000", "", "Just Listed", nullptr, "Just Listed", "$1,250,000"},
        {"nothing at all", "", "", "", nullptr, "JUST LISTED", ""},
    };
    for (const auto& row : rows) {
        Project p;
        p.price = QString::fromUtf8(row.price);
        p.address = QString::fromUtf8(row.address);
        p.headlineLabel = QString::fromUtf8(row.headline);
        EXPECT_EQ(p.pingHookAuto(), text(row.hook)) << row.what;
        EXPECT_EQ(p.pingOpenAuto(), QString::fromUtf8(row.open)) << row.what;
        EXPECT_EQ(p.pingMidAuto(), QString::fromUtf8(row.mid)) << row.what;
    }
}

TEST(ProjectDerivedTest, musicTrackPathFallsBackThroughTheOtherLanes)
{
    const std::optional<QString> none;
    // Holds a value, but an empty one. The lanes must treat it like a missing path, and it must
    // never come back as the result: where nothing is found the rows expect nullopt.
    const std::optional<QString> empty = QString();
    const QString h = QStringLiteral("/m/h.m4a");
    const QString v = QStringLiteral("/m/v.m4a");
    const QString r = QStringLiteral("/m/r.m4a");
    const QString g = QStringLiteral("/m/ping.m4a");
    // The horizontal lane falls back to the vertical track, and the vertical and portrait formats
    // to the horizontal one. Ririv tries its own track, then the vertical, then the horizontal.
    // Ping can borrow from those same two lanes but never from Ririv, as the last row shows, and
    // no other lane borrows from Ririv or Ping.
    const struct {
        RenderFormat format;
        std::optional<QString> horizontal, vertical, ririv, ping;
        std::optional<QString> expected;
    } rows[] = {
        {RenderFormat::horizontal16x9, h, v, r, g, h},
        {RenderFormat::horizontal16x9, empty, v, r, g, v},
        {RenderFormat::horizontal16x9, none, none, r, g, none},
        {RenderFormat::vertical9x16, h, v, r, g, v},
        {RenderFormat::portrait4x5, h, empty, r, g, h},
        {RenderFormat::vertical9x16, empty, empty, r, g, none},
        {RenderFormat::ririv9x16, h, v, r, g, r},
        {RenderFormat::ririv9x16, h, v, empty, g, v},
        {RenderFormat::ririv9x16, h, none, none, g, h},
        {RenderFormat::ping9x16, h, v, r, g, g},
        {RenderFormat::ping9x16, h, none, r, empty, h},
        {RenderFormat::ping9x16, none, none, r, none, none},
    };
    for (const auto& row : rows) {
        Project p;
        p.horizontalMusicTrackPath = row.horizontal;
        p.verticalMusicTrackPath = row.vertical;
        p.ririvMusicTrackPath = row.ririv;
        p.pingMusicTrackPath = row.ping;
        EXPECT_EQ(p.musicTrackPath(row.format), row.expected) << enumStored(row.format).toStdString();
    }
}

TEST(ProjectDerivedTest, coversFollowTheFormatsSwitchAndNeedAHeroOrHeadline)
{
    // The root has to outlive the calls below, because covers without a switch of their own are
    // decided by the application defaults.
    TempAppRoot root;
    ThumbnailConfig withHero;
    // Only the source is set; having a hero at all is enough for a cover, even with no headline.
    ThumbnailHero hero;
    hero.source = ThumbnailHero::Still{QStringLiteral("/p/1.jpg")};
    withHero.heroes.append(hero);
    // A cover comes back when its switch is on and the settings hold a hero or a headline that is
    // not empty. Spaces count as a headline, since the text is not trimmed.
    const struct {
        const char* what;
        std::optional<bool> horizontal, vertical;
        std::optional<ThumbnailConfig> config;
        bool landscape, portraits;  // whether the config comes back for 16:9, and for the other four
    } rows[] = {
        {"both wanted, headline", true, true, coverWithHeadline("Welcome Home"), true, true},
        {"headline of spaces", true, true, coverWithHeadline("  "), true, true},
        {"hero, no headline", true, true, withHero, true, true},
        {"neither hero nor headline", true, true, coverWithHeadline(""), false, false},
        {"no settings", true, true, std::nullopt, false, false},
        {"portraits not wanted", true, false, coverWithHeadline("Hi"), true, false},
        {"landscape not wanted", false, true, coverWithHeadline("Hi"), false, true},
    };
    for (const auto& row : rows) {
        Project p;
        p.wantsHorizontalThumbnail = row.horizontal;
        p.wantsVerticalThumbnail = row.vertical;
        p.thumbnailConfig = row.config;
        for (RenderFormat format : enumAllCases<RenderFormat>()) {
            // Only 16:9 follows the horizontal switch. The vertical one governs all the other
            // formats, Ririv and Ping included.
            const bool wanted = format == RenderFormat::horizontal16x9 ? row.landscape : row.portraits;
            EXPECT_EQ(p.thumbnailConfigFor(format), wanted ? row.config : std::nullopt)
                << row.what << " " << enumStored(format).toStdString();
        }
    }
}

TEST(ProjectDerivedTest, coversWithoutASwitchFollowTheApplicationDefaults)
{
    TempAppRoot root;
    // Only the vertical default is stored. The horizontal key stays unset, and the first
    // expectation shows that an unset default means the cover is wanted.
    root.defaults().setBool(ThumbnailDefaults::kVerticalKey, false);
    Project p;
    p.thumbnailConfig = coverWithHeadline("Hi");
    EXPECT_EQ(p.thumbnailConfigFor(RenderFormat::horizontal16x9), p.thumbnailConfig);
    for (RenderFormat format : {RenderFormat::vertical9x16, RenderFormat::portrait4x5, RenderFormat::ririv9x16,
                                RenderFormat::ping9x16})
        EXPECT_EQ(p.thumbnailConfigFor(format), std::nullopt) << enumStored(format).toStdString();

    // The listing's own switch wins over the default.
    p.wantsVerticalThumbnail = true;
    EXPECT_EQ(p.thumbnailConfigFor(RenderFormat::ririv9x16), p.thumbnailConfig);
    // The same Project gives a different answer after this change, so the defaults have to be read
    // at each call and not kept in the listing.
    root.defaults().setBool(ThumbnailDefaults::kHorizontalKey, false);
    EXPECT_EQ(p.thumbnailConfigFor(RenderFormat::horizontal16x9), std::nullopt);
}

TEST(ProjectDerivedTest, ririvHitsAreTheListingsOwnElseComposedFromTheRirivLane)
{
    Project p = LaneFixtures::listing("sssss");
    p.cardFacts = {QStringLiteral("beds")};
    p.beds = QStringLiteral("4");
    p.price = QStringLiteral("$499,000");
    p.tagline = QStringLiteral("Hill Country calm");
    const QString agent = QStringLiteral("Dana Reyes");

    // No titles on the lane's items: the listing's facts, then the call to action.
    EXPECT_EQ(p.effectiveRirivHits(agent),
              QStringList({"Just Listed", "$499,000", "4 BD", "Hill Country calm", "Dana Reyes", "DM TO TOUR"}));

    // Titles of the lane's film only, in its order; a horizontal title is not a Ririv one.
    p.ririvCut = LaneFixtures::ids("dbae");
    p.photos[3].verticalOverlayText = QStringLiteral("Pool");
    p.photos[1].horizontalOverlayText = QStringLiteral("Wide view");
    p.photos[0].verticalOverlayText = QStringLiteral("");
    p.photos[4].verticalOverlayText = QStringLiteral("Chef's kitchen");
    p.photos[2].verticalOverlayText = QStringLiteral("Not in the film");
    const QStringList composed = p.effectiveRirivHits(agent);
    // Once the film has a title, the price, stats, tagline and agent all drop out; only the
    // opening and the call to action stay around the titles.
    EXPECT_EQ(composed, QStringList({"Just Listed", "Pool", "Chef's kitchen", "DM TO TOUR"}));
    // Capping cuts from before the last entry, so the call to action survives: of four entries,
    // the first two and the last remain.
    EXPECT_EQ(RirivHits::capped(composed, 3), QStringList({"Just Listed", "Pool", "DM TO TOUR"}));

    // The listing's own list, even an empty one, is taken as it stands.
    p.ririvHits = QStringList();
    // An empty list is a choice and must not be confused with an unset one, which would bring back
    // the composed hits.
    EXPECT_EQ(p.effectiveRirivHits(agent), QStringList());
    // Neither the outer spaces nor the blank entry is tidied away.
    p.ririvHits = QStringList({" Hook ", "", "CTA"});
    EXPECT_EQ(p.effectiveRirivHits(agent), QStringList({" Hook ", "", "CTA"}));
}
