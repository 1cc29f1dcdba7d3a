/*
 * Voices the parts of one listing's two lanes and saves the result, taking a new paid take only
 * where neither the stored track nor the cache will do. Each lane works on a copy of its
 * configuration: scripts become parts, a part gets a take from the cache or the speech service,
 * and the copy goes back into the store once the lane is done. Whether the application runs is
 * asked at the start, before a paid call, before a charge is booked and before the save, since
 * both would write the same data. A failed part does not stop the others. Success is judged by
 * reading the saved store back.
 */
#include "SelfTest/Voice/DiagVoice.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/VoiceGenerator/ElevenLabsVoiceGenerator.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Store/ProjectStore.h"
#include "Support/RunningInstance.h"
#include "Support/SpendLedger.h"
#include "Support/SpokenCaptions.h"

#include <QFileInfo>

#include <expected>

namespace SelfTest {

namespace {

const QString kVoiceProvider = QStringLiteral("elevenlabs");
const QString kVoiceModel = QStringLiteral("eleven_multilingual_v2");
const QString kVoiceExtension = QStringLiteral("mp3");
constexpr double kShortestAnchoredClose = 0.1;

const QString kAppRunning =
    QString::fromUtf8("quit Quintara first — the diag and the app must not both write the store.");
const QString kBudgetReached = QString::fromUtf8(
    "Monthly AI budget reached — raise or clear it in the sidebar Ledger to keep generating.");

// Pairs a format with the member holding its narration, so one loop reads and writes either lane
// through `listing.*lane.config`.
struct VoiceLane {
    RenderFormat format;
    VoiceoverConfig Project::*config;
};

const VoiceLane kVoiceLanes[] = {
    {RenderFormat::horizontal16x9, &Project::horizontalVoiceover},
    {RenderFormat::vertical9x16, &Project::verticalVoiceover},
};

// One narrated part; section is none for the voice-over's own script.
struct VoicePart {
    // Index into the sections of the configuration the part was read from, so that the take can be
    // written back to its own section.
    std::optional<int> section;
    VORole role = VORole::opening;
    QString text;
    std::optional<QString> track;
};

bool hasWords(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// Parts come out in playing order of the data: the configuration's own script, then its sections.
// Blank scripts are skipped but the stored index is the original one: with sections "A", blank,
// "C" the parts carry 0 and 2.
QList<VoicePart> voiceParts(const VoiceoverConfig& config)
{
    QList<VoicePart> parts;
    if (hasWords(config.script))
        parts.append({std::nullopt, VORole::opening, config.script, config.trackPath});
    for (int i = 0; i < config.sections.size(); ++i) {
        const VOSection& section = config.sections[i];
        // A stored role that matches no known one is treated as the Tour, so it is voiced but
        // never placed as a Close.
        if (hasWords(section.script))
            parts.append({i, enumFromStored<VORole>(section.role).value_or(VORole::tour), section.script,
                          section.trackPath});
    }
    return parts;
}

QString voiceLabel(VORole role)
{
    switch (role) {
    case VORole::opening: return QStringLiteral("The Opening");
    case VORole::tour: return QStringLiteral("The Tour");
    case VORole::close: return QStringLiteral("The Close");
    }
    return QStringLiteral("The Tour");
}

// The first match in store order wins. The id is compared exactly in upper case, while the name
// matches on any part in any case. The pointer leads into the given list and lives no longer than
// it.
const Project* voiceListing(const QList<Project>& listings, const QString& text)
{
    for (const Project& listing : listings)
        if (listing.id.toString(QUuid::WithoutBraces).toUpper() == text || listing.name.contains(text, Qt::CaseInsensitive))
            return &listing;
    return nullptr;
}

const Project* listingWithID(const QList<Project>& listings, const QUuid& id)
{
    for (const Project& listing : listings)
        if (listing.id == id)
            return &listing;
    return nullptr;
}

bool timingsRead(const QString& audio)
{
    return SpokenCaptions::load(audio).has_value();
}

// Current when the stored track carries the take's key and is there to play, and, with captions
// on, its timings read. A track whose file has gone is voiced again: the film would be silent.
bool upToDate(const VoicePart& part, const QString& key, bool captions)
{
    // The key must be part of the track's path. It is made from text, voice, provider and model,
    // so a path left by an earlier script does not carry the new key and the part is voiced again.
    return part.track && part.track->contains(key) && QFileInfo(*part.track).isFile()
        && (!captions || timingsRead(*part.track));
}

// The error type is shared with music generation, so the two causes whose remedy differs for
// speech are worded here and the rest keep their own description.
QString voiceErrorText(const MusicGeneratorError& error)
{
    using Kind = MusicGeneratorError::Kind;
    switch (error.kind) {
    case Kind::missingAPIKey:
        return QStringLiteral("No ElevenLabs API key is set. Add one in Settings (Ctrl+,) to generate voiceovers.");
    case Kind::missingMusicPermission:
        return QString::fromUtf8("This ElevenLabs key can't generate voiceovers — it's missing the Text to Speech "
                                 "permission. In the ElevenLabs dashboard, edit the key and enable Text to Speech "
                                 "access.");
    default:
        return error.description();
    }
}

struct Obtained {
    QString path;
    bool generated = false;
};

// The take of the key from the cache, or made and stored there with its timings.
std::expected<Obtained, QString> obtainTake(const ElevenLabsVoiceGenerator& generator, const VoiceRequest& request,
                                            const QString& key, const QString& label, bool captions,
                                            const std::function<std::optional<QString>()>& beforePaying)
{
    const VoiceCache cache;
    // With captions on, cached audio without readable timings does not count as a hit and goes on
    // to a paid call; with captions off the audio alone is enough.
    if (const std::optional<QString> cached = cache.cachedPath(key, kVoiceExtension);
        cached && (!captions || timingsRead(*cached)))
        return Obtained{*cached, false};
    // Asked only after the cache has missed, so takes already paid for stay available when the
    // budget is used up.
    if (const std::optional<QString> refusal = beforePaying())
        return std::unexpected(*refusal);
    const auto take = awaitValue([&] { return generator.generateWithTimings(request); });
    if (!take)
        return std::unexpected(voiceErrorText(take.error()));
    const auto stored = cache.store(take->audio, key, QStringLiteral("Diag \u00b7 ") + label, kVoiceExtension);
    if (!stored)
        return std::unexpected(stored.error().description());
    // A timings file that cannot be written only costs the captions; the next run voices it anew.
    (void)SpokenCaptions::save(take->words.value_or(QList<WordTiming>()), *stored);
    return Obtained{*stored, true};
}

double seconds(const QString& path)
{
    return awaitValue([&] { return ClipAnalyzer::duration(path); });
}

// The listing's lanes as saved: what the next launch of the application will read.
bool savedAsVoiced(const QString& folder, const Project& voiced)
{
    // Opens a second, read-only store on the same folder, so the comparison is with what was
    // written and not with the first store's memory. Only the two voice-over configurations are
    // compared; a listing absent from the saved data counts as not saved.
    ProjectStore::Setup setup;
    setup.folder = folder;
    setup.readOnly = true;
    const ProjectStore saved(setup);
    for (const Project& listing : saved.projects())
        if (listing.id == voiced.id)
            return listing.horizontalVoiceover == voiced.horizontalVoiceover
                && listing.verticalVoiceover == voiced.verticalVoiceover;
    return false;
}

}  // namespace

int runDiagVoice(const QString& listingText, const DiagVoiceServices& services)
{
    if (RunningInstance::heldElsewhere())
        return fail(kAppRunning);

    Defaults& defaults = Defaults::standard();
    if (!KeychainStore::isEnabled(KeychainStore::Provider::elevenLabs))
        return fail(QStringLiteral("ElevenLabs is switched off in Settings (Ctrl+,)."));
    if (!AIControls::isEnabled(AIControls::Feature::voice, defaults))
        return fail(QStringLiteral("AI voiceovers are switched off in Settings (Ctrl+,)."));
    // A key of blanks counts as none. The source is tested before it is called because calling an
    // empty std::function throws.
    const std::optional<QString> key = awaitValue([&] {
        const std::optional<QString> saved = services.key ? services.key() : std::nullopt;
        return saved && !saved->trimmed().isEmpty() ? std::optional<QString>(saved->trimmed()) : std::nullopt;
    });
    if (!key)
        return fail(QStringLiteral("no ElevenLabs key in the Keychain."));

    ProjectStore::Setup setup;
    setup.clock = services.clock;
    setup.migrationsUnsaved = true;
    ProjectStore store(setup);
    const Project* found = voiceListing(store.projects(), listingText);
    if (!found) {
        QStringList names;
        for (const Project& listing : store.projects())
            names.append(listing.name);
        return fail(QStringLiteral("no listing matching \"%1\". Listings: %2")
                        .arg(listingText, names.join(QStringLiteral(" \u00b7 "))));
    }
    // The id is kept instead of the pointer, because the list is replaced after each lane and the
    // listing has to be found again.
    const QUuid listingID = found->id;

    SpendLedger ledger(defaults, QString(), services.clock);
    const ElevenLabsVoiceGenerator generator(*key, kVoiceProvider, kVoiceModel, kVoiceExtension,
                                             ElevenLabsClient::configuredBase(defaults), services.clock);
    // Once set, it stays set: the remaining parts fail without a look at the cache, and the store
    // is not saved at the end.
    bool appStarted = false;
    // Asked before every paid call: the take could not be booked in a ledger the application
    // also writes, nor paid for past the budget.
    const auto beforePaying = [&]() -> std::optional<QString> {
        if (RunningInstance::heldElsewhere()) {
            appStarted = true;
            return kAppRunning;
        }
        if (ledger.thisMonth().reached())
            return kBudgetReached;
        return std::nullopt;
    };
    // Counts generated takes, including one whose charge was zero or could not be booked.
    int billed = 0;

    for (const VoiceLane& lane : kVoiceLanes) {
        const Project* current = listingWithID(store.projects(), listingID);
        if (!current)
            break;
        // A copy, so the shot rule sees the listing as it stood at the start of the lane, while
        // new tracks and placements gather in `config`.
        const Project listing = *current;
        VoiceoverConfig config = listing.*lane.config;
        const QList<VoicePart> parts = voiceParts(config);
        if (parts.isEmpty())
            continue;
        print(QStringLiteral("== %1 \u00b7 %2: %3 part(s)").arg(listing.name, enumStored(lane.format)).arg(parts.size()));

        for (const VoicePart& part : parts) {
            const QString label = voiceLabel(part.role);
            // The lane is not part of the key: when both formats have the same script and voice,
            // the second finds the first's take in the cache and pays nothing.
            const QString takeKey = VoiceCache::key({part.text, config.voiceID}, kVoiceProvider, kVoiceModel);
            if (upToDate(part, takeKey, config.spokenCaptions)) {
                print(QStringLiteral("   %1: up to date").arg(label));
                continue;
            }
            const std::expected<Obtained, QString> take =
                appStarted ? std::unexpected(kAppRunning)
                           : obtainTake(generator, {part.text, config.voiceID}, takeKey, label, config.spokenCaptions,
                                        beforePaying);
            // The part keeps its former track and the run goes on; a failure here does not by
            // itself change the exit status.
            if (!take) {
                print(QString::fromUtf8("   %1: FAILED — %2").arg(label, take.error()));
                continue;
            }
            if (!part.section) {
                config.trackPath = take->path;
            } else {
                VOSection& section = config.sections[*part.section];
                section.trackPath = take->path;
                // Only a Close is placed, also when its take came from the cache. A take of 8.0 s
                // is longer than 0.1, so the rule is asked; if it answers 12, the section starts
                // at shot 12. A length of 0.1 or less, or no answer, leaves the former start.
                if (part.role == VORole::close && services.closeShot)
                    if (const double length = seconds(take->path); length > kShortestAnchoredClose)
                        if (const std::optional<int> shot = services.closeShot(listing, lane.format, length))
                            section.startAtShot = *shot;
            }
            if (take->generated) {
                ++billed;
                const double amount = services.chargeUSD ? services.chargeUSD(part.text) : 0;
                // Asked again because the application may have been started while the take was
                // being made. The take is then already in the cache, but the ledger is left to the
                // application.
                if (amount > 0 && RunningInstance::heldElsewhere()) {
                    appStarted = true;
                    print(QStringLiteral("   %1: not booked — %2").arg(label, kAppRunning));
                } else if (amount > 0) {
                    ledger.append({QUuid::createUuid(), listingID, SpendProvider::elevenLabs,
                                   QStringLiteral("Voiceover \u00b7 %1 (headless)").arg(label), amount,
                                   services.clock->now(), true, listing.name});
                    // Saved take by take, so a later failure or an interrupted run does not lose
                    // charges already incurred.
                    ledger.save();
                }
            }
            print(QString::asprintf("   %s: %s \u00b7 %.1fs", qPrintable(label),
                                    take->generated ? "GENERATED (billed)" : "from cache (free)", seconds(take->path)));
        }

        // Only this lane's configuration is replaced, in a fresh copy of the list. The next lane
        // looks the listing up again and so starts from data that holds these takes.
        QList<Project> listings = store.projects();
        for (Project& stored : listings)
            if (stored.id == listingID)
                stored.*lane.config = config;
        store.setProjects(std::move(listings));
    }

    // Last check before writing. Charges booked earlier in the run remain in the ledger, since
    // those takes were paid for.
    if (appStarted || RunningInstance::heldElsewhere())
        return fail(kAppRunning + QStringLiteral(" The store was not saved; the new takes stay in the voice cache."));
    store.saveNow();
    const Project* voiced = listingWithID(store.projects(), listingID);
    if (!voiced || !savedAsVoiced(store.folder(), *voiced))
        return fail(QStringLiteral("the store could not be saved; the new takes stay in the voice cache for the next run."));
    print(QString::fromUtf8("Saved. %1 part(s) billed; everything else from cache. Open the app to review — parts are "
                            "placed, the Close is end-anchored.")
              .arg(billed));
    return 0;
}

}  // namespace SelfTest
