/*
 * Prints the job and intro card specification of a listing's branded 16:9 film, writes the card as
 * a still and a clip, and then takes one of three ways: splices, an early stop or the full render.
 * The same choices build the printed job and launch the film, so the printout describes what the
 * render is asked for. The card clip must be written before the splices, which read it back from
 * disk. Proof and splice failures are only printed, while a failed render decides the exit code.
 */
#include "SelfTest/DiagRender.h"

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "SelfTest/KeylessStandIn.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/RenderChoices.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Composition/RenderLaunch.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/RunningInstance.h"
#include "Support/SpendLedger.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <expected>

namespace SelfTest {

namespace {

const QString kAIMedia = QStringLiteral("AI-enhanced media");

// Proofs go where no other account can plant a link for them to be written through.
QString proofFile(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The first match in list order wins. The answer points into the list passed in, so it is usable
// only while that list lives unchanged.
const Project* matchingListing(const QList<Project>& listings, const QString& text)
{
    for (const Project& listing : listings) {
        if (listing.id.toString(QUuid::WithoutBraces).toUpper() == text
            || listing.name.contains(text, Qt::CaseInsensitive))
            return &listing;
    }
    return nullptr;
}

QString roleName(BrandedCards::TypeRole role)
{
    // Roles other than the three named print as "supporting", so a role added later would too
    // until it gets its own case.
    switch (role) {
    case BrandedCards::TypeRole::eyebrow:
        return QStringLiteral("eyebrow");
    case BrandedCards::TypeRole::display:
        return QStringLiteral("display");
    case BrandedCards::TypeRole::price:
        return QStringLiteral("price");
    default:
        return QStringLiteral("supporting");
    }
}

QString linesText(const QList<BrandedCards::TextLine>& lines)
{
    QStringList parts;
    for (const BrandedCards::TextLine& line : lines) {
        parts.append(QStringLiteral("{text: \"%1\", scale: %2, headline: %3, role: %4}")
                         .arg(line.text, QString::number(line.scale), line.isHeadline ? "true" : "false",
                              roleName(line.role)));
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

void printJob(const RenderJob& job, const BrandedCards::Spec& spec)
{
    print(QStringLiteral("job: address=\"%1\" eyebrow=\"%2\" stats=\"%3\" price=\"%4\"")
              .arg(job.address, job.eyebrow, job.statsLine, job.price));
    print(QStringLiteral("     theme primary=%1 mode=%2 bg=%3 agents=%4")
              .arg(job.theme.primaryColorHex, enumStored(job.theme.backgroundMode), enumStored(job.theme.background))
              .arg(job.agents.size()));
    // The hold is printed as fixed text, not read from the specification. It has to be changed
    // together with the 3.5 that runDiagRender sets and the segment length in writeCardProofs.
    print(QStringLiteral("spec: lines=%1 entrance=%2 hold=3.5 style=%3 typography=%4 agents=%5")
              .arg(linesText(spec.lines), enumStored(spec.entrance), enumStored(spec.cardStyle),
                   spec.typography ? spec.typography->id : QStringLiteral("nil"))
              .arg(spec.agents.size()));
}

// The intro card at 1.6 s as a still, and as a clip of its whole hold.
QString writeCardProofs(const BrandedCards::Spec& spec, QSize size, const QString& folder)
{
    // 1.6 s lies inside the 3.5 s hold. A null picture is reported and the clip is still
    // attempted, so one run shows whether both ways of drawing the card fail or only one.
    const QImage frame = BrandedCards::FrameSource(spec, QSizeF(size)).frame(1.6);
    if (frame.isNull()) {
        print(QStringLiteral("frame: frameSource returned NIL"));
    } else {
        const QString png = proofFile(folder, QStringLiteral("diag-intro-direct.png"));
        if (frame.save(png, "PNG"))
            print(QStringLiteral("frame: ") + png);
    }

    const QString clip = proofFile(folder, QStringLiteral("diag-intro-card.mp4"));
    // The segment's callback holds a share of this source, so the source lives as long as any copy
    // of the callback, including those the timeline takes.
    const auto source = std::make_shared<const BrandedCards::FrameSource>(spec, QSizeF(size));
    RenderSegment segment;
    segment.duration = 3.5;
    segment.frameSource = [source](double time) { return source->frame(time); };
    // A single segment has no neighbour to blend with, so the transition length is 0 and the clip
    // lasts the segment's 3.5 s.
    const RenderTimeline timeline({segment}, 0, TransitionStyle::crossfade);
    KenBurnsVideoWriter writer;
    writer.renderSize = size;
    writer.fps = 30;
    writer.captionStyle = CaptionStyle::lowerThird;
    const auto written = awaitValue([&] { return writer.write(timeline, clip); });
    if (!written)
        print(QStringLiteral("cardclip FAILED: ") + written.error().description());
    else
        print(QStringLiteral("cardclip: ") + clip);
    // The path is answered whether or not the write succeeded; the splices take it as it is.
    return clip;
}

ClipSource spliceSource(const QString& path, double maxDuration, double zoom)
{
    ClipSource source;
    source.path = path;
    source.maxDuration = maxDuration;
    source.zoom = zoom;
    return source;
}

// Joins the card to a film clip once per variant, switching transition, disclaimer, caption, card
// file and zoom separately or together. Comparing the outputs then shows which ingredient changes
// the picture.
void runSplices(const Project& listing, const RenderJob& job, const QString& cardClip, QSize size,
                const QString& folder)
{
    QString film;
    // Takes the first video of the horizontal media whose file is still on disk; stills and
    // missing files are passed over.
    for (const ProjectPhoto& item : listing.media(RenderFormat::horizontal16x9)) {
        if (item.kind == MediaKind::video && QFileInfo::exists(item.path)) {
            film = item.path;
            break;
        }
    }
    // Without a film clip the whole matrix is skipped, even the "solo" variant that would not use
    // it.
    if (film.isEmpty()) {
        print(QStringLiteral("splice: no film clip found"));
        return;
    }
    // The caption's times, 4.0 and 5.5, fall after the 3.5 s card. With a hard cut and 3.0 s of
    // film the result runs to 6.5 s, so they lie over the film and not the card.
    QList<RenderedTextSpan> spans;
    const QImage caption = RirivHitText::editorial(QStringLiteral("A caption span").trimmed().toUpper(), std::nullopt,
                                                   job.theme, QSizeF(size), false);
    // If the caption cannot be drawn the list stays empty, and the "span" and "full" variants run
    // without it.
    if (!caption.isNull())
        spans.append(RenderedTextSpan{caption, 4.0, 5.5});

    // The name ends up in the output file's name. The three switches choose the job's own
    // transition over a hard cut, the disclaimer overlay and the caption; the zoom applies to the
    // card alone, as the film is always added at 1.
    struct Variant {
        const char* name;
        bool jobTransition;
        bool disclaimer;
        bool spans;
        QString card;
        double zoom;
        bool withFilm;
    };
    // This run writes no file of this name, so the "ffre" variant has only what is already in the
    // folder to read.
    const QString ffCard = proofFile(folder, QStringLiteral("diag-intro-card-ff.mp4"));
    const Variant variants[] = {
        {"fade", true, false, false, cardClip, 1, true}, {"disc", false, true, false, cardClip, 1, true},
        {"span", false, false, true, cardClip, 1, true}, {"full", true, true, true, cardClip, 1, true},
        {"ffre", false, true, false, ffCard, 1, true},   {"zoom", false, true, false, cardClip, 1.01, true},
        {"solo", false, true, false, cardClip, 1, false},
    };
    for (const Variant& variant : variants) {
        const QString output = proofFile(folder, QStringLiteral("diag-mx-%1.mp4").arg(QString::fromLatin1(variant.name)));
        ClipCompositor::Request request;
        request.clips = {spliceSource(variant.card, 3.5, variant.zoom)};
        if (variant.withFilm)
            request.clips.append(spliceSource(film, 3.0, 1));
        // Length and style are switched together: a variant without the job's transition gets a
        // length of 0 and a cut, so neither setting contradicts the other.
        request.crossfade = variant.jobTransition ? job.transitionDuration : 0;
        request.transitionStyle = variant.jobTransition ? job.transitionStyle : TransitionStyle::cut;
        request.renderSize = size;
        if (variant.disclaimer)
            request.overlays.disclaimerText = kAIMedia;
        if (variant.spans)
            request.overlays.spokenSpans = spans;
        // A failed splice is printed and the loop goes on, so one bad combination does not hide
        // the results of the rest.
        const auto composed = awaitValue([&] { return ClipCompositor::compose(request, output); });
        if (!composed)
            print(QStringLiteral("splice %1 FAILED: %2").arg(QString::fromLatin1(variant.name), composed.error().description()));
        else
            print(QStringLiteral("splice %1: %2").arg(QString::fromLatin1(variant.name), output));
    }
}

// The 16:9 branded preset: the film the diagnostic looks into.
SharePreset brandedWide()
{
    // Falls back to the first preset when none matches, which needs the catalogue to hold at least
    // one.
    for (const SharePreset& preset : SharePreset::all())
        if (preset.format == RenderFormat::horizontal16x9 && preset.variant == RenderVariant::branded)
            return preset;
    return SharePreset::all().first();
}

}  // namespace

// Exactly one preset is ticked. The callers rely on this: runDiagRender takes the first ticked
// preset for its job, and renderAsTheSheetDoes answers the first result as the film.
RenderChoices diagRenderChoices(std::optional<double> renderScale)
{
    RenderChoices choices;
    choices.lane = RenderFormatLane::horizontal;
    choices.ticked = {brandedWide()};
    choices.includeThumbnails = false;
    choices.quality = KlingQualities::current(Defaults::standard());
    choices.scaleOverride = renderScale;
    return choices;
}

std::expected<QString, QString> renderAsTheSheetDoes(const ProjectStore& store, RenderCoordinator& coordinator,
                                                     const QUuid& listingID, const RenderChoices& choices)
{
    Defaults& defaults = Defaults::standard();
    // Without a key the film takes the AI clips already made and none new: the listing's stills
    // are never sent to a provider without the user's key.
    const auto keyless = std::make_shared<const KeylessStandIn>(KlingVideoGenerator(
        QString(), choices.quality, QStringLiteral("kling"), KlingVideoGenerator::configuredHosts(defaults)));
    RenderLaunch launch(store, coordinator, {[keyless] { return keyless->clone(); }, AppPaths::renderCache()});

    QEventLoop loop;
    // Connected before the launch begins, so that changes reported from the start are heard. Only
    // the finished and failed states end the wait; other changes leave the loop running.
    QObject::connect(&coordinator, &RenderCoordinator::changed, &loop, [&coordinator, &loop] {
        if (coordinator.status().kind == RenderCoordinator::Status::Kind::finished
            || coordinator.status().kind == RenderCoordinator::Status::Kind::failed)
            loop.quit();
    });
    // A launch that did not begin must return here, since nothing would then bring the coordinator
    // to an end state and the loop below would keep waiting.
    if (!launch.begin(listingID, choices))
        return std::unexpected(QStringLiteral("nothing to render"));
    loop.exec();

    const RenderCoordinator::Status& status = coordinator.status();
    if (status.kind == RenderCoordinator::Status::Kind::failed)
        return std::unexpected(status.error);
    if (status.results.isEmpty())
        return std::unexpected(QStringLiteral("the render wrote no film"));
    return status.results.first();
}

int runDiagRender(const QString& listingText, const QStringList& arguments, const DiagRenderOptions& options)
{
    if (RunningInstance::heldElsewhere())
        return fail(QStringLiteral("quit Quintara first."));

    const ProjectStore store;
    const Project* listing = matchingListing(store.projects(), listingText);
    if (!listing)
        return fail(QStringLiteral("no listing matching \"%1\"").arg(listingText));

    // The optional scale reaches the film only; the card proofs and splices take their size from
    // the options' card size.
    const RenderChoices choices = diagRenderChoices(options.renderScale);
    const RenderJob job = choices.makeJob(*listing, store, choices.ticked.first());

    // The specification's own hold is replaced by 3.5 s so that the card, its proof clip and the
    // printed line agree.
    BrandedCards::Spec spec = CardSpecs::introSpec(job);
    spec.hold = 3.5;
    const QString folder = privateFolder(QStringLiteral("diag-render"));
    if (folder.isEmpty())
        return fail(QStringLiteral("the private temporary folder cannot be made"));
    printJob(job, spec);
    const QString cardClip = writeCardProofs(spec, options.cardSize, folder);

    // When both flags are given "--splice" wins, because it is tested first and returns. Either
    // way the proofs above have been written by then.
    if (arguments.contains(QStringLiteral("--splice"))) {
        runSplices(*listing, job, cardClip, options.cardSize, folder);
        return 0;
    }
    if (arguments.contains(QStringLiteral("--spec-only")))
        return 0;

    // The splice matrix and the proofs are findings (one splice fails by design); the film is
    // the one verdict, and a render that failed ends the process with 1, as it printed.
    SpendLedger ledger(Defaults::standard(), QString(), Clock::system());
    // The coordinator is handed the ledger, so the ledger is declared first and destroyed last.
    RenderCoordinator coordinator(ledger);
    const std::expected<QString, QString> film = renderAsTheSheetDoes(store, coordinator, listing->id, choices);
    if (!film)
        return fail(film.error());
    print(QStringLiteral("OK: ") + *film);
    return 0;
}

}  // namespace SelfTest
