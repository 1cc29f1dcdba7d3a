/*
 * Measures card entrances by counting lit pixels in preview frames: while an entrance runs, a
 * frame must show fewer than the same card at rest. cardChoreography goes from the pairings and
 * their fonts through a JSON round trip to the drawn intro and outro, then to slides built from a
 * job and the entrance clock, and returns 1 at the first failure. The intro and outro specs are
 * altered in place on the way, so an entrance set in one step holds until the next one sets it.
 * Proof images come last, after every check has passed.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Branding/CardTypography.h"
#include "Models/Presets/FormatStyle.h"
#include "Platform/Fonts.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardSpecs.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace SelfTest::Promote {

namespace {

// Pixels whose red value is above 100 in the frame at `time`; -1 when no frame is drawn.
int inkCount(const BrandedCards::Spec& spec, double time)
{
    // One fixed size for all calls, since counts taken at different sizes could not be compared.
    const QImage frame = BrandedCards::previewFrame(spec, time, QSizeF(480, 270));
    if (frame.isNull())
        return -1;
    const QImage pixels = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return -1;
    int lit = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        // The limit splits text from ground: the theme's primary #101114 has red 16 and stays
        // unlit, its accent #C9A227 has red 201 and counts. Accent blended at 40% over primary
        // gives about 90 and is not counted yet, so a layer still fading in lowers the total.
        for (int x = 0; x < pixels.width(); ++x)
            lit += row[x * 4] > 100 ? 1 : 0;
    }
    return lit;
}

BrandedCards::Spec signatureIntro()
{
    BrandedCards::Spec intro = BrandedCards::introSpec(
        QStringLiteral("JUST LISTED"), QStringLiteral("1847 Lakeshore Drive"), QStringLiteral("Modern Lakefront Retreat"),
        QStringLiteral("4 BD · 3 BA · 2,480 SF"), QStringLiteral("$1,250,000"), QImage(), neutralCardTheme(),
        CardStyle::elegant);
    // Set afterwards because this introSpec call passes no pairing, whereas the outro below gets
    // its pairing as an argument.
    intro.typography = CardTypography::resolve(QStringLiteral("signature"));
    return intro;
}

BrandedCards::Spec signatureOutro()
{
    BrandedCards::AgentBlock agent;
    agent.name = QStringLiteral("Amelia Hartwell");
    agent.title = QStringLiteral("Realtor®");
    agent.brokerage = QStringLiteral("Pin Realty");
    agent.contactItems = {CardContact{ContactKind::phone, QStringLiteral("(210) 555-0101")}};
    return BrandedCards::outroSpec({agent}, QImage(), neutralCardTheme(), CardStyle::elegant,
                                   QStringLiteral("Brokered by Pin Realty"), QString(), QImage(),
                                   CardTypography::resolve(QStringLiteral("signature")), CardEntrance::cascade);
}

// Sets a full look so the JSON carries more than card fields; the round trip then compares just
// the pairing id and the entrance.
FormatStyle signatureLook()
{
    FormatStyle look;
    look.clipDuration = 4.5;
    look.pairSeconds = 10.0;
    look.transitionStyle = TransitionStyle::crossfade;
    look.transitionDuration = 0.6;
    look.cutOnBeats = true;
    look.motionEnergy = MotionEnergy::calm;
    look.cardStyle = CardStyle::elegant;
    look.cardDuration = 3.5;
    look.captionStyle = CaptionStyle::lowerThird;
    look.pacingRecipe = PacingRecipe::standard;
    look.cardTypographyID = QStringLiteral("signature");
    look.cardEntrance = CardEntrance::writeOn;
    look.introAfterShot = 0;
    look.introPresentation = IntroPresentation::card;
    look.introBackdrop = IntroBackdrop::scrim;
    return look;
}

bool pairingFacesLoad()
{
    // Each pairing names four faces, so the thirteen pairings make 52 lookups. The first face that
    // does not load ends the run and is named in the message.
    for (const CardTypography& pairing : CardTypography::all())
        for (const QString& face : {pairing.eyebrowFont, pairing.displayFont, pairing.supportingFont, pairing.priceFont})
            if (!check(Fonts::named(face, 24).has_value(),
                       QStringLiteral("pairing '%1' face loads: %2").arg(pairing.id, face)))
                return false;
    return true;
}

// Expects a job already set to the "gallery" pairing and the track-in entrance, since both are
// compared as literals; the hold is compared with the job's own card duration.
bool jobCardsCarryLook(const RenderJob& job)
{
    for (const bool portrait : {false, true}) {
        const QList<BrandedCards::Spec> slides = CardSpecs::outroSpecs(job, portrait);
        // all_of is true for an empty list, so without the isEmpty test a job that gave no slides
        // would pass.
        const bool carried = !slides.isEmpty() && std::ranges::all_of(slides, [&job](const BrandedCards::Spec& slide) {
            return slide.typography && slide.typography->id == QStringLiteral("gallery") &&
                   slide.entrance == CardEntrance::trackIn && slide.hold == job.cardDuration;
        });
        if (!check(carried, QStringLiteral("outroSpecs carries pairing + entrance + hold onto every slide (portrait: %1)")
                                .arg(portrait ? QStringLiteral("true") : QStringLiteral("false"))))
            return false;
    }
    return check(CardSpecs::introSpec(job).hold == job.cardDuration, QStringLiteral("introSpec carries the card hold"));
}

// Proofs of every pairing and of the signature outro, for a designer's eye; never a check.
void dumpCardProofs(const QString& folder, const BrandedCards::Spec& intro, const BrandedCards::Spec& outro)
{
    QDir().mkpath(folder);
    // Takes the spec by value: forcing the fade here leaves the caller's card alone. The outro
    // arrives set to write-on, yet its proof is drawn with the fade like the others.
    const auto proof = [&folder](BrandedCards::Spec spec, const QString& name) {
        spec.entrance = CardEntrance::fade;
        writeProofAtomically(BrandedCards::previewFrame(spec, 3.0, QSizeF(1920, 1080)), QDir(folder).filePath(name));
    };
    for (const CardTypography& pairing : CardTypography::all()) {
        BrandedCards::Spec card = intro;
        card.typography = pairing;
        proof(card, QStringLiteral("card-%1.png").arg(pairing.id));
    }
    proof(outro, QStringLiteral("card-outro-signature.png"));
}

}  // namespace

int cardChoreography()
{
    // Pins the exact number, so adding or removing a pairing means changing this check as well.
    if (!check(CardTypography::all().size() == 13,
               QStringLiteral("thirteen curated type pairings ship (the 09-13 full-sheet expansion)")))
        return 1;
    if (!pairingFacesLoad())
        return 1;
    const QJsonDocument coded = QJsonDocument::fromJson(QJsonDocument(toJson(signatureLook())).toJson());
    const auto look = FormatStyle::fromJson(coded.object());
    if (!check(look && look->cardTypographyID == QStringLiteral("signature") && look->cardEntrance == CardEntrance::writeOn,
               QStringLiteral("signature-look fields round-trip through FormatStyle")))
        return 1;

    BrandedCards::Spec intro = signatureIntro();
    intro.entrance = CardEntrance::cascade;
    const int early = inkCount(intro, 0.15);
    const int resting = inkCount(intro, 3.0);
    // The test against 0 matters: a frame that was not drawn counts as -1, which would otherwise
    // pass as less than the resting count.
    if (!check(early >= 0 && early < resting,
               QStringLiteral("cascade entrance reveals over time (early %1 < resting %2 lit px)").arg(early).arg(resting)))
        return 1;
    intro.entrance = CardEntrance::writeOn;
    const int writing = inkCount(intro, 0.45);
    if (!check(writing >= 0 && writing < inkCount(intro, 3.0),
               QStringLiteral("write-on reveals the script address left to right")))
        return 1;

    BrandedCards::Spec outro = signatureOutro();
    if (!check(outro.typography && outro.typography->id == QStringLiteral("signature") &&
                   outro.entrance == CardEntrance::cascade,
               QStringLiteral("outroSpec carries the pairing + entrance")))
        return 1;
    const int first = inkCount(outro, 0.02);
    const int rest = inkCount(outro, 3.0);
    // Stricter than the intro's test: at 0.02 seconds something must already be lit, so a count of
    // 0 fails too.
    if (!check(first > 0 && first < rest,
               QStringLiteral("outro cascade: chrome on from frame one, identity reveals over time (%1 → %2 lit px)")
                   .arg(first)
                   .arg(rest)))
        return 1;
    outro.entrance = CardEntrance::writeOn;
    const int sweeping = inkCount(outro, 0.4);
    if (!check(sweeping >= 0 && sweeping < inkCount(outro, 3.0),
               QStringLiteral("outro write-on sweeps the name layer left to right")))
        return 1;

    RenderJob job = pinCardJob();
    job.cardTypographyID = QStringLiteral("gallery");
    job.cardEntrance = CardEntrance::trackIn;
    if (!jobCardsCarryLook(job))
        return 1;

    // The entrance needs 1.2 seconds and 90% of the 3-second hold is 2.7, so there is room and the
    // time must come back unchanged, hence the exact comparison.
    if (!check(BrandedCards::entranceClock(0.7, 1.2, 3.0) == 0.7,
               QStringLiteral("entranceClock is identity when the hold has room")))
        return 1;
    // Here 90% of the hold is 0.9 seconds, less than the 1.2 needed, so time has to run faster by
    // 1.2 / 0.9, about 1.33, and 0.9 maps to 1.2. Rounding calls for the fuzzy comparison.
    if (!check(qFuzzyCompare(BrandedCards::entranceClock(0.9 * 1.0, 1.2, 1.0), 1.2),
               QStringLiteral("entranceClock compresses a short hold: the clock reaches rest at 90% of the hold")))
        return 1;
    BrandedCards::Spec guard = intro;
    guard.entrance = CardEntrance::cascade;
    guard.hold = 1.5;
    // The counts below must be equal, not just ordered, and a drifting gradient could change them
    // between two frames; black takes the background out of the measurement.
    guard.theme.backgroundMode = CardBackgroundMode::black;
    // 1.35 is 90% of the 1.5-second hold, the moment by which the compressed entrance must be at
    // rest.
    const int settled = inkCount(guard, 1.35);
    if (!check(settled > 0 && settled == inkCount(guard, 3.0),
               QStringLiteral("choreography guard: a 1.5s cascade card fully rests by 90% of its hold (%1 px)").arg(settled)))
        return 1;

    const QString proofs = qEnvironmentVariable("QN_DUMP_CARDS");
    if (!proofs.isEmpty())
        dumpCardProofs(proofs, intro, outro);
    return 0;
}

}  // namespace SelfTest::Promote
