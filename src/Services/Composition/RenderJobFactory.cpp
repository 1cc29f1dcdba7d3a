/*
 * Builds a RenderJob by resolving a listing's style, media, brand, disclosure and sound for one
 * format and variant. Control runs through make(), whose steps feed each other: the media cut
 * decides the walkthrough and the disclaimer, the brand lookups feed the agent cards, and the
 * cards feed the teaser's closing line. The shots are appended in media order, so job.photos and
 * the media list match index by index until applyPackageKnobs, which runs last because it scales,
 * thins out or overrides what was set before it. The helpers keep no state between calls.
 * brandedJob is a shortcut that picks a deliverable and then calls make().
 */
#include "Services/Composition/RenderJobFactory.h"

#include "Models/Branding/LogoSet.h"
#include "Platform/Log.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Disclosure/MediaDisclosure.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"
#include "Support/RirivStylePacks.h"
#include "Support/SpokenCaptions.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Joins the parts of an agent's card title; the wider one below joins the affiliation line.
const QString kDot = QStringLiteral(" · ");
const QString kWideDot = QStringLiteral("  ·  ");

// These three formats may have an AI walkthrough, narration sections and an intro placed by the
// style. The teaser and Ririv formats are left out, so make() gives them fixed intro values
// instead.
bool isFilmFormat(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 || format == RenderFormat::vertical9x16
        || format == RenderFormat::portrait4x5;
}

// Every format but 16:9 reads the vertical configuration, 4:5 included. The result refers into the
// project, so it must not outlive it.
const VoiceoverConfig& voiceoverOf(const Project& project, RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

QList<ProjectPhoto> stillsOf(const QList<ProjectPhoto>& media)
{
    QList<ProjectPhoto> stills;
    std::ranges::copy_if(media, std::back_inserter(stills), [](const ProjectPhoto& p) { return p.kind == MediaKind::still; });
    return stills;
}

QList<RenderJob::Photo> stillShots(const QList<RenderJob::Photo>& shots)
{
    QList<RenderJob::Photo> stills;
    std::ranges::copy_if(shots, std::back_inserter(stills), [](const RenderJob::Photo& p) { return p.kind == MediaKind::still; });
    return stills;
}

// Walks the listing's own photo order rather than a lane's, and tests the three formats with one
// condition, so an item included in several of them enters the pool once.
QList<ProjectPhoto> factoryPoolMedia(const Project& project)
{
    QList<ProjectPhoto> pool;
    for (const ProjectPhoto& item : project.photos) {
        if (project.isIncluded(item.id, RenderFormat::horizontal16x9) || project.isIncluded(item.id, RenderFormat::vertical9x16)
            || project.isIncluded(item.id, RenderFormat::ririv9x16))
            pool.append(item);
    }
    return pool;
}

// One still that resolves to the AI engine is enough to want a walkthrough for the whole film.
// Video items are not asked, whatever engine they resolve to.
bool wantsWalkthrough(const Project& project, RenderFormat format, const QList<ProjectPhoto>& media)
{
    return isFilmFormat(format) && std::ranges::any_of(media, [&](const ProjectPhoto& item) {
               return item.kind == MediaKind::still
                   && project.resolvedClipEngine(item, format) == MotionEngine::aiCinematic;
           });
}

// Every logo that could stand for the brand, best first, each path once.
QList<FileRef> logoCandidateRefs(const ProjectStore& store, const std::optional<FileRef>& listingLogo,
                                 const std::optional<BrokerageProfile>& brokerage,
                                 const std::optional<TeamProfile>& team, const BrandingTheme& theme)
{
    // The national brand is reached through the brokerage, so a listing without one has neither.
    // Empty logo sets stand in for missing ones, which lets the ranking below read each slot
    // without further checks.
    const auto national = brokerage ? store.nationalBrand(brokerage->nationalBrandID) : std::nullopt;
    const LogoSet brokerageLogos = brokerage && brokerage->logos ? *brokerage->logos : LogoSet();
    const LogoSet nationalLogos = national && national->logos ? *national->logos : LogoSet();

    QList<std::optional<FileRef>> ordered;
    // On a dark background the reversed logos outrank even the team's and the listing's own. On a
    // light one the brokerage's reversed logo is a late fallback and the national reversed logo is
    // not a candidate.
    if (theme.isDarkBackground())
        ordered << brokerageLogos.reversed << nationalLogos.reversed;
    ordered << (team ? team->logoRef : std::nullopt) << listingLogo << (brokerage ? brokerage->logoRef : std::nullopt)
            << brokerageLogos.landscape << brokerageLogos.square << brokerageLogos.reversed << nationalLogos.landscape
            << nationalLogos.square;

    QList<FileRef> refs;
    QSet<QString> seen;
    for (const auto& ref : ordered) {
        // The first appearance of a path keeps its rank and later ones are dropped. On a dark
        // theme this removes the brokerage's reversed logo when it comes round a second time.
        if (ref && !seen.contains(ref->path)) {
            seen.insert(ref->path);
            refs.append(*ref);
        }
    }
    return refs;
}

// Joins the parts that are present, so a missing one leaves no stray separator. A title "Broker",
// designations "A" and "B" and licence "123" give "Broker · A, B · 123".
QString cardTitle(const AgentProfile& agent)
{
    QStringList parts;
    if (!agent.agentTitle.isEmpty())
        parts << agent.agentTitle;
    if (agent.designations && !agent.designations->isEmpty())
        parts << QStringList(*agent.designations).join(QStringLiteral(", "));
    if (agent.licenseNumber && !agent.licenseNumber->isEmpty())
        parts << *agent.licenseNumber;
    return parts.join(kDot);
}

// Without audio, or with spoken captions switched off, nothing is loaded and the job carries no
// word timings.
std::optional<QList<WordTiming>> wordsFor(const std::optional<QString>& audioPath, bool spokenCaptions)
{
    if (!audioPath || !spokenCaptions)
        return std::nullopt;
    return SpokenCaptions::load(*audioPath);
}

QString trimmed(const QString& text) { return text.trimmed(); }

// Text typed by the user wins, but text of blanks alone counts as empty and falls back to the
// automatic line. The closing line takes the phone of the first agent card, so the job's agents
// must be filled in before this is called.
QList<QString> pingTexts(const Project& project, const QList<RenderJob::AgentCard>& agents)
{
    QString open = trimmed(project.pingTextOpen);
    QString mid = trimmed(project.pingTextMid);
    QString close = trimmed(project.pingTextClose);
    if (open.isEmpty())
        open = project.pingOpenAuto();
    if (mid.isEmpty())
        mid = project.pingMidAuto();
    if (close.isEmpty()) {
        close = !agents.isEmpty() && !agents.first().phone.isEmpty()
            ? QStringLiteral("Call or text ") + agents.first().phone
            : QStringLiteral("Message me for a tour");
    }
    return {open, mid, close};
}

// The film shows AI motion when it asks for AI clips or shows media that a generator made.
// Only this film's own media count: another lane's AI clip does not make a stills film AI.
bool containsAIMotion(bool walkthroughWish, const QList<ProjectPhoto>& media)
{
    return walkthroughWish
        || std::ranges::any_of(media, [](const ProjectPhoto& item) { return item.aiProvenance.has_value(); });
}

// Relies on job.photos[i] having been made from media[i]. It must therefore run after all shots
// are appended and before the package settings drop or reorder any.
void addStudioRecipes(RenderJob& job, const Project& project, const QList<ProjectPhoto>& media, const FormatStyle& style)
{
    for (qsizetype i = 0; i < media.size(); ++i) {
        const ProjectPhoto& item = media[i];
        // An item that is no studio proxy, or that names no source still, keeps its shot without a
        // recipe.
        if (!item.isStudioProxy.value_or(false) || !item.sourceStillIDs || item.sourceStillIDs->isEmpty())
            continue;
        const QUuid sourceID = item.sourceStillIDs->first();
        // The source is searched in the whole listing, not in this film's media, because the still
        // behind a proxy need not be part of the cut. When it is gone from the listing too, the
        // shot gets no recipe.
        const auto still = std::ranges::find(project.photos, sourceID, &ProjectPhoto::id);
        if (still == project.photos.end())
            continue;
        // The move is resolved for 16:9 whatever format is being made, and the crop centre for
        // vertical films travels beside it. A proxy without a length of its own takes the style's
        // clip duration.
        job.photos[i].studioRecipe = RenderJob::StudioRecipe{
            still->path, still->resolvedMove(RenderFormat::horizontal16x9), still->parallax,
            still->clip.verticalCropCenterX, item.clipSeconds.value_or(style.clipDuration)};
    }
}

// Called after the job's shots are set, but touches just the narration fields. A Ririv film gets
// the main track and its words, yet neither the start shot nor the extra sections.
void addVoiceover(RenderJob& job, const Project& project, RenderFormat format, RenderVariant variant)
{
    const VoiceoverConfig& config = voiceoverOf(project, format);
    const bool branded = variant == RenderVariant::branded;
    if (format == RenderFormat::ping9x16)
        return;  // the teaser has no narration
    // The unbranded variant gets no path here, and since the word timings are loaded from the
    // job's path rather than the configuration's, it gets no captions for a voice that is not
    // heard.
    if (branded)
        job.voiceoverPath = config.trackPath;
    job.voiceWords = wordsFor(job.voiceoverPath, config.spokenCaptions);
    if (!isFilmFormat(format))
        return;
    job.voStartShot = config.startAtShot;
    if (!branded)
        return;
    for (const VOSection& section : config.sections) {
        if (!section.trackPath)
            continue;
        // A section's start shot below zero is raised to the first shot. Sections without a
        // recorded track were skipped above.
        job.voSections.append(RenderJob::VOTrack{*section.trackPath, wordsFor(section.trackPath, config.spokenCaptions),
                                                 std::max(section.startAtShot, 0)});
    }
}

}  // namespace

namespace RenderJobFactory {

RenderJob::Photo jobPhoto(const ProjectPhoto& item, RenderFormat format, RenderVariant variant)
{
    const bool horizontal = format == RenderFormat::horizontal16x9;
    RenderJob::Photo photo = RenderJob::Photo::ofItem(item, item.id);
    // Overlay texts are copied for the branded variant alone. The vertical texts serve each format
    // other than 16:9.
    if (variant == RenderVariant::branded) {
        photo.overlayText = horizontal ? item.horizontalOverlayText : item.verticalOverlayText;
        photo.overlaySubtitle = horizontal ? item.horizontalOverlaySubtitle : item.verticalOverlaySubtitle;
    }
    // ofItem carries the lens correction with the rest: without it a lens edit would show in
    // previews but never in films.
    photo.cameraMove = item.resolvedMove(format);
    photo.useGenerator = false;
    photo.parallax = item.parallax;
    photo.pairedWithID = item.pairedWithID;
    photo.bRollMove = item.bRollMove;
    photo.clipSeconds = item.clipSeconds;
    // A 16:9 shot gets an explicit false, because it is itself the horizontal picture; the other
    // formats take over the item's own setting.
    photo.reframeFromHorizontal = horizontal ? std::optional<bool>(false) : item.reframeFromHorizontal;
    return photo;
}

// An empty result means "keep the cut as it is", which covers two cases: the cut already has at
// least one still, or the lane has none to offer.
std::optional<QList<ProjectPhoto>> loopStills(const QList<ProjectPhoto>& cut, const QList<ProjectPhoto>& laneOrdered)
{
    if (std::ranges::any_of(cut, [](const ProjectPhoto& p) { return p.kind == MediaKind::still; }))
        return std::nullopt;
    QList<ProjectPhoto> stills = stillsOf(laneOrdered);
    if (stills.isEmpty())
        return std::nullopt;
    return stills;
}

// The order of precedence is the brokerage's wording, then the user's customised default, then the
// automatic one. Blank text counts as absent: a brokerage text of two spaces falls through to the
// next source. With the disclaimer off the result is empty, even if a brokerage text exists.
QString disclaimerText(bool showDisclaimer, const QString& brokerageText, const std::optional<QString>& userCustomDefault,
                       bool containsAIMotion)
{
    if (!showDisclaimer)
        return QString();
    if (const QString brokerage = brokerageText.trimmed(); !brokerage.isEmpty())
        return brokerage;
    if (userCustomDefault && !userCustomDefault->trimmed().isEmpty())
        return *userCustomDefault;
    return MediaDisclosure::automaticWording(MediaDisclosure::evaluate(containsAIMotion));
}

// An explicit false on the listing beats a true on the brokerage; the brokerage is consulted just
// when the listing's value is unset.
bool disclosesAnimatedStills(std::optional<bool> listing, std::optional<bool> brokerage)
{
    return listing.value_or(brokerage.value_or(false));
}

// The wish alone is not enough: a cut made of clips has no still to animate, so the walkthrough
// stays off.
bool walkthroughActive(bool wantsWalkthrough, const QList<ProjectPhoto>& cutMedia)
{
    return wantsWalkthrough
        && std::ranges::any_of(cutMedia, [](const ProjectPhoto& p) { return p.kind == MediaKind::still; });
}

QString affiliationLine(const ProjectStore& store, const Project& project)
{
    const BrandResolver brand(store);
    const auto brokerage = brand.resolvedBrokerage(project);
    QStringList parts;
    // The brokerage is named here when a team exists, because the agent cards then show the team's
    // name in its place. Without a team the cards already carry the brokerage's name. The licence
    // number below is added in both cases.
    if (brokerage && brand.team(project) && !brokerage->brokerageName.isEmpty())
        parts << QStringLiteral("Brokered by ") + brokerage->brokerageName;
    if (brokerage && brokerage->licenseNumber && !brokerage->licenseNumber->isEmpty())
        parts << *brokerage->licenseNumber;
    if (const QString national = brand.nationalDisclaimer(project); !national.isEmpty())
        parts << national;
    return parts.join(kWideDot);
}

// The order of the steps matters. Lengths are scaled first, then the shots are cut to the first N,
// then thinned to the photo cap, and the loop settings come last so that they override the earlier
// ones. Without a deliverable the job stays untouched.
void applyPackageKnobs(RenderJob& job, const std::optional<Output>& output)
{
    if (!output)
        return;
    // An unset, zero or negative scale changes nothing. A scale of 0.5 turns a clip duration of 4
    // into 2. In a walkthrough the shots' own trims and lengths are left alone and just the two
    // job-wide lengths change.
    if (const double scale = output->lengthScale.value_or(0); scale > 0 && scale != 1) {
        job.clipDuration *= scale;
        job.pairSeconds *= scale;
        if (!job.walkthrough) {
            for (RenderJob::Photo& photo : job.photos) {
                if (photo.clip.trimLength)
                    *photo.clip.trimLength *= scale;
                if (photo.clipSeconds)
                    *photo.clipSeconds *= scale;
            }
        }
    }
    // Counts stills, not shots: clips are removed before counting. With N = 3, the sequence still,
    // clip, still, still, still becomes its first three stills.
    if (const int n = output->firstN.value_or(0); n >= 1)
        job.photos = stillShots(job.photos).mid(0, n);
    if (const double cap = output->maxFileMB.value_or(0); cap > 0)
        job.fileSizeCapMB = cap;
    const bool loop = output->seamlessLoop.value_or(false);
    if (const int cap = output->photoCap.value_or(0); cap >= 1) {
        const QList<RenderJob::Photo> stills = stillShots(job.photos);
        const auto n = stills.size();
        // Picks evenly across the whole cut rather than from its start. With 10 stills and a cap
        // of 4 the step is 2.5, so the indices are 0, 2, 5 and 7. The first still is kept in each
        // case, the last one need not be. std::min holds the index inside the list however the
        // division rounds.
        if (n > cap) {
            QList<RenderJob::Photo> picked;
            for (int i = 0; i < cap; ++i) {
                const auto index = static_cast<qsizetype>(std::floor(double(n) / cap * i));
                picked.append(stills[std::min(n - 1, index)]);
            }
            job.photos = picked;
        } else if ((loop || output->ririvStyleID) && !stills.isEmpty()) {
            // Only stills play here, but a film of clips alone keeps its clips rather than nothing.
            job.photos = stills;
        }
    }
    // Replaces the style that make() took from the listing, so a deliverable's own choice wins.
    if (output->ririvStyleID)
        job.ririvStyle = RirivStylePacks::resolve(output->ririvStyleID);
    // A seamless loop is silent and made of plain stills: sound, beat cutting, camera moves and
    // overlay texts are all taken out, whatever the style or the earlier steps had put in.
    if (loop) {
        job.walkthrough = false;
        job.musicPath.reset();
        job.voiceoverPath.reset();
        job.voiceWords.reset();
        job.voSections.clear();
        job.cutOnBeats = false;
        job.transitionStyle = TransitionStyle::crossfade;
        // These fixed lengths replace the style's, so a length scale applied above has no effect
        // on the job's clip duration in a loop.
        job.clipDuration = 2.6;
        job.transitionDuration = 0.8;
        job.alsoCleanCopy = false;
        for (RenderJob::Photo& photo : job.photos) {
            photo.cameraMove = CameraMove::still();
            photo.useGenerator = false;
            photo.parallax = false;
            photo.overlayText.reset();
            photo.overlaySubtitle.reset();
        }
        // A loop makes no AI motion of its own, but one that plays generated media keeps saying so.
        if (!job.showsAIMedia())
            job.disclaimerText.clear();
        // Repeats the opening shot at the end so that the film closes on the picture it starts
        // with. It comes after the photo cap and the clean-up of the shots: a cap of 4 gives 5
        // entries, and the copy is as still and free of text as the first.
        if (!job.photos.isEmpty())
            job.photos.append(job.photos.first());
    }
}

RenderJob make(const Project& project, const ProjectStore& store, const Request& request)
{
    const RenderFormat format = request.format;
    const RenderVariant variant = request.variant;
    const bool branded = variant == RenderVariant::branded;
    const bool filmFormat = isFilmFormat(format);
    const BrandResolver brand(store);

    // 1–3: style and media.
    const FormatStyle style = request.output ? project.effectiveStyle(*request.output) : project.style(format);
    QList<ProjectPhoto> media = request.output ? project.effectiveMedia(*request.output) : project.media(format);
    // The pool replaces the media chosen above, even when the request has a deliverable with media
    // of its own.
    if (request.factoryPool)
        media = factoryPoolMedia(project);
    // The swap to stills happens before the walkthrough wish and the disclosure are worked out, so
    // both judge the media that will really play.
    if (request.output && request.output->seamlessLoop.value_or(false)) {
        if (auto stills = loopStills(media, project.orderedMedia(format)))
            media = *stills;
    }

    // 4–5: walkthrough wish and brand.
    const bool walkthroughWish = wantsWalkthrough(project, format, media);
    const auto brokerage = brand.resolvedBrokerage(project);
    const auto team = brand.team(project);
    const BrandingTheme theme = brand.brandTheme(project);

    // 6: logos.
    const auto listingLogo =
        brand.resolvedLogo(project, format == RenderFormat::horizontal16x9 ? LogoSlot::wide : LogoSlot::vertical);
    const QList<FileRef> logoRefs = logoCandidateRefs(store, listingLogo, brokerage, team, theme);
    QList<QString> logoCandidates;
    for (const FileRef& ref : logoRefs)
        logoCandidates.append(ref.url());
    // A missing logo is logged and the job is still made; the cards then carry an empty candidate
    // list.
    if (logoCandidates.isEmpty()) {
        Log::info(QStringLiteral("⚠️ Quintara render: NO brokerage logo resolved — listing brokerage = ")
                  + (project.brokerageProfileID ? project.brokerageProfileID->toString(QUuid::WithoutBraces).toUpper()
                                                : QStringLiteral("none"))
                  + QStringLiteral(". The logo will be blank."));
    }

    RenderJob job;

    // 7: agent cards.
    QList<FileRef> headshots;
    // The listing's agent comes before the co-agent. One that the store does not return adds no
    // card, so the first card, whose phone the teaser shows, can be the co-agent's.
    for (const auto& id : {project.agentProfileID, project.coAgentProfileID}) {
        const auto agent = store.agent(id);
        if (!agent)
            continue;
        if (agent->agentPhotoRef)
            headshots.append(*agent->agentPhotoRef);
        // The cards differ in the person's details alone; affiliation, logos and accent colour are
        // shared. The affiliation is the team's name, else the brokerage's, else empty.
        job.agents.append(RenderJob::AgentCard{
            agent->agentName, cardTitle(*agent),
            team ? team->teamName : (brokerage ? brokerage->brokerageName : QString()), agent->phone, agent->email,
            agent->contacts ? agent->contacts->cardLines() : QList<QString>(), agent->cardContactItems(),
            listingLogo ? std::optional<QString>(listingLogo->url()) : std::nullopt, logoCandidates,
            agent->agentPhotoRef ? std::optional<QString>(agent->agentPhotoRef->url()) : std::nullopt,
            theme.accentColorHex});
    }

    // 8: what the render must hold open.
    job.accessScopes = project.allFolderRefs() + logoRefs + headshots;
    if (const auto output = OutputSettings::customFolderRef())
        job.accessScopes.append(*output);

    // 9–11: disclosure.
    const auto& defaults = store.defaults();
    // The default text is passed on just when it was customised. Otherwise the stock text would
    // count as the user's choice in disclaimerText and the automatic wording could not be reached.
    const std::optional<QString> customDefault = DisclaimerRenderer::isDefaultCustomized(defaults)
        ? std::optional<QString>(DisclaimerRenderer::configuredDefaultText(defaults))
        : std::nullopt;
    // A film that shows AI media discloses it even where the listing's disclaimer switch is off.
    const bool aiMotion = containsAIMotion(walkthroughWish, media);
    job.disclaimerText = disclaimerText(project.showDisclaimer || aiMotion,
                                        brokerage ? brokerage->disclaimerText : QString(), customDefault, aiMotion);
    job.discloseAnimatedStills = disclosesAnimatedStills(
        project.discloseAnimatedStills, brokerage ? brokerage->disclosesAnimatedStills : std::nullopt);

    // 12–13: shots.
    QSet<QUuid> listed;
    // Collects the ids of the whole listing, not of this cut, so a partner that is merely left out
    // of the film keeps its pairing.
    for (const ProjectPhoto& item : project.photos)
        listed.insert(item.id);
    for (const ProjectPhoto& item : media) {
        RenderJob::Photo photo = jobPhoto(item, format, variant);
        // A partner deleted from the listing leaves its lead a shot of its own.
        if (photo.pairedWithID && !listed.contains(*photo.pairedWithID))
            photo.pairedWithID.reset();
        photo.studioLocal =
            item.kind == MediaKind::still && project.resolvedClipEngine(item, format) == MotionEngine::studioMotion;
        // Each media item gives exactly one shot, in order; the studio recipes added next depend
        // on it.
        job.photos.append(photo);
    }
    addStudioRecipes(job, project, media, style);

    // 14: everything else.
    job.address = project.address;
    job.eyebrow = project.headlineLabel;
    job.tagline = project.tagline;
    job.statsLine = project.statsLine();
    job.price = project.price;
    job.clipDuration = style.clipDuration;
    job.transitionDuration = style.transitionDuration;
    job.transitionStyle = style.transitionStyle;
    job.motionEnergy = style.motionEnergy;
    job.cardStyle = style.cardStyle;
    job.cardDuration = style.cardDuration;
    job.pairSeconds = style.pairSeconds;
    job.cutOnBeats = style.cutOnBeats;
    job.captionStyle = style.captionStyle;
    job.cardTypographyID = style.cardTypographyID;
    job.cardEntrance = style.cardEntrance;
    // A negative position is raised to 0. Formats outside the three film formats ignore the style
    // here and get a card at position 0 with the scrim backdrop.
    job.introAfterShot = filmFormat ? static_cast<int>(std::max<qint64>(style.introAfterShot, 0)) : 0;
    job.introPresentation = filmFormat ? style.introPresentation : IntroPresentation::card;
    job.introBackdrop = filmFormat ? style.introBackdrop : IntroBackdrop::scrim;
    job.variant = variant;
    job.walkthrough = walkthroughActive(walkthroughWish, media);
    // Films in the other formats also carry the 16:9 lengths. They are read from the listing's
    // horizontal style, not from the style resolved for this request.
    if (format != RenderFormat::horizontal16x9) {
        job.horizontalPairSeconds = project.horizontalStyle.pairSeconds;
        job.horizontalClipDuration = project.horizontalStyle.clipDuration;
    }
    if (request.includeMusic)
        job.musicPath = project.musicTrackPath(format);
    // The teaser needs more than the request's music flag: it stays silent unless a deliverable
    // asks for music as well.
    if (format == RenderFormat::ping9x16 && !(request.output && request.output->includeMusic))
        job.musicPath.reset();
    addVoiceover(job, project, format, variant);
    if (format == RenderFormat::ping9x16)
        job.pingTexts = pingTexts(project, job.agents);
    job.duckMusic = project.duckMusic;
    job.musicVolume = project.musicVolume;
    job.voiceoverVolume = project.voiceoverVolume;
    job.theme = theme;
    // Ririv and 16:9 have a fixed pacing; 9:16, 4:5 and the teaser follow their style.
    job.pacingRecipe = format == RenderFormat::ririv9x16        ? PacingRecipe::ririv
                     : format == RenderFormat::horizontal16x9 ? PacingRecipe::standard
                                                               : style.pacingRecipe;
    if (format == RenderFormat::ririv9x16) {
        job.ririvHits = project.ririvHits;
        job.ririvStyle = RirivStylePacks::resolve(project.ririvStyleID);
    }
    job.affiliationDisclaimer = branded ? affiliationLine(store, project) : QString();
    job.affiliationProminent = team.has_value();
    // Shown by default on branded films: no brokerage, or one with the setting unset, counts as
    // yes, and an explicit false hides it.
    job.showsEqualHousing = branded && (!brokerage || brokerage->showsEqualHousing.value_or(true));
    if (branded) {
        job.creatorCredit = store.userProfile().creatorCredit().value_or(QString());
        // The mark is looked up just when there is a credit text, so it does not appear without
        // one.
        if (!job.creatorCredit.isEmpty()) {
            if (const std::optional<FileRef> mark = store.userProfile().cardMark())
                job.creatorMarkPath = mark->url();
        }
    }
    job.disclosureProminence = DisclaimerRenderer::configuredProminence(defaults);
    job.disclosureStatic = defaults.boolValue(QStringLiteral("disclosureStatic")).value_or(false);
    job.alsoCleanCopy = false;
    job.fileTag = request.fileTag;
    job.deliverableName = request.output ? request.output->name : QString();
    job.outputFolder = AppPaths::outputFolder(project.address);
    job.renderScale = 1;

    // 15: the deliverable's package settings.
    applyPackageKnobs(job, request.output);
    return job;
}

// The exact format is searched through all deliverables before the lane is tried. Asked for 9:16,
// a list of 4:5 then 9:16 gives the second entry, while a list with 4:5 alone gives that one. The
// first match wins, and the caller gets a copy.
std::optional<Output> deliverableFor(const Project& project, RenderFormat format)
{
    for (const Output& output : project.outputs)
        if (output.format == format)
            return output;
    for (const Output& output : project.outputs)
        if (laneOf(output.format) == laneOf(format))
            return output;
    return std::nullopt;
}

RenderJob brandedJob(const Project& project, const ProjectStore& store, RenderFormat format, bool factoryPool)
{
    Request request;
    request.variant = RenderVariant::branded;
    request.format = format;
    request.includeMusic = true;
    // The deliverable may be of another format in the same lane. The job keeps the format asked
    // for and takes just the package settings, style and media from the deliverable.
    request.output = deliverableFor(project, format);
    request.factoryPool = factoryPool;
    return make(project, store, request);
}

}  // namespace RenderJobFactory
