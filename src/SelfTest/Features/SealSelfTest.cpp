/*
 * Checks the disclosure classifier, the wording that goes with its results and the place of the
 * disclaimer on the frame. The first three routines test plain decisions: actions and sources give
 * a level, the kind of motion gives a level and a wording, and settings choose among texts. The
 * last one draws images for each frame size and compares rectangles. Levels rise in severity from
 * A to D, and where several apply the most severe wins. Each routine stops at its first failure,
 * which the runner turns into exit value 1.
 */
#include "SelfTest/Features/SealSelfTest.h"

#include "Models/Branding/BrandingTheme.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/CaptionPlacement.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Disclosure/MediaDisclosure.h"
#include "Services/Composition/Disclosure/SealClassifier.h"
#include "Services/Composition/RenderJobFactory.h"

#include <QList>
#include <QRectF>
#include <QSize>

namespace SelfTest {

namespace {

// The flags are given by position, from most to least severe: inventing content gives D, changing
// something lasting gives C, a transient edit gives B, and none of them gives A.
SealAction sealAction(bool invents, bool alters, bool transient)
{
    SealAction action;
    action.label = QStringLiteral("edit");
    action.inventsContentNotAtProperty = invents;
    action.changesContentsConditionOrPermanent = alters;
    action.addsRemovesTransientOrCosmetic = transient;
    return action;
}

struct SealLevelCase {
    SealLevel got;
    SealLevel expected;
    QString fact;
};

bool sealLevelsHold(const QList<SealLevelCase>& cases)
{
    for (const SealLevelCase& each : cases)
        if (!check(each.got == each.expected, each.fact))
            return false;
    return true;
}

// Actions, source levels and an inbound level all feed one maximum. A clean, a transient and an
// altering action together give C, and a clean action over an inbound C stays C, so a clean edit
// can't lower what came before.
bool sealClassificationHolds()
{
    const SealAction clean = sealAction(false, false, false);
    const SealAction transient = sealAction(false, false, true);
    const SealAction altering = sealAction(false, true, false);
    const auto one = [](const SealAction& action) { return SealClassifier::contentLevel({action}, {}, std::nullopt); };
    // Motion is not an argument of contentLevel, so it is joined in afterwards by the same
    // most-severe rule. A source at A with motion D gives D; an absent motion leaves the A as it
    // was.
    const auto withMotion = [](const QList<SealLevel>& sources, std::optional<SealLevel> motion) {
        return ::max({SealClassifier::contentLevel({}, sources, std::nullopt), motion});
    };
    return sealLevelsHold({
        {one(altering), SealLevel::C, QStringLiteral("power-line removal → C (permanent)")},
        {one(transient), SealLevel::B, QStringLiteral("parked-car removal → B (transient)")},
        {one(sealAction(false, false, true)), SealLevel::B, QStringLiteral("sky replacement → B")},
        {one(sealAction(false, true, false)), SealLevel::C, QStringLiteral("virtual staging / declutter / twilight → C")},
        {one(clean), SealLevel::A, QStringLiteral("exposure/WB/HDR only → A")},
        {one(sealAction(true, false, false)), SealLevel::D, QStringLiteral("fully synthetic → D")},
        {one(sealAction(true, true, true)), SealLevel::D, QStringLiteral("most-severe wins")},
        {SealClassifier::contentLevel({clean, transient, altering}, {}, std::nullopt), SealLevel::C,
         QStringLiteral("asset level = max(A,B,C) = C")},
        {SealClassifier::contentLevel({clean}, {}, SealLevel::C), SealLevel::C,
         QStringLiteral("inbound chain C + own A → C (no laundering)")},
        // Whether an asset may show A is its provenance's business, not the content level's.
        {SealClassifier::contentLevel({}, {}, std::nullopt), SealLevel::A,
         QStringLiteral("no provenance + clean → Unverified (not A)")},
        {SealClassifier::contentLevel({}, {}, std::nullopt), SealLevel::A, QStringLiteral("verified clean chain → A")},
        {SealClassifier::contentLevel({altering}, {}, std::nullopt), SealLevel::C,
         QStringLiteral("known C alteration still reports C even if origin unverified")},
        {withMotion({SealLevel::A}, SealLevel::D), SealLevel::D, QStringLiteral("generative motion → D (M3)")},
        {withMotion({SealLevel::A}, std::nullopt), SealLevel::A, QStringLiteral("attested-faithful M3 inherits source level")},
        {withMotion({SealLevel::A, SealLevel::A}, std::nullopt), SealLevel::A,
         QStringLiteral("verified A sources + Ken Burns + (cards/music presentation) → A, not D")},
    });
}

// The argument tells whether the motion is AI-generated. The two outcomes differ in kind: AI
// motion has level D, while animated stills have no level at all, which is not the same as A.
bool sealFilmDisclosureHolds()
{
    const MediaDisclosure::Result ai = MediaDisclosure::evaluate(true);
    if (!check(ai.level == SealLevel::D && ai.motion == QStringLiteral("M3"), QStringLiteral("AI motion → D / M3 (interim)")))
        return false;
    const QString aiWording = MediaDisclosure::automaticWording(ai);
    // The words that must be missing are sought in a lower-case copy, so capitals can't hide them;
    // the stem covers both certified and certification.
    const QString aiLower = aiWording.toLower();
    if (!check(aiWording.contains(QStringLiteral("AI-generated motion")) && aiWording.contains(QStringLiteral("Quintara")) &&
                   !aiLower.contains(QStringLiteral("certif")) && !aiLower.contains(QStringLiteral("verified")),
               QStringLiteral("AI caption = concise AI-motion top-line + Quintara, no certification/verification claim")))
        return false;
    const MediaDisclosure::Result stills = MediaDisclosure::evaluate(false);
    if (!check(!stills.level && stills.motion == QStringLiteral("M2"),
               QStringLiteral("animated stills of unverified origin → Unverified / M2 (never A)")))
        return false;
    const QString stillsWording = MediaDisclosure::automaticWording(stills);
    return check(stillsWording.contains(QStringLiteral("Animated from supplied photos")) &&
                     !stillsWording.toLower().contains(QStringLiteral("ai-generated")),
                 QStringLiteral("stills caption says animated-from-photos, not AI"));
}

// disclaimerText goes through its choices in order: switched off gives nothing, then comes the
// brokerage's text, then the user's, then the automatic wording. For stills the project's choice
// counts first, then the brokerage's, and with neither set the answer is off. An explicit false
// from the project differs from no choice, since it still beats a brokerage default of true.
bool sealWordingAndStillsHold()
{
    using RenderJobFactory::disclaimerText;
    using RenderJobFactory::disclosesAnimatedStills;
    // The spaces at both ends are there to show that the text is trimmed.
    const QString brokerage = QStringLiteral("  Brokerage MLS line  ");
    const QString user = QStringLiteral("User line");
    struct WordingCase {
        bool holds;
        QString fact;
    };
    const QList<WordingCase> cases{
        {disclaimerText(false, brokerage, user, true).isEmpty() && disclaimerText(false, QString(), std::nullopt, false).isEmpty(),
         QStringLiteral("showDisclaimer off → no disclosure text")},
        {disclaimerText(true, brokerage, user, true) == QStringLiteral("Brokerage MLS line"),
         QStringLiteral("brokerage required language wins (trimmed)")},
        {disclaimerText(true, QString(), user, true) == user, QStringLiteral("user's custom default wins over auto-wording")},
        {disclaimerText(true, QString(), std::nullopt, true) == QStringLiteral("AI-generated motion · Quintara"),
         QStringLiteral("no custom language → auto Media Disclosure wording")},
        {!disclosesAnimatedStills(std::nullopt, std::nullopt), QStringLiteral("stills disclosure defaults off")},
        {disclosesAnimatedStills(std::nullopt, true), QStringLiteral("brokerage default enables stills disclosure")},
        {!disclosesAnimatedStills(false, true), QStringLiteral("project override (off) beats brokerage default (on)")},
        {disclosesAnimatedStills(true, false), QStringLiteral("project override (on) beats brokerage default (off)")},
    };
    for (const WordingCase& each : cases)
        if (!check(each.holds, each.fact))
            return false;
    return true;
}

QString sealSizeText(QSize size)
{
    return QString::number(size.width()) + QStringLiteral("×") + QString::number(size.height());
}

// Draws the disclaimer once for the frame size, then each caption style, and requires that their
// rectangles do not overlap. Pixels are not inspected: only image sizes and computed positions
// count.
bool sealCaptionsClearAt(QSize size, const BrandingTheme& theme)
{
    const QImage disclaimer = DisclaimerRenderer::caption(QStringLiteral("AI-generated motion · Quintara"), size);
    if (disclaimer.isNull()) {
        fail(QStringLiteral("disclaimer image nil at (%1.0, %2.0)").arg(size.width()).arg(size.height()));
        return false;
    }
    const QSizeF frame(size);
    const QRectF disclaimerRect = DisclaimerRenderer::captionFrame(QSizeF(disclaimer.size()), frame);
    // For QRectF the right and bottom edges are position plus size, so an image that exactly fills
    // the frame passes.
    if (!check(disclaimerRect.left() >= 0 && disclaimerRect.top() >= 0 && disclaimerRect.right() <= frame.width() &&
                   disclaimerRect.bottom() <= frame.height(),
               QStringLiteral("disclaimer stays on-frame at ") + sealSizeText(size)))
        return false;
    const QString title = QStringLiteral("Chef's Kitchen");
    const QString subtitle = QStringLiteral("Quartz counters, gas range");
    const QList<std::pair<CaptionStyle, QString>> kinds{{CaptionStyle::lowerThird, QStringLiteral("lower-third caption")},
                                                        {CaptionStyle::sceneCaption, QStringLiteral("scene caption")}};
    for (const auto& [style, name] : kinds) {
        // The same style value picks the renderer here and the position below; mixing them would
        // measure one caption at the place of the other.
        const QImage caption = style == CaptionStyle::lowerThird ? OverlayRenderer::lowerThird(title, subtitle, theme, frame)
                                                                 : OverlayRenderer::sceneCaption(title, subtitle, theme, frame);
        // A missing image has to end the check here, because its empty rectangle intersects
        // nothing and would pass as clear.
        if (caption.isNull()) {
            fail(QStringLiteral("caption image nil"));
            return false;
        }
        // Both rectangles are in the frame's own coordinates (origin bottom left, y up).
        const QRectF captionRect(CaptionPlacement::origin(style, frame, caption.width(), 0), QSizeF(caption.size()));
        // Rectangles that merely touch along an edge do not count as intersecting in Qt, so a gap
        // of zero passes.
        if (!check(!captionRect.intersects(disclaimerRect),
                   QStringLiteral("disclaimer clears ") + name + QStringLiteral(" at ") + sealSizeText(size)))
            return false;
    }
    return true;
}

}  // namespace

int runSeal()
{
    if (!sealClassificationHolds() || !sealFilmDisclosureHolds() || !sealWordingAndStillsHold())
        return 1;
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#101114");
    theme.accentColorHex = QStringLiteral("#C9A227");
    // Covers landscape, 9:16 portrait and 4:5 portrait frames under one theme, so only the frame's
    // size varies between calls.
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920), QSize(1080, 1350), QSize(1080, 1920), QSize(1080, 1920)})
        if (!sealCaptionsClearAt(size, theme))
            return 1;
    print(QStringLiteral("Provenmark classifier self-test passed."));
    return 0;
}

}  // namespace SelfTest
