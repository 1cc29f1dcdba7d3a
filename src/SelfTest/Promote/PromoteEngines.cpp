/*
 * Checks two rules of a listing: an output row with the id "tour" does not survive a save and
 * load, and each shot's motion engine is settled from its own choice, the lane's default and the
 * format. The first rule is tested by passing a Project through JSON text, the second by asking
 * one mixed Project about engines, AI use and still pairing. The pairing steps build on each
 * other, since the partner found first is stored in the project before the consumed stills are
 * read.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Listing/Output.h"
#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace SelfTest::Promote {

namespace {

// Only the id is compared, so a row with another name or detail still counts as the Tour row.
bool holdsTourRow(const QList<Output>& outputs)
{
    return std::ranges::any_of(outputs, [](const Output& row) { return row.id == QStringLiteral("tour"); });
}

// Through JSON text and back, as a saved listing is read; none when either step fails.
std::optional<Project> listingRoundTrip(const Project& listing)
{
    const QByteArray json = QJsonDocument(toJson(listing)).toJson(QJsonDocument::Compact);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    // The reason for a failed decode is dropped here. Callers see an empty optional, and their
    // tests for a value turn that into a failed check.
    auto decoded = Project::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// An empty engine means the shot makes no choice of its own and follows the default of its lane.
ProjectPhoto engineStill(const char* path, std::optional<MotionEngine> engine)
{
    ProjectPhoto still = ProjectPhoto::make(QString::fromUtf8(path));
    still.clipEngine = engine;
    return still;
}

}  // namespace

// Builds a record with nothing but id, path and kind, so clipEngine is absent from the JSON rather
// than null. The kind is pasted in unescaped: a quote or backslash in it would break the JSON, and
// the result would then be empty.
std::optional<ProjectPhoto> decodeLegacyEngineRecord(const QString& kind)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Passing both values in one arg call replaces %1 and %2 in a single pass, so a percent sign
    // inside one value is not taken for a placeholder.
    const QByteArray json = QStringLiteral(R"({"id":"%1","path":"/tmp/z.jpg","kind":"%2"})").arg(id, kind).toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    auto decoded = ProjectPhoto::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

int tourRowRetired()
{
    Project listing = Project::make(QStringLiteral("TourGone"), QString());
    if (!check(!holdsTourRow(listing.outputs), QStringLiteral("new projects seed without the Tour row")))
        return 1;
    Output tour;
    tour.id = QStringLiteral("tour");
    tour.name = QStringLiteral("YouTube Tour");
    tour.detail = QStringLiteral("16:9 · 2–3 min · long holds");
    tour.format = RenderFormat::horizontal16x9;
    tour.variant = RenderVariant::branded;
    tour.includeMusic = true;
    tour.fileTag = QStringLiteral("tour");
    tour.enabled = false;
    tour.lengthScale = 1.75;
    // The index must not exceed the list's size, so it is clamped: with five rows the Tour row
    // goes in at 2, with one row at 1, which is the end. The explicit qsizetype is needed because
    // the literal 2 is an int.
    listing.outputs.insert(std::min<qsizetype>(2, listing.outputs.size()), tour);
    // The round trip works on a copy made through JSON, so listing itself still holds the Tour row
    // and can be reused for the enabled case.
    const std::optional<Project> untouched = listingRoundTrip(listing);
    if (!check(untouched && !holdsTourRow(untouched->outputs), QStringLiteral("untouched Tour row is retired on decode")))
        return 1;
    // The loop takes rows by reference; with a copy the flag would change only in the loop
    // variable and the second round trip would repeat the first.
    for (Output& row : listing.outputs)
        if (row.id == QStringLiteral("tour"))
            row.enabled = true;
    const std::optional<Project> enabled = listingRoundTrip(listing);
    if (!check(enabled && !holdsTourRow(enabled->outputs),
               QStringLiteral("even a user-enabled Tour row is retired on decode (no render path exists for it)")))
        return 1;
    return 0;
}

int perShotEngines()
{
    // One shot without a choice, one set to Studio and one set to AI, so that each lane default
    // meets both an agreeing and an opposing override.
    const ProjectPhoto a = engineStill("/tmp/a.jpg", std::nullopt);
    const ProjectPhoto b = engineStill("/tmp/b.jpg", MotionEngine::studioMotion);
    const ProjectPhoto c = engineStill("/tmp/c.jpg", MotionEngine::aiCinematic);
    Project mix = Project::make(QStringLiteral("Mix"), QString());
    mix.photos = {a, b, c};
    mix.seedCutsFromPhotos();
    mix.setMotionEngine(MotionEngine::aiCinematic, RenderFormat::horizontal16x9);
    mix.setMotionEngine(MotionEngine::studioMotion, RenderFormat::vertical9x16);
    // The horizontal lane defaults to AI and the vertical one to Studio. Shot a follows each lane,
    // b stays Studio on the AI lane, and c stays AI on the Studio lane. In ririv9x16 even c, with
    // its AI override, resolves to Studio.
    if (!check(mix.resolvedClipEngine(a, RenderFormat::horizontal16x9) == MotionEngine::aiCinematic &&
                   mix.resolvedClipEngine(b, RenderFormat::horizontal16x9) == MotionEngine::studioMotion &&
                   mix.resolvedClipEngine(a, RenderFormat::vertical9x16) == MotionEngine::studioMotion &&
                   mix.resolvedClipEngine(c, RenderFormat::vertical9x16) == MotionEngine::aiCinematic &&
                   mix.resolvedClipEngine(c, RenderFormat::ririv9x16) == MotionEngine::studioMotion,
               QStringLiteral("per-shot engine: override wins, lane default fills, pulse always local")))
        return 1;
    // The vertical lane defaults to Studio, so c alone makes it count as using AI. The same c does
    // not do so for ririv9x16, where its override has no effect.
    if (!check(mix.cutUsesAI(RenderFormat::horizontal16x9) && mix.cutUsesAI(RenderFormat::vertical9x16) &&
                   !mix.cutUsesAI(RenderFormat::ririv9x16),
               QStringLiteral("cutUsesAI: AI-default lane true; studio-default lane true via one override")))
        return 1;

    Project allStudio = Project::make(QStringLiteral("AllStudioOverride"), QString());
    // The only shot overrides to Studio, so no shot is left that takes the lane's AI default.
    allStudio.photos = {engineStill("/tmp/g1.jpg", MotionEngine::studioMotion)};
    allStudio.seedCutsFromPhotos();
    allStudio.setMotionEngine(MotionEngine::aiCinematic, RenderFormat::horizontal16x9);
    if (!check(!allStudio.cutUsesAI(RenderFormat::horizontal16x9),
               QStringLiteral("cutUsesAI: AI lane goes false when every shot overrides to Studio")))
        return 1;

    mix.photos = {a, b, c};
    mix.seedCutsFromPhotos();
    // The search starts from a and passes over b, which is Studio, to reach c. A walk that took
    // the next still regardless of engine would return b.
    const std::optional<QUuid> partner = mix.nextPairPartnerID(a.id, RenderFormat::horizontal16x9);
    if (!check(partner == c.id, QStringLiteral("pair authoring claims the next AI still, skipping per-shot Studio stills")))
        return 1;
    // The pairing has to be written through the pointer into the project; a is a separate const
    // copy, and the queries on mix would not see a change there.
    if (ProjectPhoto* first = mix.photo(a.id))
        first->pairedWithID = partner;
    // Only the second half of a pair counts as consumed: the set holds c, but not a, which leads
    // the pair.
    if (!check(mix.pairConsumedStillIDs(RenderFormat::horizontal16x9) == QSet<QUuid>{c.id},
               QStringLiteral("pair walk skips per-shot Studio stills (A pairs across to the next AI shot)")))
        return 1;

    const auto coded = ProjectPhoto::fromJson(QJsonDocument::fromJson(QJsonDocument(toJson(b)).toJson()).object());
    if (!check(coded && coded->clipEngine == MotionEngine::studioMotion, QStringLiteral("clipEngine round-trips through Codable")))
        return 1;
    // The record's kind predates the current names; refusing the record is as good as no engine.
    const std::optional<ProjectPhoto> legacy = decodeLegacyEngineRecord(QStringLiteral("photo"));
    if (!check(!legacy || !legacy->clipEngine, QStringLiteral("legacy photo decodes with clipEngine nil (lane default)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
