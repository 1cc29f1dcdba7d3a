// Reading a listing: the current form and every older one, in one pass. Each rule sees the
// values read before it, so the order of the steps below is part of the format.

#include "Models/Listing/Project.h"

namespace {

// Finding either key in the file means both lanes' lists are already in the current form.
const QString kOlderListForm[] = {QStringLiteral("horizontalExcluded"), QStringLiteral("verticalExcluded")};

// Deliverables appended when missing, and names of older versions that are renamed.
void repairOutputs(QList<Output>& outputs)
{
    // Runs before the renames and the removal, so any entry it adds passes through them too.
    Output::topUp(outputs);
    static const struct {
        const char* id;
        const char* oldName;
        const char* newName;
    } renames[] = {
        {"youtube", "Brand", "Cinematic Tour"},
        {"mls", "No Brand", "MLS Cut"},
        {"shorts", "YouTube Shorts", "Hero Reel"},
        {"reels", "Reels / TikTok", "Social Reel"},
        {"feed45", "Instagram / FB Feed", "Feed Post"},
    };
    // A rename needs both the id and the exact old name, so an output the user has named
    // differently keeps its name. No id appears twice in the table, so one pass settles each
    // output.
    for (Output& o : outputs)
        for (const auto& rename : renames)
            if (o.id == QLatin1StringView(rename.id) && o.name == QLatin1StringView(rename.oldName))
                o.name = QString::fromLatin1(rename.newName);
    // Comes last, so no output with this id is left, whether it was stored or added above.
    outputs.removeIf([](const Output& o) { return o.id == QStringLiteral("tour"); });
}

// The style of the horizontal lane as older versions kept it, in loose keys on the listing.
FormatStyle olderHorizontalStyle(JsonObjectReader& r)
{
    // An older listing with none of these keys gets a clip duration of 4.0 and a crossfade of 0.3,
    // not cut on beats.
    double clipDuration = 4.0;
    double transitionDuration = 0.3;
    TransitionStyle transition = TransitionStyle::crossfade;
    bool cutOnBeats = false;
    r.withDefault(QStringLiteral("clipDuration"), clipDuration, 4.0);
    r.withDefault(QStringLiteral("transitionStyle"), transition, TransitionStyle::crossfade);
    r.withDefault(QStringLiteral("transitionDuration"), transitionDuration, 0.3);
    r.withDefault(QStringLiteral("cutOnBeats"), cutOnBeats, false);
    return FormatStyle::olderHorizontal(clipDuration, transition, transitionDuration, cutOnBeats);
}

// Before exclusion lists existed a lane's list held only its included media; it becomes the
// full lane order plus the list of what was left out.
void splitOlderList(std::optional<QList<QUuid>>& order, QList<QUuid>& excluded, const QList<ProjectPhoto>& photos)
{
    // With photos A, B, C and an older list C, A, the exclusions become B and the order C, A, B. A
    // lane without a list has no order of its own and leaves nothing out, so it ends with both
    // empty.
    excluded.clear();
    if (!order)
        return;
    QList<QUuid> all;
    all.reserve(photos.size());
    for (const ProjectPhoto& photo : photos)
        all.append(photo.id);
    // Has to run before the append below, which would make every photo look included. Ids in the
    // list that match no photo are kept.
    for (const QUuid& id : all)
        if (!order->contains(id))
            excluded.append(id);
    order->append(excluded);
    // An order equal to the listing's own says nothing extra and is dropped, while the exclusions
    // stay: a list A, B out of A, B, C leaves no order and C excluded.
    if (*order == all)
        order.reset();
}

}  // namespace

// Reads everything first, then checks for errors, then runs the steps that need several values
// together. Three orders matter: both styles come before the shared pair length, the vertical lane
// before the Ririv lane that may be copied from it, and the photos before the older lists are
// split.
std::expected<Project, JsonError> Project::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Project p;
    r.required(QStringLiteral("id"), p.id);
    r.required(QStringLiteral("name"), p.name);
    r.required(QStringLiteral("address"), p.address);
    r.required(QStringLiteral("createdAt"), p.createdAt);
    r.optional(QStringLiteral("visionPassAt"), p.visionPassAt);

    // Music; the horizontal lane's once had a key of its own name.
    r.optional(QStringLiteral("horizontalMusicTrackPath"), p.horizontalMusicTrackPath);
    // The older key is tried only when the current one gave no path.
    if (!p.horizontalMusicTrackPath)
        r.optional(QStringLiteral("musicTrackPath"), p.horizontalMusicTrackPath);
    r.optional(QStringLiteral("verticalMusicTrackPath"), p.verticalMusicTrackPath);
    r.optional(QStringLiteral("ririvMusicTrackPath"), p.ririvMusicTrackPath);
    r.optional(QStringLiteral("pingMusicTrackPath"), p.pingMusicTrackPath);
    r.withDefault(QStringLiteral("pingTextOpen"), p.pingTextOpen, QString());
    r.withDefault(QStringLiteral("pingTextMid"), p.pingTextMid, QString());
    r.withDefault(QStringLiteral("pingTextClose"), p.pingTextClose, QString());

    // Engines hold one value; retired names are accepted and change nothing.
    r.withDefault(QStringLiteral("horizontalEngine"), p.horizontalEngine, AnimationEngine::kenBurns);
    r.withDefault(QStringLiteral("verticalEngine"), p.verticalEngine, AnimationEngine::kenBurns);
    r.value<AnimationEngine>(QStringLiteral("animationEngine"));
    r.withDefault(QStringLiteral("walkthroughMode"), p.walkthroughMode, false);
    r.withDefault(QStringLiteral("verticalWalkthrough"), p.verticalWalkthrough, false);

    if (auto formats = r.value<QList<QString>>(QStringLiteral("renderFormats"))) {
        // Built anew rather than cleared: Qt 6.4 compares a cleared list of enumerations with
        // memcmp on a null pointer, which the sanitizers rightly reject.
        QList<RenderFormat> known;
        // Unknown format names are skipped and do not fail the listing. A list holding only
        // unknown names therefore ends up empty, while a missing key leaves the formats p started
        // with.
        for (const QString& text : *formats)
            if (auto format = enumFromStored<RenderFormat>(text))
                known.append(*format);
        p.renderFormats = known;
    }

    const auto aiPairSeconds = r.value<double>(QStringLiteral("aiPairSeconds"));

    // The fallback is the function itself. Stored and standard outputs alike go through the repair
    // that follows.
    r.withDefaultFrom(QStringLiteral("outputs"), p.outputs, &Output::standard);
    repairOutputs(p.outputs);

    // This key decides the form for both lanes: without it a stored verticalStyle is not looked
    // at, and the vertical lane gets its default.
    if (r.has(QStringLiteral("horizontalStyle"))) {
        r.required(QStringLiteral("horizontalStyle"), p.horizontalStyle);
        r.withDefault(QStringLiteral("verticalStyle"), p.verticalStyle, FormatStyle::defaultFor(RenderFormat::vertical9x16));
    } else {
        p.horizontalStyle = olderHorizontalStyle(r);
        p.verticalStyle = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    }
    // Applied only now because reading the styles would overwrite it. When the key is there, it
    // replaces the pair length in both lanes, even in styles stored in the current form.
    if (aiPairSeconds) {
        p.horizontalStyle.pairSeconds = *aiPairSeconds;
        p.verticalStyle.pairSeconds = *aiPairSeconds;
    }

    r.optional(QStringLiteral("horizontalCut"), p.horizontalCut);
    r.optional(QStringLiteral("verticalCut"), p.verticalCut);
    r.optional(QStringLiteral("ririvCut"), p.ririvCut);
    r.optional(QStringLiteral("horizontalMedia"), p.horizontalMedia);
    r.optional(QStringLiteral("verticalMedia"), p.verticalMedia);
    r.optional(QStringLiteral("ririvMedia"), p.ririvMedia);
    r.optional(QStringLiteral("pingMedia"), p.pingMedia);
    r.withDefault(QStringLiteral("horizontalExcluded"), p.horizontalExcluded, QList<QUuid>());
    r.withDefault(QStringLiteral("verticalExcluded"), p.verticalExcluded, QList<QUuid>());
    r.withDefault(QStringLiteral("ririvExcluded"), p.ririvExcluded, QList<QUuid>());
    r.withDefault(QStringLiteral("pingExcluded"), p.pingExcluded, QList<QUuid>());

    // An older listing that cut its vertical lane at Ririv pace moves that setup to the Ririv lane.
    if (r.has(QStringLiteral("ririvStyle"))) {
        r.required(QStringLiteral("ririvStyle"), p.ririvStyle);
        // The recipe is set whatever the file says, so this lane cannot be read with another pace.
        p.ririvStyle.pacingRecipe = PacingRecipe::ririv;
    } else if (p.verticalStyle.pacingRecipe == PacingRecipe::ririv) {
        // The copy has to come before the reset on the next line, or the Ririv lane would inherit
        // the standard recipe. The vertical lane keeps its media, exclusions and music; the Ririv
        // lane receives copies.
        p.ririvStyle = p.verticalStyle;
        p.verticalStyle.pacingRecipe = PacingRecipe::standard;
        p.ririvMedia = p.verticalMedia;
        p.ririvExcluded = p.verticalExcluded;
        p.ririvMusicTrackPath = p.verticalMusicTrackPath;
    } else {
        p.ririvStyle = FormatStyle::defaultFor(RenderFormat::ririv9x16);
    }

    r.withDefault(QStringLiteral("pingStyle"), p.pingStyle, FormatStyle::defaultFor(RenderFormat::ping9x16));
    r.withDefault(QStringLiteral("shelvedIDs"), p.shelvedIDs, QList<QUuid>());
    r.optional(QStringLiteral("ririvHits"), p.ririvHits);
    r.withDefault(QStringLiteral("ririvStyleID"), p.ririvStyleID, QStringLiteral("ririv"));
    r.optional(QStringLiteral("socialHook"), p.socialHook);
    r.optional(QStringLiteral("folderRef"), p.folderRef);
    r.withDefault(QStringLiteral("extraFolderRefs"), p.extraFolderRefs, QList<FileRef>());
    r.optional(QStringLiteral("brokerageProfileID"), p.brokerageProfileID);
    r.optional(QStringLiteral("agentProfileID"), p.agentProfileID);
    r.optional(QStringLiteral("coAgentProfileID"), p.coAgentProfileID);
    r.withDefault(QStringLiteral("complianceBodyIDs"), p.complianceBodyIDs, QList<QUuid>());
    r.optional(QStringLiteral("brandingProfileID"), p.legacyBrandingProfileID);
    r.optional(QStringLiteral("coMarketingProfileID"), p.legacyCoMarketingProfileID);
    r.withDefault(QStringLiteral("showDisclaimer"), p.showDisclaimer, true);
    r.optional(QStringLiteral("discloseAnimatedStills"), p.discloseAnimatedStills);
    r.withDefault(QStringLiteral("headlineLabel"), p.headlineLabel, QStringLiteral("Just Listed"));
    r.withDefault(QStringLiteral("tagline"), p.tagline, QString());
    r.optional(QStringLiteral("vibe"), p.vibe);
    r.withDefault(QStringLiteral("beds"), p.beds, QString());
    r.withDefault(QStringLiteral("baths"), p.baths, QString());
    r.withDefault(QStringLiteral("halfBaths"), p.halfBaths, QString());
    r.withDefault(QStringLiteral("sqft"), p.sqft, QString());
    r.withDefault(QStringLiteral("acreage"), p.acreage, QString());
    r.optional(QStringLiteral("lotSizeUnit"), p.lotSizeUnit);
    r.withDefault(QStringLiteral("garages"), p.garages, QString());
    r.withDefault(QStringLiteral("yearBuilt"), p.yearBuilt, QString());
    r.withDefault(QStringLiteral("price"), p.price, QString());
    // A stored empty list means no facts at all and is respected; only a missing key brings the
    // default set. Repeats and order are lost in the set.
    if (auto facts = r.value<QList<QString>>(QStringLiteral("cardFacts")))
        p.cardFacts = QSet<QString>(facts->begin(), facts->end());
    else
        p.cardFacts = defaultCardFacts();

    // Voice-overs; older versions kept one narration in loose keys for both lanes.
    if (r.has(QStringLiteral("horizontalVoiceover"))) {
        r.required(QStringLiteral("horizontalVoiceover"), p.horizontalVoiceover);
        // The vertical lane starts as a copy, so a file with only the horizontal voice-over uses
        // it for both.
        p.verticalVoiceover = p.horizontalVoiceover;
        if (auto vertical = r.value<VoiceoverConfig>(QStringLiteral("verticalVoiceover")))
            p.verticalVoiceover = *vertical;
    } else {
        // Both lanes get their own copy of the single narration, so changing one later does not
        // touch the other.
        VoiceoverConfig older;
        r.withDefault(QStringLiteral("voiceoverScript"), older.script, QString());
        r.withDefault(QStringLiteral("voiceoverVoiceID"), older.voiceID, VoiceoverConfig::kDefaultVoiceID);
        r.withDefault(QStringLiteral("voiceoverTone"), older.tone, QStringLiteral("warm"));
        r.optional(QStringLiteral("voiceoverTrackPath"), older.trackPath);
        p.horizontalVoiceover = older;
        p.verticalVoiceover = older;
    }
    r.withDefault(QStringLiteral("duckMusic"), p.duckMusic, true);
    r.withDefault(QStringLiteral("musicVolume"), p.musicVolume, 1.0);
    r.withDefault(QStringLiteral("voiceoverVolume"), p.voiceoverVolume, 1.0);

    r.required(QStringLiteral("photos"), p.photos);

    // Covers: one configuration now; older versions kept one per orientation.
    const auto current = r.value<ThumbnailConfig>(QStringLiteral("thumbnailConfig"));
    const auto horizontal = r.value<ThumbnailConfig>(QStringLiteral("horizontalThumbnailConfig"));
    const auto vertical = r.value<ThumbnailConfig>(QStringLiteral("verticalThumbnailConfig"));
    // The current cover wins. Among the older ones, a horizontal cover with no heroes gives way to
    // a vertical one and is used only when there is none. The vertical cover is taken even if it
    // has no heroes itself.
    if (current)
        p.thumbnailConfig = current;
    else if (horizontal && !horizontal->heroes.isEmpty())
        p.thumbnailConfig = horizontal;
    else if (vertical)
        p.thumbnailConfig = vertical;
    else
        p.thumbnailConfig = horizontal;

    r.optional(QStringLiteral("wantsHorizontalThumbnail"), p.wantsHorizontalThumbnail);
    r.optional(QStringLiteral("wantsVerticalThumbnail"), p.wantsVerticalThumbnail);
    // The reads above run on past an error. Stopping here keeps the defaults and migrations below
    // from working on a half-read listing.
    if (!r.ok())
        return std::unexpected(*r.error());
    // The argument picks the orientation: false for horizontal, true for vertical. A stored
    // choice, including a stored false, is left alone because the test is for presence.
    if (!p.wantsHorizontalThumbnail)
        p.wantsHorizontalThumbnail = ThumbnailDefaults::wants(false);
    if (!p.wantsVerticalThumbnail)
        p.wantsVerticalThumbnail = ThumbnailDefaults::wants(true);

    // Asks the raw object, because the lists in p were already filled with empty defaults and can
    // no longer show whether their keys were there.
    const QJsonObject& object = r.object();
    const bool olderListForm = std::none_of(std::begin(kOlderListForm), std::end(kOlderListForm),
                                            [&](const QString& key) { return object.contains(key); });
    // Depends on p.photos being read, since the exclusions are worked out against the full set of
    // photos.
    if (olderListForm) {
        splitOlderList(p.horizontalMedia, p.horizontalExcluded, p.photos);
        splitOlderList(p.verticalMedia, p.verticalExcluded, p.photos);
    }

    // An error in these older keys fails the whole listing, even when the result would not be kept
    // below.
    auto branding = LegacyBranding::fromListingKeys(object);
    if (!branding)
        return std::unexpected(branding.error());
    // The loose branding is kept only when the listing names neither an older branding profile nor
    // an agent profile, so a named profile takes precedence.
    if (!p.legacyBrandingProfileID && !p.agentProfileID)
        p.legacyBranding = *branding;

    // Set on every load; no key is read for it here.
    p.photoSortLabel = QStringLiteral("Custom");
    return r.finish(std::move(p));
}
