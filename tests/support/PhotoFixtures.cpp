/*
 * Builds one fully populated ProjectPhoto and prints such items for failed assertions. The builder
 * fills a default item field by field from literals, with no input and no shared state. The
 * printer goes through toJson, the same conversion a serialization test would exercise, and then
 * adds the one flag that JSON leaves out.
 */
#include "support/PhotoFixtures.h"

namespace PhotoFixtures {

// Each value set here is a literal, ids included, so two calls agree on them. Nothing here notices
// a field that was left out: one added to ProjectPhoto has to be given a value by hand, or a test
// that relies on this item will not cover it.
ProjectPhoto everyFieldSet()
{
    ProjectPhoto p;
    p.id = QUuid(QStringLiteral("{6F1C2B7E-3D4A-4B5C-9E8F-0A1B2C3D4E5F}"));
    p.path = QStringLiteral("/listing/kitchen.mov");
    p.kind = MediaKind::video;
    p.clip.trimStart = 1.25;
    p.clip.trimLength = 3.5;
    p.horizontalOverlayText = QStringLiteral("Chef’s kitchen");
    p.horizontalOverlaySubtitle = QStringLiteral("Quartz · Gas range");
    p.verticalOverlayText = QStringLiteral("Kitchen");
    p.verticalOverlaySubtitle = QStringLiteral("Quartz");
    p.motionStyle = MotionStyle::custom;
    p.customMotionPrompt = QStringLiteral("Drift past the island");
    // This is 2^53 + 1; a trip through a double would bring back 9007199254740992, so a lossy
    // number path shows as a seed that is off by one.
    p.clip.seed = 9'007'199'254'740'993;  // beyond a double's exact integers
    p.clip.verticalCropCenterX = 0.3;
    p.clip.verticalCropEndX = 0.7;
    // The vertical move changes all three numbers between its ends and the horizontal one only the
    // last, so swapping the two moves, or the ends of either, gives a different item.
    p.verticalMove = CameraMove{{0.2, 0.4, 1.1}, {0.8, 0.6, 1.3}, MoveEasing::settle};
    p.horizontalMove = CameraMove{{0.5, 0.5, 1.0}, {0.5, 0.5, 1.2}, MoveEasing::linear};
    p.livingElements = {LivingElement::fireplace, LivingElement::water};
    p.engineOverride = AnimationEngine::kenBurns;
    p.parallax = true;
    p.pairedWithID = QUuid(QStringLiteral("{0D4E5F6A-7B8C-4D9E-8F0A-1B2C3D4E5F60}"));
    p.legacyPairWithNext = true;
    p.bRollMove = BRollMove::craneDown;
    p.clipSeconds = 7;
    p.reframeFromHorizontal = true;
    p.clip.speedRamp = SpeedRamp{2, 4, 2.5, 0.3};
    p.clip.reversed = true;
    p.clip.playbackSpeed = 1.5;
    p.clip.freezeSec = 0.75;
    p.clip.rotationQuarterTurns = 3;
    p.clip.mirrored = true;
    p.clip.extendMode = ClipExtendMode::pingPong;
    p.clip.punchScale = 1.4;
    p.clip.punchCenterX = 0.45;
    p.clip.punchCenterY = 0.55;
    // The five numbers within each of these three records are distinct, so two members exchanged
    // on the way out or in cannot go unnoticed.
    p.clip.whiteBalance = WhiteBalance{0.9, 1.0, 1.1, 5200, -3};
    p.clip.light = ClipLight{0.3, 0.2, 0.1, -0.15, 0.25};
    p.clip.lens = ClipLens{0.05, -0.04, 1.5, 0.02, 0.3};
    p.clipEngine = MotionEngine::aiCinematic;
    p.sourceStillIDs = QList<QUuid>{QUuid(QStringLiteral("{11111111-2222-4333-8444-555555555555}")),
                                    QUuid(QStringLiteral("{66666666-7777-4888-9999-AAAAAAAAAAAA}"))};
    p.isStudioProxy = true;
    p.colorLabel = ColorLabel::purple;
    p.clip.rampBlurAmount = 0.6;
    p.clip.speedSections = QList<SpeedSection>{{1.25, 1}, {2, 3}, {3.5, 0.5}};
    p.aiProvenance = QStringLiteral("kling");
    p.fabricationTier = QStringLiteral("4k");
    p.tag = MediaTag{QStringLiteral("K"), QStringLiteral("a"), 2, QStringLiteral("Kitchen"), QStringLiteral("Island"),
                     QStringLiteral("V"), MediaTag::Source::xmp, 0.8};
    // Both markers fall inside the trimmed stretch, which runs from 1.25 to 1.25 + 3.5 = 4.75.
    p.trimMarkers = QList<double>{1.5, 2.75};
    return p;
}

}  // namespace PhotoFixtures

// GoogleTest finds PrintTo by argument-dependent lookup, so this stands in the namespace of
// ProjectPhoto and not in PhotoFixtures.
void PrintTo(const ProjectPhoto& photo, std::ostream* os)
{
    *os << Json::serialize(toJson(photo), false).toStdString() << " legacyPairWithNext "
        << (photo.legacyPairWithNext ? "true" : "false");
}
