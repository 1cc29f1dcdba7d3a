/*
 * Lays out the voice rows and voices the parts of the narration one after the other. A press of
 * Generate checks the budget, copies the inputs into a VoiceRun and reads the key on a worker;
 * voiceNext then hands one part at a time to the pool, and finishPart stores its track, books its
 * cost and calls voiceNext again. The run ends in endRun, after the last part or at the first
 * error, and m_generatingVoice stays set until then. Imported files take a shorter path: they are
 * copied on a worker and become the first part's track.
 */
#include "Features/Inspector/Audio/VoiceoverPanel.h"

#include "Features/Inspector/Audio/LengthWarning.h"
#include "Features/Inspector/Audio/NarrationTiming.h"
#include "Features/Inspector/Audio/SaveCopy.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Shared/AudioAudition.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ToolSection.h"
#include "Models/Listing/Project.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Tasks.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/VideoGenerator/WithRetry.h"
#include "Services/VoiceGenerator/ElevenLabsVoiceGenerator.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Services/VoiceGenerator/VoiceOption.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "Support/SpokenCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kBudgetReached = QStringLiteral(
    "Monthly AI budget reached \u2014 raise or clear it in the sidebar Ledger to keep generating.");
const QString kVoicePurpose = QStringLiteral("voiceovers");
const QColor kOrange(255, 149, 0);
const QColor kRed(255, 69, 58);

// Drawn by the style, so every desktop shows them and none falls back to its words.
QToolButton* voiceRowButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setText(name);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

// A take whose reply carried no alignment has an empty timings file: it is as voiced as it can
// be, so it is reused, never bought again.
bool voiceTimingsLoad(const QString& trackPath)
{
    // An empty list still counts as loaded here, whereas voiceHasWords asks for at least one word.
    return SpokenCaptions::load(trackPath).has_value();
}

// What the note asks about: whether the track can caption itself at all.
bool voiceHasWords(const QString& trackPath)
{
    const std::optional<QList<WordTiming>> words = SpokenCaptions::load(trackPath);
    return words && !words->isEmpty();
}

}  // namespace

// What one voice run holds from its start to its end: its own copies of the inputs, so a change
// of voice, tone or script while it runs voices nothing differently.
struct VoiceoverPanel::VoiceRun {
    QList<VoiceRunRules::Job> jobs;
    // Index of the job to look at next; voiceNext moves it on before the job starts, so the call
    // from finishPart carries on with the following one.
    qsizetype next = 0;
    // Empty until the worker has read the key; no part starts before that.
    QString apiKey;
    QString voiceID;
    bool captions = true;
    QString voiceName;
    QString toneTitle;
    // Counts parts that got a track in this run, from the cache or newly made, while billed counts
    // the newly made ones alone. With one part up to date, one cached and one new, voiced ends at
    // 2 and billed at 1.
    int voiced = 0;
    int billed = 0;
};

// What the worker brings back for one part. The worker touches neither the panel nor the listing;
// finishPart applies this on the main thread.
struct VoiceoverPanel::VoicedStep {
    QString path;
    bool isNew = false;
    // Set just for a closing section longer than shortestAnchoredClose; when it is empty, the part
    // keeps the start it has.
    std::optional<double> closeDuration;
};

// Fills every control before connecting it: the first item added to the empty voice box selects
// itself, and a connected box would write that voice into the listing. The texts and the visible
// rows are left to refreshVoiceRows.
QWidget* VoiceoverPanel::makeVoiceRows()
{
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setContentsMargins(12, 2, 12, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_voice = new QComboBox(content);
    m_voice->setAccessibleName(QStringLiteral("Voice"));
    for (const VoiceOption& option : VoiceOption::presets())
        m_voice->addItem(option.name, option.id);
    form->addRow(QStringLiteral("Voice"), m_voice);

    auto* buttons = new QWidget(content);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_generate = new QPushButton(buttons);
    auto* import = new QPushButton(QStringLiteral("Import Audio\u2026"), buttons);
    row->addWidget(m_generate);
    row->addWidget(import);
    row->addStretch(1);
    form->addRow(buttons);
    // On a line of its own: beside both buttons it would widen the inspector.
    auto* credit = new QWidget(content);
    auto* creditRow = new QHBoxLayout(credit);
    creditRow->setContentsMargins(0, 0, 0, 0);
    creditRow->addStretch(1);
    creditRow->addWidget(new PoweredByBadge(KeychainStore::Provider::elevenLabs, credit));
    form->addRow(credit);

    auto* tracks = new QWidget(content);
    m_trackRows = new QVBoxLayout(tracks);
    m_trackRows->setContentsMargins(0, 0, 0, 0);
    // The new layout has no rows yet. With the old shape kept, rebuildTrackRows could find it
    // unchanged and leave the list empty.
    m_trackShape.clear();
    form->addRow(tracks);

    m_startRow = new QWidget(content);
    auto* start = new QHBoxLayout(m_startRow);
    start->setContentsMargins(0, 0, 0, 0);
    start->setSpacing(8);
    m_startText = StyleControls::caption(m_startRow);
    m_startText->setWordWrap(false);
    m_followIntro = new QPushButton(QStringLiteral("Follow the Intro"), m_startRow);
    start->addWidget(m_startText);
    start->addWidget(m_followIntro);
    start->addStretch(1);
    form->addRow(QStringLiteral("Starts"), m_startRow);
    m_startCaption = StyleControls::caption(
        content, QStringLiteral("Drag the VOICE markers in the grid to place each part \u2014 the blue rail under the "
                                "tiles shows every shot it plays over (orange = it runs past its room)."));
    form->addRow(m_startCaption);

    m_captions = new QCheckBox(QStringLiteral("Spoken captions"), content);
    form->addRow(m_captions);
    form->addRow(StyleControls::caption(content, QStringLiteral("Burns the narration onto the branded video as short "
                                                                "timed phrases, synced to the voice. The clean/MLS cut "
                                                                "is never captioned.")));
    m_timingNote = StyleControls::caption(content);
    TextTone::set(m_timingNote, kOrange);
    form->addRow(m_timingNote);
    m_warning = StyleControls::caption(content);
    TextTone::set(m_warning, kOrange);
    form->addRow(m_warning);
    m_statusLabel = StyleControls::caption(content);
    form->addRow(m_statusLabel);

    connect(m_voice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const QString id = m_voice->itemData(index).toString();
        writeVo([&](VoiceoverConfig& vo) { vo.voiceID = id; });
    });
    connect(m_generate, &QPushButton::clicked, this, &VoiceoverPanel::pressGenerate);
    connect(import, &QPushButton::clicked, this, &VoiceoverPanel::openImportDialog);
    connect(m_followIntro, &QPushButton::clicked, this, [this] {
        // An empty startAtShot means the automatic start after the intro.
        writeVo([](VoiceoverConfig& vo) { vo.startAtShot.reset(); });
    });
    CheckedState::onChange(m_captions, this, [this](bool on) {
        writeVo([on](VoiceoverConfig& vo) { vo.spokenCaptions = on; });
    });
    // The connection hangs on content, not on the panel, so it ends with these rows and does not
    // pile up when they are built again.
    connect(&AudioAudition::shared(), &AudioAudition::playingPathChanged, content, [this] {
        m_trackShape.clear();
        refresh();
    });
    return content;
}

// Shows the listing in the voice rows without changing it. Several rows depend on vo.trackPath,
// which is the first part's track; the tracks of the sections appear in the track rows alone.
void VoiceoverPanel::refreshVoiceRows(const Project& project, const VoiceoverConfig& vo)
{
    if (!m_voice)
        return;
    {
        // A voice id that is not among the presets gives index -1 and an empty box. The stored id
        // stays as it is, since the blocked signal writes nothing back.
        const QSignalBlocker quiet(m_voice);
        m_voice->setCurrentIndex(m_voice->findData(vo.voiceID));
    }
    const QString label = m_generatingVoice     ? QStringLiteral("Generating\u2026")
                          : vo.sections.isEmpty() ? QStringLiteral("Generate Voiceover")
                                                  : QStringLiteral("Generate All Parts");
    m_generate->setText(label);
    // Needs three things: no run under way, at least one part with a script, and the voice feature
    // switched on.
    m_generate->setEnabled(!m_generatingVoice && NarrationParts::anyScript(vo)
                           && AIControls::isEnabled(AIControls::Feature::voice, m_editor.store().defaults()));
    rebuildTrackRows(vo);

    // The cast relies on m_voice being a direct child of the widget that carries the form. Moving
    // the box into a wrapper of its own would make this the wrong layout type.
    auto* form = static_cast<QFormLayout*>(m_voice->parentWidget()->layout());
    const bool startShown = vo.trackPath && !m_generatingVoice;
    form->setRowVisible(m_startRow, startShown);
    form->setRowVisible(m_startCaption, startShown);
    // Shots are counted from 0 in the listing and from 1 on screen, so a stored 2 reads "With shot
    // 3".
    m_startText->setText(vo.startAtShot ? QStringLiteral("With shot %1").arg(*vo.startAtShot + 1)
                                        : QStringLiteral("After the intro (automatic)"));
    m_followIntro->setVisible(vo.startAtShot.has_value());
    CheckedState::show(m_captions, vo.spokenCaptions);

    // Shown when captions are wanted but the first part's track has no words to burn in. The text
    // depends on "imported-" in the path, the prefix importFile gives its copies, so the two must
    // change together.
    const bool noteShown = vo.spokenCaptions && !m_generatingVoice && vo.trackPath && !voiceHasWords(*vo.trackPath);
    if (noteShown)
        m_timingNote->setText(vo.trackPath->contains(QStringLiteral("imported-"))
                                  ? QStringLiteral("Imported audio has no word timings, so this track can't caption "
                                                   "itself \u2014 generate the voiceover in the app to get captions.")
                                  : QStringLiteral("This narration predates word timings \u2014 Generate once more to "
                                                   "add them (one ElevenLabs call)."));
    form->setRowVisible(m_timingNote, noteShown);

    // Left out during a run, when a finished part may replace the track that was measured.
    const std::optional<QString> warning = m_generatingVoice ? std::nullopt : LengthWarning::text(project, m_voiceoverDuration);
    if (warning)
        m_warning->setText(QStringLiteral("\u26A0 ") + *warning);
    form->setRowVisible(m_warning, warning.has_value() && vo.trackPath.has_value());

    if (m_status) {
        m_statusLabel->setText(*m_status);
        TextTone::set(m_statusLabel, m_statusIsError ? kRed : TextTone::of(this, TextTone::secondary));
    }
    form->setRowVisible(m_statusLabel, m_status.has_value());
}

// Rebuilds the rows only when something they show has changed. The shape holds the path being
// played and, for each part, its title, its track and whether it has a script (1) or not (0), so a
// new script text alone rebuilds nothing. Anything new that a row displays has to go into the
// shape as well, or it will go stale.
void VoiceoverPanel::rebuildTrackRows(const VoiceoverConfig& vo)
{
    const QList<NarrationParts::Part> parts = NarrationParts::allParts(vo);
    const std::optional<QString> playing = AudioAudition::shared().playingPath();
    QString shape = playing.value_or(QString());
    for (const NarrationParts::Part& part : parts)
        shape += u'|' + NarrationParts::roleTitle(part.role) + u'=' + part.path.value_or(QString())
            + (NarrationParts::isBlank(part.script) ? u'0' : u'1');
    if (shape == m_trackShape)
        return;
    m_trackShape = shape;
    while (QLayoutItem* item = m_trackRows->takeAt(0)) {
        // A click on Play can lead back here through playingPathChanged while its button is still
        // handling the click, so the old row is hidden now and deleted later, from the event loop.
        // The layout item is nobody's after takeAt and is deleted at once.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const NarrationParts::Part& part = parts[i];
        auto* row = new QWidget;
        row->setFixedHeight(24);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* title = new QLabel(NarrationParts::roleTitle(part.role), row);
        title->setTextFormat(Qt::PlainText);
        title->setMinimumWidth(80);
        layout->addWidget(title);
        if (part.path) {
            // Copied for the slots below: part refers to a list that is gone when this method
            // returns.
            const QString path = *part.path;
            auto* name = StyleControls::caption(row, VoiceCache::displayName(path));
            name->setWordWrap(false);
            // A long take name gives way to the buttons; its whole text is in the tooltip.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            name->setToolTip(VoiceCache::displayName(path));
            name->setAccessibleName(NarrationParts::roleTitle(part.role) + QStringLiteral(" track"));
            layout->addWidget(name, 1);
            const bool isPlaying = playing == path;
            // The style's media icons are dark on the dark look, so the play button draws its sign as text.
            auto* listen = new QToolButton(row);
            listen->setText(isPlaying ? QStringLiteral("\u25A0") : QStringLiteral("\u25B6"));
            listen->setAccessibleName(isPlaying ? QStringLiteral("Stop") : QStringLiteral("Play"));
            listen->setToolTip(listen->accessibleName());
            listen->setAutoRaise(true);
            QToolButton* share = voiceRowButton(row, QStyle::SP_DialogSaveButton, QStringLiteral("Export"));
            QToolButton* remove = voiceRowButton(row, QStyle::SP_TrashIcon, QStringLiteral("Remove"));
            layout->addWidget(listen);
            layout->addWidget(share);
            layout->addWidget(remove);
            connect(listen, &QToolButton::clicked, this, [path] { AudioAudition::shared().toggle(path); });
            connect(share, &QToolButton::clicked, this, [this, path] { exportVoiceover(path); });
            // The row's position is what setPartTrack expects: 0 for the first part, 1 and up for
            // the sections.
            const int index = int(i);
            connect(remove, &QToolButton::clicked, this, [this, index] { setPartTrack(index, std::nullopt); });
        } else {
            const bool blank = NarrationParts::isBlank(part.script);
            auto* note = new QLabel(blank ? QStringLiteral("no script yet") : QStringLiteral("not voiced yet"), row);
            note->setTextFormat(Qt::PlainText);
            // Orange marks a part that Generate can voice now; a part without a script stays in
            // the quiet colour.
            TextTone::set(note, blank ? TextTone::of(this, TextTone::secondary) : kOrange);
            layout->addWidget(note, 1);
        }
        m_trackRows->addWidget(row);
    }
}

// Index 0 is the first part, whose track sits in the config itself; index n is sections[n - 1].
// With two sections, 2 reaches sections[1] and 3 changes nothing. An empty path takes the track
// off the part but leaves its file on disk.
void VoiceoverPanel::setPartTrack(int index, const std::optional<QString>& path)
{
    writeVo([&](VoiceoverConfig& vo) {
        if (index == 0)
            vo.trackPath = path;
        else if (index >= 1 && index - 1 < vo.sections.size())
            vo.sections[index - 1].trackPath = path;
    });
}

void VoiceoverPanel::pressGenerate()
{
    if (m_generatingVoice)
        return;
    // Looked at once, before the run; the parts that follow are not checked against the budget one
    // by one. Without a ledger there is no limit to compare with.
    if (SpendLedger* ledger = m_editor.ledger(); ledger && ledger->thisMonth().reached()) {
        setStatus(kBudgetReached, true);
        return;
    }
    generateAllVoices();
}

// The error type is shared with music generation, so the two kinds about the key get a text of
// their own that speaks of voiceovers. Here missingMusicPermission stands for a key without Text
// to Speech access. Other kinds keep their own description.
QString VoiceoverPanel::voiceErrorText(const MusicGeneratorError& error) const
{
    using Kind = MusicGeneratorError::Kind;
    switch (error.kind) {
    case Kind::missingAPIKey:
        return AudioProviders::missingKeyText(kVoicePurpose);
    case Kind::missingMusicPermission:
        return QStringLiteral("This ElevenLabs key can't generate voiceovers \u2014 it's missing the Text to Speech "
                              "permission. In the ElevenLabs dashboard, edit the key and enable Text to Speech "
                              "access.");
    default:
        return error.description();
    }
}

// Starts a run and returns at once; the result arrives through finishPart and endRun. The switch
// is checked before the flag is set, so a refusal leaves the panel idle with just an error in the
// status line.
void VoiceoverPanel::generateAllVoices()
{
    if (m_generatingVoice)
        return;
    Defaults& defaults = m_editor.store().defaults();
    if (!AudioProviders::isEnabled(defaults, KeychainStore::Provider::elevenLabs)) {
        setStatus(AudioProviders::switchedOffText(kVoicePurpose), true);
        return;
    }
    const VoiceoverConfig config = vo();
    auto run = std::make_shared<VoiceRun>();
    run->jobs = VoiceRunRules::jobs(config);
    run->voiceID = config.voiceID;
    run->captions = config.spokenCaptions;
    run->voiceName = VoiceRunRules::voiceName(config.voiceID);
    run->toneTitle = NarrationParts::toneLabel(NarrationParts::toneOf(config.tone));
    // Set before the key is read, so a second press in the meantime is turned away. From here on,
    // both a failure and a normal finish have to go through endRun, or the button stays disabled.
    m_generatingVoice = true;
    setStatus(std::nullopt, false);
    // The key waits for the keyring, so it is read on a worker before the first part.
    AudioProviders::generationPool().run(
        [source = m_providers.elevenLabsKey](std::stop_token) { return ElevenLabsClient::savedKey(source); }, this,
        [this, run](std::expected<QString, MusicGeneratorError> key) {
            // Without a key no part is tried, not even one that the cache could serve.
            if (!key) {
                endRun(run, voiceErrorText(key.error()));
                return;
            }
            run->apiKey = *key;
            voiceNext(run);
        });
}

// Skips the parts that are up to date, starts the first one that is not and returns. The loop goes
// on when finishPart calls this again, so one part is in work at a time and the run lives on in
// the callback that holds it.
void VoiceoverPanel::voiceNext(std::shared_ptr<VoiceRun> run)
{
    while (run->next < run->jobs.size()) {
        const VoiceRunRules::Job job = run->jobs[run->next++];
        // Made from the script, the voice, the provider and the model, so a change to any of these
        // asks for another take. The tone goes into the label, not into the key.
        const QString key = VoiceCache::key({job.script, run->voiceID}, VoiceRunRules::providerID, VoiceRunRules::modelID);
        // Read from disk only when it matters: captions are wanted and the part has a track.
        const bool timings = run->captions && job.existing && voiceTimingsLoad(*job.existing);
        if (VoiceRunRules::isUpToDate(job.existing, key, run->captions, timings))
            continue;
        const QString part = VoiceRunRules::partLabel(!vo().sections.isEmpty(), job.role);
        const QString label = VoiceRunRules::takeLabel(run->voiceName, run->toneTitle, part);
        // Built here on the main thread because it reads the settings and the providers. The
        // worker gets copies of everything and never reaches into the panel.
        const ElevenLabsVoiceGenerator generator(run->apiKey, VoiceRunRules::providerID, VoiceRunRules::modelID,
                                                 VoiceRunRules::extension,
                                                 ElevenLabsClient::configuredBase(m_editor.store().defaults()),
                                                 m_providers.clock);
        const bool captions = run->captions;
        const VoiceRequest request{job.script, run->voiceID};
        // Only a section can be the close that gets anchored; the first part has no section index.
        const bool isClose = job.section && job.role == VORole::close;
        AudioProviders::generationPool().run(
            [generator, request, key, label, captions, isClose](
                std::stop_token stop) -> std::expected<VoicedStep, MusicGeneratorError> {
                const VoiceCache cache;
                VoicedStep step;
                const std::optional<QString> cached = cache.cachedPath(key, VoiceRunRules::extension);
                // A cached take without a timings file is passed over when captions are wanted and
                // made again. With captions off, the same take is used as it is.
                if (cached && (!captions || voiceTimingsLoad(*cached))) {
                    step.path = *cached;
                } else {
                    auto take = generator.generateWithTimings(request, stop);
                    if (!take)
                        return std::unexpected(take.error());
                    // Stored before its timings, because those are saved under the path the cache
                    // returns. A reply without words saves an empty list, which marks the take as
                    // complete for the next run.
                    auto stored = cache.store(take->audio, key, label, VoiceRunRules::extension);
                    if (!stored)
                        return std::unexpected(MusicGeneratorError(VideoGeneratorError::localFailure(stored.error().description())));
                    // A timings file that cannot be written only costs the captions.
                    (void)SpokenCaptions::save(take->words.value_or(QList<WordTiming>()), *stored);
                    step.path = *stored;
                    step.isNew = true;
                }
                // Measured here because it reads the audio file, for a cached take as much as for
                // a new one.
                if (isClose)
                    if (const double seconds = ClipAnalyzer::duration(step.path);
                        seconds > VoiceRunRules::shortestAnchoredClose)
                        step.closeDuration = seconds;
                return step;
            },
            this,
            [this, run, job](std::expected<VoicedStep, MusicGeneratorError> step) { finishPart(run, job, std::move(step)); });
        // Leaves the loop with the part still in work; going on would start the next one beside
        // it.
        return;
    }
    // Reached when no job is left. If every part was up to date, this happens in the first call,
    // with voiced and billed both 0.
    endRun(run, std::nullopt);
}

// Takes one part's result on the main thread. The order is track, anchor, booking, next part, so
// whatever a later part does, this one is already in the listing and in the ledger.
void VoiceoverPanel::finishPart(std::shared_ptr<VoiceRun> run, const VoiceRunRules::Job& job,
                                std::expected<VoicedStep, MusicGeneratorError> step)
{
    // The first failure stops the run and the remaining parts are not tried. Parts finished
    // earlier keep their tracks, so another Generate finds them up to date as long as their inputs
    // stay the same.
    if (!step) {
        endRun(run, voiceErrorText(step.error()));
        return;
    }
    ++run->voiced;
    std::optional<QUuid> closeID;
    writeVo([&](VoiceoverConfig& config) {
        if (!job.section) {
            config.trackPath = step->path;
        } else if (*job.section < config.sections.size()) {
            // The number of sections may have dropped while the part was being voiced, hence the
            // range check above. In that case the track goes nowhere and closeID stays empty, but
            // a new take is still booked below.
            config.sections[*job.section].trackPath = step->path;
            closeID = config.sections[*job.section].id;
        }
    });
    if (closeID && step->closeDuration)
        endAnchorClose(*closeID, *step->closeDuration);
    // Booked as the part finishes, so a later failure never loses what was paid for.
    if (step->isNew) {
        // Counted even without a ledger or with a charge of 0, when no entry is written.
        ++run->billed;
        const double amount = VoiceRunRules::chargeUSD(job.script);
        SpendLedger* ledger = m_editor.ledger();
        const Project* project = m_editor.listing();
        if (ledger && amount > 0) {
            const QString part = VoiceRunRules::partLabel(!vo().sections.isEmpty(), job.role);
            ledger->append({QUuid::createUuid(), m_listingID, SpendProvider::elevenLabs,
                            VoiceRunRules::chargeDetail(part), amount, m_providers.clock->now(), true,
                            project ? std::optional<QString>(project->name) : std::nullopt});
            ledger->save();
        }
    }
    voiceNext(run);
}

// Clears the flag before setting the status, so the panel already counts as idle when the status
// changes.
void VoiceoverPanel::endRun(std::shared_ptr<VoiceRun> run, std::optional<QString> error)
{
    m_generatingVoice = false;
    if (error)
        setStatus(*error, true);
    else
        setStatus(VoiceRunRules::runStatus(run->voiced, run->billed), false);
}

// Ties the closing part to the shot that closeAnchorShot picks for its length, replacing the start
// it had. Without a fitting shot the start stays. The section is found by id, so its position does
// not matter, and if it is gone nothing changes.
void VoiceoverPanel::endAnchorClose(const QUuid& id, double duration)
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    const std::optional<int> shot = NarrationTiming::closeAnchorShot(*project, m_format, duration);
    if (!shot)
        return;
    writeVo([&](VoiceoverConfig& config) {
        for (VOSection& section : config.sections)
            if (section.id == id)
                section.startAtShot = *shot;
    });
}

void VoiceoverPanel::openImportDialog()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Import Audio"));
    // open() returns at once and nothing here keeps the dialog, so it deletes itself on closing. A
    // cancelled dialog sends no fileSelected and imports nothing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters({QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.aif *.aiff *.flac *.ogg)"),
                            QStringLiteral("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &VoiceoverPanel::importFile);
    dialog->open();
}

void VoiceoverPanel::importFile(const QString& source)
{
    if (source.isEmpty())
        return;
    // "take.wav" keeps wav, while a name without a suffix gets mp3. This only names the copy; the
    // audio is not converted.
    const QString ext = QFileInfo(source).suffix().isEmpty() ? QStringLiteral("mp3") : QFileInfo(source).suffix();
    // A new UUID for each import, so bringing in the same file twice makes two copies and neither
    // overwrites a track in use.
    const QString destination = QDir(VoiceCache::directory())
                                    .filePath(QStringLiteral("imported-")
                                              + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                              + u'.' + ext);
    // A count, not a flag, because imports can overlap: with two running, the first to finish
    // leaves 1 and the panel still reports importing.
    ++m_importing;
    const QString sourceName = QFileInfo(source).fileName();
    Tasks::shared().run(
        [source, destination](std::stop_token) {
            // Creates the cache folder if it is not there yet. Its result is not looked at;
            // without the folder the copy fails and reports the error.
            QDir().mkpath(QFileInfo(destination).path());
            return AtomicFile::copy(source, destination).has_value();
        },
        this,
        [this, destination, sourceName](bool copied) {
            --m_importing;
            if (!copied) {
                setStatus(QStringLiteral("Couldn't import that file."), true);
                return;
            }
            // Written only after the copy succeeded, so a failed import leaves the previous track
            // in place. Of two overlapping imports, the one that finishes last stays.
            writeVo([&](VoiceoverConfig& config) { config.trackPath = destination; });
            setStatus(QStringLiteral("Imported ") + sourceName + u'.', false);
        });
}

// Suggests the take's display name with the suffix of the cached file, so the copy keeps its audio
// type.
void VoiceoverPanel::exportVoiceover(const QString& path)
{
    SaveCopy::ask(this, QStringLiteral("Export Voiceover"),
                  VoiceCache::displayName(path) + u'.' + QFileInfo(path).suffix(), path);
}
