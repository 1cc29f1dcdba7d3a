/*
 * Checks the listing's engine choices, the stored form of its media items and the wording of
 * motion prompts. Media items are passed through real JSON text, so the checks see what a stored
 * file would give back; prompts are asked for in parts and as a whole, and the two are compared.
 * The first failed fact ends its group with status 1, and the prompt group runs only after the
 * shot plan group has answered 0.
 */
#include "SelfTest/ShotPlanSelfTest.h"

#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace SelfTest {

namespace {

// A media item as it comes back from its stored JSON; none when the text does not read.
std::optional<ProjectPhoto> storedPhoto(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Text that is valid JSON but not an object, such as an array, is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto photo = ProjectPhoto::fromJson(document.object());
    if (!photo)
        return std::nullopt;
    // Moves the item out of the decoder's answer. Callers learn only whether there is an item; the
    // reason for a failure is dropped.
    return std::move(*photo);
}

// Goes through compact text and the same reader as the handwritten samples, so a field that is not
// written shows up as its default.
std::optional<ProjectPhoto> reloaded(const ProjectPhoto& photo)
{
    return storedPhoto(QJsonDocument(toJson(photo)).toJson(QJsonDocument::Compact));
}

// The extra members are placed directly before the closing brace, so they must be empty or begin
// with a comma. Neither they nor the path are escaped here and must already be valid inside JSON.
// All three values are filled in by one arg() call, so a percent sign in one is not taken for a
// placeholder of the next.
QByteArray legacyPhotoJson(const QString& path, const QString& extraMembers)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QStringLiteral(R"({"id":"%1","path":"%2","kind":"still","trimStart":0,"motionStyle":"auto","livingElements":[]%3})")
        .arg(id, path, extraMembers)
        .toUtf8();
}

int checkShotPlan()
{
    Project listing = Project::make(QStringLiteral("Plan"), QString());
    // The stills go in first, so photos.first() in the checks below is a still and not the clip.
    for (int still = 0; still < 5; ++still)
        listing.photos.append(ProjectPhoto::make(QStringLiteral("/x/p.jpg"), MediaKind::still));
    listing.photos.append(ProjectPhoto::make(QStringLiteral("/x/clip.mov"), MediaKind::video));

    if (!check(listing.verticalEngine == AnimationEngine::kenBurns && !listing.cutUsesAI(RenderFormat::vertical9x16),
               QStringLiteral("vertical renders free local")))
        return 1;
    if (!check(listing.resolvedClipEngine(listing.photos.first(), RenderFormat::horizontal16x9) ==
                   MotionEngine::studioMotion,
               QStringLiteral("horizontal still renders free local")))
        return 1;
    if (!check(!listing.usesAI(), QStringLiteral("a still-only project uses no AI")))
        return 1;
    if (!check(!listing.photos.first().parallax, QStringLiteral("parallax defaults off")))
        return 1;
    // A copy is changed, so the listing keeps its default. On is the telling value here: a lost
    // key would come back as off.
    ProjectPhoto parallax = listing.photos.first();
    parallax.parallax = true;
    const auto parallaxBack = reloaded(parallax);
    if (!check(parallaxBack && parallaxBack->parallax, QStringLiteral("parallax round-trips through Codable")))
        return 1;
    const auto legacy = storedPhoto(legacyPhotoJson(QStringLiteral("/x/p.jpg"), QString()));
    if (!check(legacy && !legacy->parallax, QStringLiteral("legacy photo JSON (no parallax key) decodes to off")))
        return 1;

    const QString chef = QStringLiteral("Chef's Kitchen");
    // The old form has one caption and one subtitle. Both cuts must receive "Chef's Kitchen"; the
    // subtitle is compared on the vertical cut.
    auto captioned = storedPhoto(legacyPhotoJson(
        QStringLiteral("/x/c.jpg"), QStringLiteral(R"(,"overlayText":"Chef's Kitchen","overlaySubtitle":"Quartz island")")));
    if (!check(captioned && captioned->horizontalOverlayText == chef && captioned->verticalOverlayText == chef &&
                   captioned->verticalOverlaySubtitle == QStringLiteral("Quartz island"),
               QStringLiteral("legacy shared caption seeds both cuts")))
        return 1;
    // Only the vertical caption changes. If a single shared caption were written, both cuts would
    // come back alike and one of the two comparisons would fail.
    captioned->verticalOverlayText = QStringLiteral("Gourmet Kitchen");
    const auto diverged = reloaded(*captioned);
    if (!check(diverged && diverged->horizontalOverlayText == chef &&
                   diverged->verticalOverlayText == QStringLiteral("Gourmet Kitchen"),
               QStringLiteral("diverged per-format captions round-trip independently")))
        return 1;
    print(QStringLiteral("Shot plan self-test passed."));
    return 0;
}

int checkPromptEditor()
{
    // There is no custom text, so the clause can only come from the automatic style and the file
    // name.
    const QString automatic = MotionPromptBuilder::cameraClause(MotionStyle::auto_, std::nullopt, QStringLiteral("kitchen.jpg"));
    // The last argument is the same empty value in the fullPrompt() calls below. The exact
    // comparison relies on both sides being given the same one.
    const QString safeBase = MotionPromptBuilder::safeBase({});
    if (!check(!automatic.isEmpty(), QStringLiteral("auto parts: a camera clause is produced from filename")))
        return 1;
    if (!check(safeBase.contains(QStringLiteral("CAMERA ONLY")), QStringLiteral("safe base carries the anti-hallucination lock")))
        return 1;
    const QString automaticFull =
        MotionPromptBuilder::fullPrompt(MotionStyle::auto_, std::nullopt, QStringLiteral("kitchen.jpg"), {});
    // Exact equality fixes the order, the single space between the parts and that nothing else is
    // added.
    if (!check(automaticFull == automatic + u' ' + safeBase, QStringLiteral("full = camera + safe base")))
        return 1;

    const QString crane = QStringLiteral("slow crane up over the roofline");
    const QString custom = MotionPromptBuilder::cameraClause(MotionStyle::custom, crane, QStringLiteral("x.jpg"));
    // The user's words must come through unchanged, with nothing added from the style or the file
    // name.
    if (!check(custom == crane, QStringLiteral("custom text flows into the camera clause")))
        return 1;
    const QString customFull = MotionPromptBuilder::fullPrompt(MotionStyle::custom, crane, QStringLiteral("x.jpg"), {});
    // The space in the expected start matters: a prompt made of the custom text alone would fail.
    if (!check(customFull.startsWith(crane + u' '), QStringLiteral("full leads with the user's camera text")))
        return 1;
    if (!check(customFull.contains(QStringLiteral("Do NOT add")),
               QStringLiteral("locked anti-hallucination text is still appended to custom prompts")))
        return 1;
    print(QStringLiteral("Motion prompt editor self-test passed."));
    return 0;
}

}  // namespace

int runShotPlan()
{
    // Zero counts as false and lets the second group run; any other status is returned as it is.
    if (const int status = checkShotPlan())
        return status;
    return checkPromptEditor();
}

}  // namespace SelfTest
