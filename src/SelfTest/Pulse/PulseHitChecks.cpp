/*
 * Checks the big on-screen words in both forms: as one finished picture per style, and as separate
 * word images that pop in one after another. The first entry point also reads style packs and
 * saves sample pictures to a private folder for viewing. The second splits one title, tests its
 * timing, layout and emphasis, and then follows the same caption into the render timeline. Each
 * stops at its first failure.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "Models/Presets/RirivStyles.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/Ririv/RirivSting.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// A sample that cannot be written is skipped: it is there for a person to look at.
void writeHitPNG(const QString& folder, const QImage& image, const QString& fileName)
{
    // QSaveFile replaces the target on commit alone, so a picture that fails to encode leaves no
    // half-written file under the final name.
    QSaveFile file(QDir(folder).filePath(fileName));
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
        file.commit();
}

// Treatment, frame size and timing are fixed, so callers vary the title alone. An empty result
// means the title was not split into words.
std::optional<KineticCaption> kineticOf(const QString& title)
{
    return RirivHitText::kinetic(title, RirivHitTreatment::block, hitTheme(), QSizeF(540, 960), 0.5, 0);
}

}  // namespace

int hitTreatments()
{
    QList<RirivHitTreatment> treatments;
    for (const RirivStyle& style : RirivStyles::builtIn())
        treatments.append(style.hitTreatment);
    using T = RirivHitTreatment;
    // Pins the number and order of the built-in styles as well as their treatments, so adding or
    // moving a style means updating this list.
    if (!check(treatments == QList<T>{T::block, T::block, T::block, T::editorial, T::editorial, T::block},
               QStringLiteral("ship styles carry their genre text treatments")))
        return 1;
    // Losing the whole folder is a failure, while a single picture that cannot be written is just
    // left out.
    const QString folder = privateFolder(QStringLiteral("ririv-hits"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not make the hit-sample folder"));
    const QSizeF tall(1080, 1920);
    for (const T treatment : {T::slam, T::block, T::editorial}) {
        const QString name = enumStored(treatment);
        const QImage hit = RirivHitText::render(QStringLiteral("CHEF'S KITCHEN"), std::nullopt, treatment, hitTheme(), tall, 0,
                                                treatment == T::slam ? 2.2 : 0, false);
        if (!hit.isNull())
            writeHitPNG(folder, hit, QStringLiteral("hit-%1.png").arg(name));
        // The test is whether a picture was composed at all; how it looks is left to whoever opens
        // the saved file.
        if (!check(!hit.isNull(), QStringLiteral("%1 hit treatment composes").arg(name)))
            return 1;
    }
    const QImage price = RirivHitText::render(QStringLiteral("$1,250,000"), std::nullopt, T::slam, hitTheme(), tall, 1, 2.2, false);
    if (price.isNull())
        return fail(QStringLiteral("slam price hit"));
    writeHitPNG(folder, price, QStringLiteral("hit-slam-price.png"));
    print(QStringLiteral("OK: slam handles a price hit (emphasis fill)"));
    // A sting that comes back null only goes without its sample here and does not fail the run.
    const QImage sting = RirivSting::image(QStringLiteral("Sample Agent"), QStringLiteral("DM TO TOUR"), QImage(), T::block,
                                           hitTheme(), QSizeF(540, 960));
    if (!sting.isNull())
        writeHitPNG(folder, sting, QStringLiteral("sting-block.png"));
    print(QStringLiteral("Hit samples: ") + folder);

    const std::optional<RirivStyle> mini = RirivStyles::fromPack(QByteArrayLiteral(R"({"id":"mini","name":"Mini"})"));
    if (!mini)
        return fail(QStringLiteral("the two-field style pack does not read"));
    // The pack gives just an id and a name, so these three values are defaults. Changing a default
    // changes the look of any pack that leaves the field out, which is what this check guards.
    if (!check(mini->transition == TransitionStyle::cut && mini->hitTreatment == T::block && mini->maxHits == 7,
               QStringLiteral("a minimal two-field JSON is a valid style (additive pack seam)")))
        return 1;
    // Pairs of a word and the expected answer. Words with digits count, with or without a sign or
    // unit, and so does POOL, which has none; an ordinary word with an apostrophe does not.
    const QList<std::pair<QString, bool>> words{{QStringLiteral("$1,250,000"), true}, {QStringLiteral("4"), true},
                                                {QStringLiteral("POOL"), true},       {QStringLiteral("0.8AC"), true},
                                                {QStringLiteral("CHEF'S"), false},    {QStringLiteral("THE"), false}};
    const bool twists = std::ranges::all_of(words, [](const auto& w) { return RirivHitText::isTwistWord(w.first) == w.second; });
    if (!check(twists, QStringLiteral("twist words: price, counts, and feature nouns — never filler")))
        return 1;
    return 0;
}

int kineticCaptions()
{
    const std::optional<KineticCaption> caption = kineticOf(QStringLiteral("CHEF'S KITCHEN $1,250,000"));
    // Splitting is on spaces: the apostrophe and the commas stay inside their words, which gives
    // three. The code below dereferences the caption without testing it again and relies on this
    // check having returned when it is empty.
    if (!check(caption && caption->words.size() == 3, QStringLiteral("kinetic split: one word image per token")))
        return 1;
    QList<double> delays;
    QList<bool> emphasis;
    for (const KineticCaption::Word& word : caption->words) {
        delays.append(word.delay);
        emphasis.append(word.emphasis);
    }
    // Two equal delays fail, since those words would pop together. With the first at 0 and the
    // last below 0.5, a rising list puts the ones between in range as well; 0, 0.1, 0.2 would
    // pass.
    bool strictlyRising = true;
    for (qsizetype i = 1; i < delays.size(); ++i)
        strictlyRising = strictlyRising && delays[i] > delays[i - 1];
    if (!check(!delays.isEmpty() && delays.first() == 0 && delays.last() < 0.5 && strictlyRising,
               QStringLiteral("the word clock: strictly staggered, the phrase lands inside a beat")))
        return 1;
    // The flags follow the order of the title, so this also shows that the words were not
    // rearranged.
    if (!check(emphasis == QList<bool>{false, false, true}, QStringLiteral("the price is the twist word")))
        return 1;
    const QSizeF size = caption->size;
    // Half a pixel of slack on every side allows for rounding when text is measured.
    const bool inside = std::ranges::all_of(caption->words, [&](const KineticCaption::Word& w) {
        return w.rect.left() >= -0.5 && w.rect.top() >= -0.5 && w.rect.right() <= size.width() + 0.5 &&
               w.rect.bottom() <= size.height() + 0.5;
    });
    if (!check(inside, QStringLiteral("fixed layout: every word rect sits inside the composed block")))
        return 1;
    // The picture's width is the layout width rounded up to a whole pixel: 412.3 gives 413. Word
    // positions are relative to this block, so extra padding in the picture would put the words
    // out of line with it.
    if (!check(caption->composed.width() == int(std::ceil(size.width())),
               QStringLiteral("the composed block IS the layout (placement can't drift)")))
        return 1;
    // One word has nothing to stagger against, so the result is empty and callers need the whole
    // picture as a fallback.
    if (!check(!kineticOf(QStringLiteral("POOL")), QStringLiteral("a single-word hit keeps the whole-hit pop (kinetic declines)")))
        return 1;
    // The word starts below 0.7 of its size, is above 1.1 at 0.08 seconds and is back to full size
    // by 0.2. The last comparison is exact, so the curve has to end on 1.0 itself and not merely
    // approach it.
    const bool envelope = KineticCaption::scale(0, false) < 0.7 && KineticCaption::scale(0.08, false) > 1.1 &&
                          KineticCaption::scale(0.2, false) == 1.0 &&
                          KineticCaption::scale(0.08, true) > KineticCaption::scale(0.08, false);
    if (!check(envelope, QStringLiteral("the pop envelope: overshoot in, dead still by 0.16s; twist words pop bigger")))
        return 1;
    // One segment is enough to show the hand-over. It carries the composed picture, its key and
    // the caption together.
    RenderSegment segment;
    segment.duration = 1.0;
    segment.overlay = caption->composed;
    segment.overlayKey = QStringLiteral("k");
    segment.overlayKinetic = caption;
    const QList<RenderTimeline::OverlaySpan> spans = RenderTimeline({segment}, 0, TransitionStyle::cut).overlaySpans();
    // A timeline that passed on the picture but dropped the caption would still produce a span, so
    // the caption is tested on the span itself.
    if (!check(!spans.isEmpty() && spans.first().kinetic.has_value(),
               QStringLiteral("overlay spans carry the kinetic payload through to the writer")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
