/*
 * Builds the built-in deliverables, adds missing ones to a listing, and carries a deliverable to
 * and from JSON and into a hash. The built-in rows all come from one helper, and lookup by id
 * searches the standard ten before Ping, which is kept apart from them. Topping up relies on that
 * lookup, so an id it appends must be known there. The JSON reader, the JSON writer and the hash
 * each name the members by hand, so a new member has to be added to all three.
 */
#include "Models/Listing/Output.h"

#include <QHash>

#include <algorithm>

namespace {

// Decodes the texts as UTF-8 because the details hold characters such as "·" and "–", which a
// Latin-1 reading would garble. The package settings stay absent; a caller that needs one sets it
// on the returned value.
Output row(const char* id, const char* name, const char* detail, RenderFormat format, RenderVariant variant,
           bool includeMusic, const char* fileTag, bool enabled)
{
    Output o;
    o.id = QString::fromUtf8(id);
    o.name = QString::fromUtf8(name);
    o.detail = QString::fromUtf8(detail);
    o.format = format;
    o.variant = variant;
    o.includeMusic = includeMusic;
    o.fileTag = QString::fromUtf8(fileTag);
    o.enabled = enabled;
    return o;
}

// The list order is the order in a new listing. Six rows start enabled; the loop, the teaser and
// both feature reels start off. Id and file tag are separate values and may differ, as "feed45"
// and "feed" do.
QList<Output> standardRows()
{
    using F = RenderFormat;
    using V = RenderVariant;
    Output loop = row("loop", "Website Loop", "16:9 · ~15s seamless · silent", F::horizontal16x9, V::unbranded, false, "loop", false);
    loop.seamlessLoop = true;
    loop.photoCap = 6;
    Output teaser = row("teaser", "Teaser", "9:16 · 10–15s · chat-ready", F::ririv9x16, V::branded, true, "teaser", false);
    teaser.photoCap = 14;
    teaser.ririvStyleID = QStringLiteral("teaser");
    return {
        row("youtube", "Cinematic Tour", "branded · YouTube · website · social", F::horizontal16x9, V::branded, true, "youtube", true),
        row("mls", "MLS Cut", "unbranded · MLS · IDX feeds", F::horizontal16x9, V::unbranded, true, "mls", true),
        loop,
        row("shorts", "Hero Reel", "9:16 · branded · music · YouTube Shorts", F::vertical9x16, V::branded, true, "shorts", true),
        row("reels", "Social Reel", "9:16 · branded · no music · Reels/TikTok", F::vertical9x16, V::branded, false, "reels", true),
        row("feed45", "Feed Post", "4:5 · branded · music · Instagram/Facebook", F::portrait4x5, V::branded, true, "feed", true),
        row("feature1", "Feature Reel #1", "9:16 · 15–25s · one room (pick shots in the grid)", F::vertical9x16, V::branded, true, "feature1", false),
        row("feature2", "Feature Reel #2", "9:16 · 15–25s · one room (pick shots in the grid)", F::vertical9x16, V::branded, true, "feature2", false),
        row("ririv", "Ririv", "9:16 · beat montage · music baked in", F::ririv9x16, V::branded, true, "ririv", true),
        teaser,
    };
}

}  // namespace

QList<Output> Output::standard()
{
    // Built once: every listing read takes it as its default, and a listing without some row
    // takes that row from it.
    static const QList<Output> rows = standardRows();
    // The returned copy shares storage with the static list until a caller changes it, and then
    // detaches, so edits never reach later callers.
    return rows;
}

Output Output::defaultPing()
{
    Output ping = row("ping", "Ping", "9:16 · fast · silent · sized for texting", RenderFormat::ping9x16, RenderVariant::branded, false, "ping", true);
    ping.firstN = 6;
    ping.maxFileMB = 12.0;
    return ping;
}

std::optional<Output> Output::standardRow(const QString& id)
{
    // Const, so that the range loop does not detach and deep-copy the shared rows.
    const QList<Output> rows = standard();
    for (const Output& o : rows)
        if (o.id == id)
            return o;
    // Ping is not among the standard rows, so without this case topUp would dereference an empty
    // optional for it.
    if (id == QStringLiteral("ping"))
        return defaultPing();
    return std::nullopt;
}

void Output::topUp(QList<Output>& outputs)
{
    // Tested by format and before the loop below, because the teaser has the same format: were it
    // appended first, an empty list would already seem to hold a Ririv film.
    const bool hasRiriv = std::ranges::any_of(outputs, [](const Output& o) { return o.format == RenderFormat::ririv9x16; });
    if (!hasRiriv)
        outputs.append(*standardRow(QStringLiteral("ririv")));
    // The lookup result is dereferenced directly, so each id here must be one standardRow knows.
    // An empty list ends with six rows, from "ririv" to "ping", and a second call adds nothing.
    for (const char* id : {"loop", "teaser", "feature1", "feature2", "ping"}) {
        const QString wanted = QString::fromLatin1(id);
        if (std::ranges::none_of(outputs, [&wanted](const Output& o) { return o.id == wanted; }))
            outputs.append(*standardRow(wanted));
    }
}

std::expected<Output, JsonError> Output::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Output o;
    r.required(QStringLiteral("id"), o.id);
    r.required(QStringLiteral("name"), o.name);
    r.required(QStringLiteral("detail"), o.detail);
    r.required(QStringLiteral("format"), o.format);
    r.required(QStringLiteral("variant"), o.variant);
    r.required(QStringLiteral("includeMusic"), o.includeMusic);
    r.required(QStringLiteral("fileTag"), o.fileTag);
    r.required(QStringLiteral("enabled"), o.enabled);
    // From here on the keys are package settings that a deliverable may lack; the eight above are
    // demanded.
    r.optional(QStringLiteral("styleOverride"), o.styleOverride);
    r.optional(QStringLiteral("mediaSelection"), o.mediaSelection);
    r.optional(QStringLiteral("lengthScale"), o.lengthScale);
    r.optional(QStringLiteral("seamlessLoop"), o.seamlessLoop);
    r.optional(QStringLiteral("photoCap"), o.photoCap);
    r.optional(QStringLiteral("ririvStyleID"), o.ririvStyleID);
    r.optional(QStringLiteral("firstN"), o.firstN);
    r.optional(QStringLiteral("maxFileMB"), o.maxFileMB);
    return r.finish(std::move(o));
}

// The keys must stay the same as those fromJson asks for.
QJsonObject toJson(const Output& o)
{
    QJsonObject j;
    Json::put(j, QStringLiteral("id"), o.id);
    Json::put(j, QStringLiteral("name"), o.name);
    Json::put(j, QStringLiteral("detail"), o.detail);
    Json::put(j, QStringLiteral("format"), o.format);
    Json::put(j, QStringLiteral("variant"), o.variant);
    Json::put(j, QStringLiteral("includeMusic"), o.includeMusic);
    Json::put(j, QStringLiteral("fileTag"), o.fileTag);
    Json::put(j, QStringLiteral("enabled"), o.enabled);
    Json::put(j, QStringLiteral("styleOverride"), o.styleOverride);
    Json::put(j, QStringLiteral("mediaSelection"), o.mediaSelection);
    Json::put(j, QStringLiteral("lengthScale"), o.lengthScale);
    Json::put(j, QStringLiteral("seamlessLoop"), o.seamlessLoop);
    Json::put(j, QStringLiteral("photoCap"), o.photoCap);
    Json::put(j, QStringLiteral("ririvStyleID"), o.ririvStyleID);
    Json::put(j, QStringLiteral("firstN"), o.firstN);
    Json::put(j, QStringLiteral("maxFileMB"), o.maxFileMB);
    return j;
}

// Covers the same members as the defaulted equality. Each optional adds its presence as well as
// its value, so an absent photoCap (false, 0) feeds the hash differently from a photoCap of 0
// (true, 0).
size_t qHash(const Output& o, size_t seed)
{
    seed = qHashMulti(seed, o.id, o.name, o.detail, o.format, o.variant, o.includeMusic, o.fileTag, o.enabled);
    seed = qHashMulti(seed, o.styleOverride.has_value(), o.styleOverride ? qHash(*o.styleOverride) : 0);
    seed = qHashMulti(seed, o.mediaSelection.has_value(), o.mediaSelection ? qHashRange(o.mediaSelection->begin(), o.mediaSelection->end()) : 0);
    seed = qHashMulti(seed, o.lengthScale.has_value(), o.lengthScale.value_or(0), o.seamlessLoop.has_value(), o.seamlessLoop.value_or(false));
    seed = qHashMulti(seed, o.photoCap.has_value(), o.photoCap.value_or(0), o.ririvStyleID.has_value(), o.ririvStyleID.value_or(QString()));
    return qHashMulti(seed, o.firstN.has_value(), o.firstN.value_or(0), o.maxFileMB.has_value(), o.maxFileMB.value_or(0));
}
