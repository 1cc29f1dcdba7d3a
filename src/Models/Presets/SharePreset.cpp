/*
 * Holds the fixed catalogue of render targets and picks from it what a listing can be offered in
 * one lane. offered() walks the catalogue in order, keeps the presets whose format belongs to the
 * lane, and asks isAvailable() about each of them. That check ties a preset to the listing's
 * output of the same id, so the ids here must match those of the outputs.
 */
#include "Models/Presets/SharePreset.h"

#include "Models/Common/RecordHash.h"
#include "Models/Listing/Project.h"

#include <algorithm>

namespace {

// Returns a pointer into the listing's own outputs, valid only while that list is left unchanged.
// With a repeated id the first output wins; with none the result is null, which callers must
// check.
const Output* firstDeliverable(const Project& listing, const QString& id)
{
    const auto found = std::ranges::find_if(listing.outputs, [&id](const Output& o) { return o.id == id; });
    return found == listing.outputs.end() ? nullptr : &*found;
}

bool isAvailable(const SharePreset& preset, const Project& listing)
{
    // The feature reels depend on picked shots and not on the enabled flag; an absent or empty
    // selection hides them.
    if (preset.id == u"feature1" || preset.id == u"feature2") {
        const Output* deliverable = firstDeliverable(listing, preset.id);
        return deliverable && deliverable->mediaSelection && !deliverable->mediaSelection->isEmpty();
    }
    if (preset.id == u"loop" || preset.id == u"teaser") {
        const Output* deliverable = firstDeliverable(listing, preset.id);
        return deliverable && deliverable->enabled;
    }
    // The remaining presets need no matching output in the listing.
    return true;
}

// The texts are decoded as UTF-8 because the details contain characters outside ASCII, such as the
// middle dot and the dash.
SharePreset preset(const char* id, const char* name, const char* detail, RenderFormat format, RenderVariant variant,
                   bool includeMusic, const char* fileTag)
{
    // The order must follow the fields of SharePreset; swapping two texts would still compile.
    return {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(detail), format, variant, includeMusic,
            QString::fromUtf8(fileTag)};
}

}  // namespace

const QList<SharePreset>& SharePreset::all()
{
    using F = RenderFormat;
    constexpr RenderVariant branded = RenderVariant::branded;
    constexpr RenderVariant unbranded = RenderVariant::unbranded;
    static const QList<SharePreset> catalogue{
        preset("youtube", "Cinematic Tour", "16:9 · branded · YouTube · website · social", F::horizontal16x9,
               branded, true, "youtube"),
        preset("mls", "MLS Cut", "16:9 · unbranded · MLS · IDX feeds", F::horizontal16x9, unbranded, true, "mls"),
        preset("loop", "Website Loop", "16:9 · ~15s seamless loop · silent, cardless (embeds anywhere)",
               F::horizontal16x9, unbranded, false, "loop"),
        preset("shorts", "Hero Reel", "9:16 · branded · music · YouTube Shorts", F::vertical9x16, branded, true,
               "shorts"),
        preset("reels", "Social Reel", "9:16 · branded · no music (add a trending sound in-app) · Reels/TikTok",
               F::vertical9x16, branded, false, "reels"),
        preset("feature1", "Feature Reel 1", "9:16 · 15–25s · the picked room's shots only", F::vertical9x16,
               branded, true, "feature1"),
        preset("feature2", "Feature Reel 2", "9:16 · 15–25s · the picked room's shots only", F::vertical9x16,
               branded, true, "feature2"),
        preset("feed45", "Instagram / FB Feed", "4:5 · branded · music (the feed-post sweet spot)", F::portrait4x5,
               branded, true, "feed"),
        preset("ririv", "Ririv", "9:16 · beat-synced montage · branded · music baked in", F::ririv9x16, branded,
               true, "ririv"),
        preset("teaser", "Teaser", "9:16 · 10–15s · hook, stack, reply-CTA — built for chat threads", F::ririv9x16,
               branded, true, "teaser"),
        preset("ping", "Ping", "9:16 · ~10s · silent-first · sized for texting a buyer list", F::ping9x16, branded,
               true, "ping"),
    };
    return catalogue;
}

QList<SharePreset> SharePreset::offered(const Project& listing, RenderFormatLane lane)
{
    QList<SharePreset> offers;
    for (const SharePreset& preset : all()) {
        // The lane is compared first, so the listing's outputs are searched only for presets of
        // that lane.
        if (laneOf(preset.format) == lane && isAvailable(preset, listing))
            offers.append(preset);
    }
    return offers;
}

// Covers the same seven fields as the equality operator, so equal presets hash alike.
size_t qHash(const SharePreset& preset, size_t seed)
{
    return RecordHash::combine(seed, preset.id, preset.name, preset.detail, preset.format, preset.variant,
                               preset.includeMusic, preset.fileTag);
}
