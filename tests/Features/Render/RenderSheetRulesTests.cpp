/*
 * Checks the rules behind the render sheet: time estimates, status lines, percentages, preset
 * ticks, lane names, receipts and item moves. The rules are called as plain functions with plain
 * values, so no window, renderer or event loop is needed, and many tests run through a table of
 * cases. The tick test changes one listing step by step, because its result depends on the enabled
 * outputs and the render formats. Many expected texts are compared whole, so their dashes, signs
 * and plurals count as part of the rule.
 */
#include "Features/Render/RenderSheetRules.h"

#include "Models/Listing/Project.h"
#include "Models/Presets/SharePreset.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace RenderSheetRulesTesting {

// Keeps the order of the presets, so comparing the ids also checks the order in which they are
// ticked.
QStringList ids(const QList<SharePreset>& presets)
{
    QStringList out;
    for (const SharePreset& preset : presets)
        out.append(preset.id);
    return out;
}

Project listingWith(const QStringList& enabled)
{
    Project listing = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
    // Outputs that are not named are switched off, so whatever Project::make enables by default
    // has no influence. An id that matches no output has no effect.
    for (Output& output : listing.outputs)
        output.enabled = enabled.contains(output.id);
    return listing;
}

TEST(RenderSheetRules, roughDurationsGiveMinuteRangesFromFortyFiveSeconds)
{
    // The longer cases fit 0.7 and 1.4 times the minutes: 600 s is 10 minutes and gives 7–14, and
    // 300 s gives 3.5 and 7, rounded to 4–7. For 45 s both ends would round to 1, so the upper one
    // is kept a minute above the lower. Anything under 45 s, negative values included, shares one
    // text.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {-5, "under a minute"},   {0, "under a minute"},   {44.999, "under a minute"}, {45, "~1–2 min"},
        {59, "~1–2 min"},          {90, "~1–2 min"},         {106, "~1–2 min"},          {150, "~2–4 min"},
        {152, "~2–4 min"},         {300, "~4–7 min"},        {600, "~7–14 min"},         {3600, "~42–84 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderSheetRules::roughDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(RenderSheetRules, theRenderTimeCountsHalfOfEveryFilmPlusEightSeconds)
{
    // No films means no estimate at all, which differs from a short one.
    EXPECT_FALSE(RenderSheetRules::roughRenderTime({}).has_value());
    // The 8 s count for each film, not once for the whole render: four films of 60 s take 4 × (30
    // + 8) = 152 s. Six films of length zero still add up to 48 s, which is just past the 45 s
    // limit for "under a minute".
    EXPECT_EQ(RenderSheetRules::roughRenderTime({60}), QStringLiteral("under a minute"));         // 38 s
    EXPECT_EQ(RenderSheetRules::roughRenderTime({90, 90}), QStringLiteral("~1–2 min"));          // 106 s
    EXPECT_EQ(RenderSheetRules::roughRenderTime({60, 60, 60, 60}), QStringLiteral("~2–4 min"));  // 152 s
    // A listing without media still takes its 8 s a film.
    EXPECT_EQ(RenderSheetRules::roughRenderTime({0, 0, 0, 0, 0, 0}), QStringLiteral("~1–2 min"));
}

TEST(RenderSheetRules, draftStagesReadAsTheirStatusLines)
{
    // Percentages are cut off, not rounded, so 0.457 reads 45% and 0.999 stays at 99%; 100%
    // appears only when the fraction gets there. A count of 0/0 is shown as it is, and the path of
    // a finished film stays out of the line.
    const struct {
        RenderStage stage;
        const char* text;
    } cases[] = {
        {RenderStage::preparingImages(), "Preparing draft…"},
        {RenderStage::generatingClips(0, 0), "Loading clips 0/0…"},
        {RenderStage::generatingClips(3, 12), "Loading clips 3/12…"},
        {RenderStage::compositing(), "Compositing draft…"},
        {RenderStage::mixingAudio(), "Mixing audio…"},
        {RenderStage::renderingVideo(0), "Rendering draft… 0%"},
        {RenderStage::renderingVideo(0.29), "Rendering draft… 29%"},
        {RenderStage::renderingVideo(0.457), "Rendering draft… 45%"},
        {RenderStage::renderingVideo(0.999), "Rendering draft… 99%"},
        {RenderStage::renderingVideo(1), "Rendering draft… 100%"},
        {RenderStage::done(QStringLiteral("/x.mp4")), "Finishing…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderSheetRules::stageText(c.stage), QString::fromUtf8(c.text));
}

TEST(RenderSheetRules, percentagesDropBinaryNoiseBeforeTruncating)
{
    // 0.29, 0.57 and 0.58 times 100 come out just below the whole number in binary, so plain
    // truncation would give 28, 56 and 57. The correction must be small enough to leave 0.999 at
    // 99. NaN and infinity give 0, because converting them to int is undefined in C++. Negative
    // fractions are not clamped.
    const struct {
        double fraction;
        int percent;
    } cases[] = {{0.29, 29}, {0.57, 57}, {0.58, 58}, {0.999, 99}, {0.0049, 0}, {1.0, 100},
                 {std::nan(""), 0}, {INFINITY, 0}, {-0.29, -29}};
    for (const auto& c : cases)
        EXPECT_EQ(RenderSheetRules::wholePercent(c.fraction), c.percent) << c.fraction;
    EXPECT_EQ(RenderSheetRules::renderingText(0.29), QStringLiteral("Rendering 29%"));
}

TEST(RenderSheetRules, defaultTicksFollowThePackageOrTheRenderFormatsAndOnlyEnabledDeliverables)
{
    const QStringList standard{QStringLiteral("youtube"), QStringLiteral("mls"), QStringLiteral("shorts"),
                               QStringLiteral("reels"),   QStringLiteral("feed45"), QStringLiteral("ririv")};
    Project listing = listingWith(standard);
    // The listing is captured by reference and the offered presets are worked out on each call, so
    // every check sees the changes made to the listing just before it.
    const auto ticks = [&](RenderFormatLane lane, std::optional<QList<QString>> package) {
        return ids(RenderSheetRules::defaultTicks(listing, lane, SharePreset::offered(listing, lane), package));
    };

    // Without any render format the horizontal lane still ticks youtube. An empty package counts
    // as no package, as the second check shows, while one that names mls replaces the default
    // instead of adding to it.
    listing.renderFormats.clear();
    EXPECT_EQ(ticks(RenderFormatLane::horizontal, std::nullopt), QStringList{QStringLiteral("youtube")});
    EXPECT_EQ(ticks(RenderFormatLane::horizontal, QList<QString>()), QStringList{QStringLiteral("youtube")});
    EXPECT_EQ(ticks(RenderFormatLane::horizontal, QList<QString>{QStringLiteral("mls")}), QStringList{QStringLiteral("mls")});
    // A package naming only other lanes' presets ticks nothing here.
    EXPECT_TRUE(ticks(RenderFormatLane::horizontal, QList<QString>{QStringLiteral("shorts")}).isEmpty());

    // A 9:16 format ticks shorts and reels but not feed45, though that is enabled too; feed45
    // waits until the portrait format is chosen as well.
    listing.renderFormats = {RenderFormat::vertical9x16};
    EXPECT_EQ(ticks(RenderFormatLane::vertical, std::nullopt), (QStringList{QStringLiteral("shorts"), QStringLiteral("reels")}));
    listing.renderFormats = {RenderFormat::vertical9x16, RenderFormat::portrait4x5};
    EXPECT_EQ(ticks(RenderFormatLane::vertical, std::nullopt),
              (QStringList{QStringLiteral("shorts"), QStringLiteral("reels"), QStringLiteral("feed45")}));

    // The Ririv lane: whatever is offered and enabled, package or not.
    EXPECT_EQ(ticks(RenderFormatLane::ririv, QList<QString>{QStringLiteral("mls")}), QStringList{QStringLiteral("ririv")});
    // With its output switched off the Ririv lane ticks nothing, so being a Ririv lane is not
    // enough by itself.
    listing = listingWith({QStringLiteral("youtube")});
    EXPECT_TRUE(ticks(RenderFormatLane::ririv, std::nullopt).isEmpty());
}

TEST(RenderSheetRules, lanesNameTheirTitlesFormatsAndTags)
{
    // The name goes in as it stands, angle brackets included: the title is plain text, not markup.
    EXPECT_EQ(RenderSheetRules::renderTitle(RenderFormatLane::horizontal, QStringLiteral("<b>Elm</b>")),
              QStringLiteral("Render Cinema — <b>Elm</b>"));
    EXPECT_EQ(RenderSheetRules::renderTitle(RenderFormatLane::vertical, QStringLiteral("Elm")), QStringLiteral("Render Reel — Elm"));
    EXPECT_EQ(RenderSheetRules::renderTitle(RenderFormatLane::ririv, QStringLiteral("Elm")), QStringLiteral("Render Ririv — Elm"));
    EXPECT_EQ(RenderSheetRules::renderTitle(RenderFormatLane::ping, QStringLiteral("Elm")), QStringLiteral("Render Ping — Elm"));
    // The Ririv lane has no lane format but does have a draft format, so a caller must be ready
    // for an empty result here and can't use one function in place of the other.
    EXPECT_FALSE(RenderSheetRules::laneFormat(RenderFormatLane::ririv).has_value());
    EXPECT_EQ(RenderSheetRules::draftFormat(RenderFormatLane::vertical), RenderFormat::vertical9x16);
    EXPECT_EQ(RenderSheetRules::draftFormat(RenderFormatLane::ririv), RenderFormat::ririv9x16);
    // Comparing the two conditions with each other checks both directions: feed45 carries the 4:5
    // tag, and no other preset does.
    for (const SharePreset& preset : SharePreset::all())
        EXPECT_EQ(RenderSheetRules::aspectTag(preset.format) == QStringLiteral("4:5"), preset.id == QStringLiteral("feed45"))
            << preset.id.toStdString();
    const QList<SharePreset> all = SharePreset::all();
    // Presets that share a format, such as shorts and reels, add it once, and the Ririv format is
    // not in the result.
    EXPECT_EQ(RenderSheetRules::selectedFormats(all),
              (QList<RenderFormat>{RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5}));
    // Relies on ping being the last preset; one added after it would change what this line tests.
    EXPECT_TRUE(RenderSheetRules::selectedFormats({all.last()}).isEmpty());  // ping
}

TEST(RenderSheetRules, theCoverSwitchCountsItsHeroes)
{
    EXPECT_EQ(RenderSheetRules::coverToggleText(RenderFormatLane::horizontal, 3), QStringLiteral("Also create the 16:9 cover (3 heros)"));
    EXPECT_EQ(RenderSheetRules::coverToggleText(RenderFormatLane::vertical, 1), QStringLiteral("Also create the 9:16 cover (1 hero)"));
    EXPECT_EQ(RenderSheetRules::coverToggleText(RenderFormatLane::ping, 2), QStringLiteral("Also create the 9:16 cover (2 heros)"));
    // No text means there is no cover to offer. Either reason is enough alone: the Ririv lane has
    // none even with two heroes, and another lane has none without a hero.
    EXPECT_FALSE(RenderSheetRules::coverToggleText(RenderFormatLane::ririv, 2).has_value());
    EXPECT_FALSE(RenderSheetRules::coverToggleText(RenderFormatLane::horizontal, 0).has_value());
}

TEST(RenderSheetRules, theMissingClipRefusalCountsClips)
{
    // A draft that refuses an AI cut reports this same text, and the test for that calls the
    // function, so the wording is pinned down only here.
    EXPECT_EQ(RenderSheetRules::missingClipText(1),
              QStringLiteral("Preview plays cached AI clips only — 1 clip aren't generated yet. Open Fabricate Clips to "
                             "generate them first."));
    EXPECT_TRUE(RenderSheetRules::missingClipText(3).contains(QStringLiteral("— 3 clips aren't")));
}

TEST(RenderSheetRules, theReceiptNamesTheListingTotalAndWhatThisRenderSpent)
{
    // A fixed locale keeps the decimal point in the amounts independent of the machine's settings.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Only the presence of an id matters, so a random one will do.
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(RenderSheetRules::renderedText(0), QStringLiteral("Rendered — 0 files"));
    EXPECT_EQ(RenderSheetRules::renderedText(1), QStringLiteral("Rendered — 1 file"));
    EXPECT_EQ(RenderSheetRules::renderedText(2), QStringLiteral("Rendered — 2 files"));

    // Without a listing id the total is ignored: 4.2 is passed, yet no amount appears.
    EXPECT_EQ(RenderSheetRules::receipt(std::nullopt, 4.2, true, 0, us), QStringLiteral("Rendered on this computer — re-renders are free."));
    // A total of zero has a sentence of its own, without the "≈" although the flag is true, since
    // nothing spent is no estimate.
    EXPECT_EQ(RenderSheetRules::receipt(id, 0, true, 0, us), QStringLiteral("$0.00 in AI — rendered entirely on this computer."));
    EXPECT_EQ(RenderSheetRules::receipt(id, 4.2, true, 0, us),
              QStringLiteral("≈$4.20 in AI on this listing · this render: $0 — re-renders are free."));
    // The flag alone decides about the "≈"; the total is the same 4.2 as before.
    EXPECT_EQ(RenderSheetRules::receipt(id, 4.2, false, 0, us),
              QStringLiteral("$4.20 in AI on this listing · this render: $0 — re-renders are free."));
    // An amount spent on this render is shown with cents, while zero reads as a bare "$0".
    EXPECT_EQ(RenderSheetRules::receipt(id, 4.2, false, 1.68, us),
              QStringLiteral("$4.20 in AI on this listing · this render: $1.68 — re-renders are free."));
}

TEST(RenderSheetRules, aMoveKeepsTheMovedItemsInOrderBeforeTheDestination)
{
    const QList<QString> items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    // A destination is a gap counted in the list before the move, from 0 to its size. Moving a to
    // gap 2 puts it between b and c, "bacd", and gaps 1 and 2 both leave b in place. The sources
    // are a set without order, so the moved items must be taken by index: {0, 2} to gap 4 leaves b
    // and d, then adds a and c.
    const struct {
        QSet<int> sources;
        int destination;
        const char* order;
    } cases[] = {
        {{2}, 0, "cabd"}, {{0}, 4, "bcda"}, {{0}, 2, "bacd"}, {{0, 2}, 4, "bdac"},
        {{1, 3}, 0, "bdac"}, {{1}, 1, "abcd"}, {{1}, 2, "abcd"}, {{}, 0, "abcd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderSheetRules::moved(items, c.sources, c.destination).join(QString()), QString::fromUtf8(c.order))
            << c.order;
}

}  // namespace RenderSheetRulesTesting
