/*
 * Covers the legend strip above the grid: the wording and drawing of its badges, the two panels
 * that take turns being open, the chips each mode shows, and the finished look. Clicks on the
 * toggles change the panels and write the state of the keys panel to an in-memory Defaults, which
 * a second legend then reads back. Most tests ask the widgets directly without ever showing the
 * strip. The screenshot tests do show it, with the holiday accent held to a plain day so that the
 * pictures stay comparable.
 */
#include "Features/MediaGrid/Legend/GridLegend.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shell/Holidays.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/MediaGrid/Legend/BadgeArt.h"
#include "Features/MediaGrid/Legend/LegendBadgeView.h"
#include "Features/MediaGrid/Legend/LegendChipView.h"
#include "Features/MediaGrid/Legend/LegendToggle.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/Shared/TileGlyphs.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "support/HolidayScope.h"
#include "support/LaneFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// -- What the badges panel shows --------------------------------------------------------------

TEST(BadgeArtTest, shortMeaningIsTheTextBeforeTheFirstEmDash)
{
    // The result is the first piece between em dashes that has any text, trimmed at both ends. A
    // leading dash therefore leads to the piece after it, while "——" has no such piece and gives
    // an empty text. Hyphens and en dashes do not split, and a text without an em dash comes back
    // whole.
    const QList<std::pair<QString, QString>> cases = {
        {"Render order — this shot's place in the cut", "Render order"},
        {"Room strip (Inventory) — C·R·P: filled = in that room's film", "Room strip (Inventory)"},
        {"Lineage — a Studio proxy — its recipe", "Lineage"},
        {"Animated elements ride this AI shot", "Animated elements ride this AI shot"},
        {"— Leading dash — then more", "Leading dash"},
        {"\t Tabbed \t—x", "Tabbed"},
        {"Per-shot engine override: AI Cinematic (Kling)", "Per-shot engine override: AI Cinematic (Kling)"},
        {"A - hyphen – en dash stay", "A - hyphen – en dash stay"},
        {"", ""},
        {"——", ""},
    };
    for (const auto& [meaning, expected] : cases)
        EXPECT_EQ(BadgeArt::shortMeaning(meaning), expected) << meaning.toStdString();
}

TEST(BadgeArtTest, everyGlyphOfTheCardDrawsSomething)
{
    for (const ReferenceCard::GlyphEntry& entry : ReferenceCard::glyphs()) {
        const ReferenceCard::Art& art = entry.art;
        // A symbol may be drawn by TileGlyphs or be one of the names ending in ".circle.fill",
        // which are accepted by their ending alone. A name that is neither fails here with its
        // text in the message.
        if (art.kind == ReferenceCard::Art::Kind::symbol) {
            EXPECT_TRUE(TileGlyphs::knows(art.text) || art.text.endsWith(QLatin1String(".circle.fill")))
                << art.text.toStdString();
        }
        const QSizeF size = BadgeArt::size(art);
        // Two pixels larger than the art and painted from (1, 1), which leaves a margin of a pixel
        // on each side for soft edges.
        QImage image(size.toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so without this fill the search for ink could succeed
        // on leftovers.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        BadgeArt::paint(painter, QPointF(1, 1), art, {Qt::red, Qt::gray, Qt::black});
        // The painter must let go of the image before its pixels are read.
        painter.end();
        bool inked = false;
        // Both loops also test the flag, so the scan stops at the first pixel that is not fully
        // transparent.
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(inked) << entry.meaning.toStdString();
    }
}

// -- The strip --------------------------------------------------------------------------------

class GridLegendTest : public ::testing::Test {
protected:
    // Runs before each test body, so every legend is built with the app's style already in place.
    GridLegendTest() { AppStyle::apply(); }

    // Names come in strip order, so comparing the list also checks the sequence of the chips.
    static QStringList visibleChips(const GridLegend& legend)
    {
        QStringList names;
        for (LegendChipView* chip : legend.chipViews())
            names.append(chip->accessibleName());
        return names;
    }
    // Which panels show: "keys", "badges" or "".
    static QString open(const GridLegend& legend)
    {
        QStringList panels;
        // isVisibleTo asks whether the panel would show if the legend did. Plain isVisible would
        // be false throughout, because these tests leave the legend unshown.
        if (legend.keysPanel()->isVisibleTo(&legend))
            panels.append(QStringLiteral("keys"));
        if (legend.badgesPanel()->isVisibleTo(&legend))
            panels.append(QStringLiteral("badges"));
        // Two open panels would read "keys badges", so matching a single name also proves that the
        // other panel is closed.
        return panels.join(QLatin1Char(' '));
    }

    // New for each test, as gtest builds a new fixture every time, and shared by the legends made
    // within one test.
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
};

TEST_F(GridLegendTest, atMostOnePanelIsOpenAndOnlyTheKeysAreRemembered)
{
    GridLegend legend(GridMode::inventory, false, *defaults);

    // First use: the keys are open.
    EXPECT_EQ(open(legend), QStringLiteral("keys"));
    EXPECT_EQ(legend.keysToggle()->accessibleName(), QStringLiteral("KEYS legend, expanded"));
    EXPECT_EQ(legend.badgesToggle()->accessibleName(), QStringLiteral("BADGES legend, collapsed"));

    QTest::mouseClick(legend.badgesToggle(), Qt::LeftButton);
    EXPECT_EQ(open(legend), QStringLiteral("badges"));
    // Opening the badges closes the keys, and that closing is stored just like a click on the
    // keys' own toggle.
    EXPECT_EQ(defaults->boolValue(GridSettings::legendExpandedKey), false);
    EXPECT_EQ(legend.keysToggle()->accessibleName(), QStringLiteral("KEYS legend, collapsed"));
    EXPECT_EQ(legend.badgesToggle()->accessibleName(), QStringLiteral("BADGES legend, expanded"));

    // A new grid remembers the closed keys but not the open badges.
    GridLegend next(GridMode::inventory, false, *defaults);
    // Nothing is open although the first legend still shows its badges: the new one reads the
    // stored false for the keys and finds no record of the badges.
    EXPECT_EQ(open(next), QString());

    // Opening the keys closes the badges; closing them leaves both closed.
    QTest::mouseClick(legend.keysToggle(), Qt::LeftButton);
    EXPECT_EQ(open(legend), QStringLiteral("keys"));
    EXPECT_EQ(defaults->boolValue(GridSettings::legendExpandedKey), true);
    QTest::mouseClick(legend.keysToggle(), Qt::LeftButton);
    EXPECT_EQ(open(legend), QString());
    // The badges open again from there, and closing them leaves both closed.
    QTest::mouseClick(legend.badgesToggle(), Qt::LeftButton);
    QTest::mouseClick(legend.badgesToggle(), Qt::LeftButton);
    EXPECT_EQ(open(legend), QString());
    // Still the value from closing the keys; opening and closing the badges afterwards did not
    // turn it back on.
    EXPECT_EQ(defaults->boolValue(GridSettings::legendExpandedKey), false);
}

TEST_F(GridLegendTest, theKeysFollowTheGridsModeAndItsLaneStyle)
{
    // Declared before the grid because the binding's functions refer to it, so it must be
    // destroyed after the grid.
    Project project = LaneFixtures::listing("ss");
    MediaGridBinding binding{nullptr, [&project] { return &project; },
                             [&project](const std::function<void(Project&)>& change) {
                                 // Stands in for a store: the change is applied to the local
                                 // project at once and reported as done.
                                 change(project);
                                 return true;
                             },
                             nullptr};
    GridInputs lane;
    lane.curatingFormat = RenderFormat::horizontal16x9;
    MediaGridView grid(std::move(binding), lane);
    // The grid's widget tree holds the legend, as the next check confirms, so the test keeps a
    // plain pointer and does not delete it.
    GridLegend* legend = GridLegend::attach(grid, *defaults);
    EXPECT_TRUE(grid.isAncestorOf(legend));
    EXPECT_EQ(visibleChips(*legend), (QStringList{"I In", "X Out", "⇥ Next", "␣ Preview"}));

    // The lane turns into an AI walkthrough: its move keys appear at the next refresh.
    project.walkthroughMode = true;
    grid.refresh();
    const QStringList chips = visibleChips(*legend);
    // Eight moves, then Pair, Unpair and Auto, then the four chips from before make 15. A wrong
    // count stops the test before first() and mid() pick from the list.
    ASSERT_EQ(chips.size(), 15);
    EXPECT_EQ(chips.first(), QStringLiteral("1 Push in"));
    EXPECT_EQ(chips.mid(8, 3), (QStringList{"P Pair", "U Unpair", "0 Auto"}));
}

// The number of pixels whose channels are all within 40 of the colour.
int pixelsNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The comparison adds 1 or 0. The tolerance lets in slightly blended pixels: a red of
            // 200 accepts 160 to 240, provided green and blue are as close.
            count += std::abs(pixel.red() - colour.red()) <= 40 && std::abs(pixel.green() - colour.green()) <= 40 &&
                     std::abs(pixel.blue() - colour.blue()) <= 40;
        }
    return count;
}

TEST_F(GridLegendTest, symbolsTakeTheHolidayAccent)
{
    GridLegend legend(GridMode::clipFactory, true, *defaults);
    // The clip factory's first chip is "1 Push in", which carries a symbol and so has something to
    // tint.
    LegendChipView* pushIn = legend.chipViews().first();
    // The legend is never shown, so no layout has given the chip its size yet.
    pushIn->resize(pushIn->sizeHint());
    const QColor background(30, 30, 30);

    HolidayScope christmas{QStringLiteral("christmas")};
    const QColor accent = Holidays::currentAccent();
    // If the holiday's accent were the usual gold, the two counts below would contradict each
    // other, so the test stops here instead.
    ASSERT_NE(accent, AppStyle::brandGold());
    const QImage festive = widgetShot(*pushIn, background);
    EXPECT_GT(pixelsNear(festive, accent), 3);
    EXPECT_EQ(pixelsNear(festive, AppStyle::brandGold()), 0);

    HolidayScope plainDay{std::nullopt};
    // The same chip is drawn again without being rebuilt, so the accent has to be looked up when
    // painting, not kept from construction. This later scope is also destroyed first, which lets
    // the two unwind in order.
    EXPECT_GT(pixelsNear(widgetShot(*pushIn, background), AppStyle::brandGold()), 3);
}

// Adds the comparison with a stored picture. The base constructor applies the style before this
// class's own member pins the day, and both happen before a test builds its legend.
class GridLegendShotTest : public GridLegendTest {
protected:
    ::testing::AssertionResult looksAsItDid(GridLegend& legend, int width, const char* file)
    {
        legend.resize(width, legend.sizeHint().height());
        legend.show();
        // Lets pending layout and show events run first; otherwise the picture could catch the
        // strip half arranged.
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(legend, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QLatin1String(file)));
    }
    HolidayScope plainDay{std::nullopt};
};

// The Inventory's keys show the colour dots, the factory's the move symbols in the accent.
TEST_F(GridLegendShotTest, theKeysLookAsTheyDid)
{
    GridLegend inventory(GridMode::inventory, false, *defaults);
    EXPECT_TRUE(looksAsItDid(inventory, 1100, "GridLegendKeys.png"));
    GridLegend factory(GridMode::clipFactory, true, *defaults);
    EXPECT_TRUE(looksAsItDid(factory, 1100, "GridLegendFactoryKeys.png"));
}

TEST_F(GridLegendShotTest, theBadgesLookAsTheyDid)
{
    GridLegend legend(GridMode::inventory, false, *defaults);
    // The panel is switched before the strip is measured, so the height is taken from the open
    // badges and not from the keys.
    QTest::mouseClick(legend.badgesToggle(), Qt::LeftButton);
    EXPECT_TRUE(looksAsItDid(legend, 4600, "GridLegendBadges.png"));
}

}  // namespace
