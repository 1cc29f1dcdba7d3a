/*
 * Checks which share presets a listing is offered in each format lane, and that a preset works as
 * a hash key. Each case builds a Project with chosen outputs, asks SharePreset::offered for one
 * lane and compares the resulting ids in order.
 */
#include "Models/Presets/SharePreset.h"

#include "Models/Listing/Project.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the presets, so comparing the result checks the sequence as well as the
// membership.
QStringList sharePresetIds(const QList<SharePreset>& presets)
{
    QStringList ids;
    for (const SharePreset& preset : presets)
        ids << preset.id;
    return ids;
}

// Leaving out the selection gives an absent one, which is a different state from a list that is
// present but empty.
Output sharePresetDeliverable(const QString& id, bool enabled, std::optional<QList<QUuid>> selection = std::nullopt)
{
    Output output;
    output.id = id;
    output.enabled = enabled;
    output.mediaSelection = std::move(selection);
    return output;
}

}  // namespace

TEST(SharePreset, aListingWithoutDeliverablesIsOfferedTheAlwaysAvailablePresetsOfEachLane)
{
    Project listing;
    listing.outputs.clear();
    EXPECT_EQ(sharePresetIds(SharePreset::offered(listing, RenderFormatLane::horizontal)),
              (QStringList{"youtube", "mls"}));
    EXPECT_EQ(sharePresetIds(SharePreset::offered(listing, RenderFormatLane::vertical)),
              (QStringList{"shorts", "reels", "feed45"}));
    EXPECT_EQ(sharePresetIds(SharePreset::offered(listing, RenderFormatLane::ririv)), QStringList{"ririv"});
    EXPECT_EQ(sharePresetIds(SharePreset::offered(listing, RenderFormatLane::ping)), QStringList{"ping"});

    // Positions in all() are pinned here, so inserting a preset ahead of index 7 or 9 breaks these
    // checks.
    const SharePreset& feed = SharePreset::all().at(7);
    EXPECT_EQ(feed.id, "feed45");
    EXPECT_EQ(feed.fileTag, "feed");
    EXPECT_EQ(feed.format, RenderFormat::portrait4x5);
    EXPECT_EQ(SharePreset::all().at(9).detail,
              QStringLiteral("9:16 · 10–15s · hook, stack, reply-CTA — built for chat threads"));
}

// Loop and teaser follow the enabled flag, while a feature reel needs a non-empty selection and is
// offered even when disabled. feature2 lands between reels and feed45, so an optional preset takes
// its own place rather than being appended.
TEST(SharePreset, optionalPresetsFollowTheirDeliverableAndTheFirstOfAnIdDecides)
{
    const QUuid shot = QUuid::createUuid();
    const struct {
        const char* what;
        QList<Output> outputs;
        RenderFormatLane lane;
        QStringList offered;
    } cases[] = {
        {"a disabled loop", {sharePresetDeliverable("loop", false)}, RenderFormatLane::horizontal, {"youtube", "mls"}},
        {"an enabled loop", {sharePresetDeliverable("loop", true)}, RenderFormatLane::horizontal,
         {"youtube", "mls", "loop"}},
        {"the first loop decides", {sharePresetDeliverable("loop", false), sharePresetDeliverable("loop", true)},
         RenderFormatLane::horizontal, {"youtube", "mls"}},
        {"an enabled teaser", {sharePresetDeliverable("teaser", true)}, RenderFormatLane::ririv, {"ririv", "teaser"}},
        {"a feature reel without a selection", {sharePresetDeliverable("feature1", true)}, RenderFormatLane::vertical,
         {"shorts", "reels", "feed45"}},
        {"a feature reel with an empty selection", {sharePresetDeliverable("feature1", true, QList<QUuid>{})},
         RenderFormatLane::vertical, {"shorts", "reels", "feed45"}},
        {"a disabled feature reel with one shot picked", {sharePresetDeliverable("feature2", false, QList{shot})},
         RenderFormatLane::vertical, {"shorts", "reels", "feature2", "feed45"}},
    };
    for (const auto& c : cases) {
        Project listing;
        listing.outputs = c.outputs;
        EXPECT_EQ(sharePresetIds(SharePreset::offered(listing, c.lane)), c.offered) << c.what;
    }
}

TEST(SharePreset, presetsDifferingInAnyFieldAreDifferentKeys)
{
    const SharePreset youtube = SharePreset::all().first();
    SharePreset relabelled = youtube;
    relabelled.name = QStringLiteral("Cinematic Tour (copy)");
    QHash<SharePreset, int> progress;
    progress.insert(youtube, 1);
    progress.insert(relabelled, 2);
    // If equality looked at the id alone, the second insert would overwrite the first, leaving
    // size 1 and value 2.
    EXPECT_EQ(progress.size(), 2);
    EXPECT_EQ(progress.value(youtube), 1);
    // Equal presets must hash alike, or a lookup with a fresh copy would miss its entry.
    EXPECT_EQ(qHash(youtube), qHash(SharePreset::all().first()));
}
