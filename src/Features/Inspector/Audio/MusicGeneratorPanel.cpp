/*
 * Turns a few musical choices into a generated track for one lane of one listing. The setters
 * store a choice in m_settings and call refresh(), which redraws the controls from those settings,
 * the busy flags, the status and the current listing. pressGenerate() checks the budget and hands
 * over to generate(), whose worker looks in the cache before it asks the service; its result comes
 * back to the panel, where finishGeneration() writes the track into the listing and books the
 * cost. Every redraw or resize ends in a deferred height fit.
 */
#include "Features/Inspector/Audio/MusicGeneratorPanel.h"

#include "Features/Inspector/Audio/CaptionHeights.h"
#include "Features/Inspector/Style/LaneBinding.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Shared/AudioAudition.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/MoneyText.h"
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/MusicGenerator/ElevenLabsMusicGenerator.h"
#include "Services/MusicGenerator/MusicCache.h"
#include "Services/MusicLibrary/MusicLibrary.h"
#include "Services/MusicLibrary/MusicReferenceAnalyzer.h"
#include "Store/ProjectStore.h"
#include "Support/RirivStylePacks.h"
#include "Support/SpendLedger.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kMusicPurpose = QStringLiteral("music");
const QString kMusicBudgetReached = QStringLiteral(
    "Monthly AI budget reached \u2014 raise or clear it in the sidebar Ledger to keep generating.");
// The provider and model ids go to both MusicCache::key and the generator, so a track is looked up
// under the same ids it is generated with.
const QString kProviderID = QStringLiteral("elevenlabs");
const QString kModelID = QStringLiteral("music_v1");
const QString kTrackExtension = QStringLiteral("mp3");

struct GeneratedTrack {
    QString path;
    // False for a track found in the cache; finishGeneration() books a cost only when this is
    // true.
    bool isNew = false;
};

}  // namespace

// m_selectedName and m_play are created as children of m_selectedRow, so m_selectedRow must stay
// declared before them in the class. Format and listing are fixed here for the life of the panel.
MusicGeneratorPanel::MusicGeneratorPanel(ListingEditor& editor, RenderFormat format, std::function<void()> onGenerated,
                                         AudioProviders providers, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_format(format)
    , m_onGenerated(std::move(onGenerated))
    , m_providers(std::move(providers))
    , m_genre(new QComboBox(this))
    , m_energy(new QSlider(Qt::Horizontal, this))
    , m_direction(new QLineEdit(this))
    , m_soundsLike(new QStackedWidget(this))
    , m_referenceText(StyleControls::caption(this))
    , m_analysisNote(StyleControls::caption(
          this, QStringLiteral("Analyzed on this computer \u2014 only the description (tempo, energy, dynamics) joins "
                               "the prompt; the file itself is never uploaded.")))
    , m_ririvNote(StyleControls::caption(this))
    , m_generate(new QPushButton(this))
    , m_selectedRow(new QWidget(this))
    , m_selectedName(StyleControls::caption(m_selectedRow))
    , m_play(new QToolButton(m_selectedRow))
    , m_statusLabel(StyleControls::caption(this))
{
    setAccessibleName(QStringLiteral("Music generator"));
    // The id is remembered because the editor may later hold another listing; refresh() and
    // finishGeneration() compare against it before they show or write anything.
    if (const Project* project = editor.listing())
        m_listingID = project->id;
    // A caller may leave the clock out. It must be set by the end of the constructor, since
    // generate() passes it on and finishGeneration() dereferences it.
    if (!m_providers.clock)
        m_providers.clock = editor.store().clock();

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_genre->setAccessibleName(QStringLiteral("Genre"));
    m_genre->addItems(MusicPrompt::genres());
    form->addRow(QStringLiteral("Genre"), m_genre);

    auto* energyRow = new QWidget(this);
    auto* energyLayout = new QHBoxLayout(energyRow);
    energyLayout->setContentsMargins(0, 0, 0, 0);
    m_energy->setRange(0, 100);
    m_energy->setValue(50);
    m_energy->setAccessibleName(QStringLiteral("Energy"));
    energyLayout->addWidget(StyleControls::caption(energyRow, QStringLiteral("Calm")));
    energyLayout->addWidget(m_energy, 1);
    energyLayout->addWidget(StyleControls::caption(energyRow, QStringLiteral("Energetic")));
    form->addRow(QStringLiteral("Energy"), energyRow);
    // The reset value matches the starting value of 50 set above; change both together.
    DoubleClickReset::install(m_energy, 50);

    m_direction->setAccessibleName(QStringLiteral("Direction (optional)"));
    m_direction->setPlaceholderText(QStringLiteral("e.g. warm coastal luxury feel"));
    form->addRow(QStringLiteral("Direction (optional)"), m_direction);

    // Created without a parent; the stacked widget takes ownership when the pages are added below.
    auto* match = new QPushButton(QStringLiteral("Match a Track\u2026"));
    auto* listening = StyleControls::caption(nullptr, QStringLiteral("Listening\u2026"));
    auto* referenced = new QWidget;
    auto* referencedLayout = new QHBoxLayout(referenced);
    referencedLayout->setContentsMargins(0, 0, 0, 0);
    referencedLayout->setSpacing(8);
    m_referenceText->setParent(referenced);
    // Kept on one line, which also makes CaptionHeights::fit pass over it.
    m_referenceText->setWordWrap(false);
    auto* clear = new QToolButton(referenced);
    clear->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    clear->setToolButtonStyle(Qt::ToolButtonIconOnly);
    clear->setText(QStringLiteral("Clear reference"));
    clear->setAccessibleName(QStringLiteral("Clear reference"));
    clear->setToolTip(QStringLiteral("Stop matching this track"));
    clear->setAutoRaise(true);
    referencedLayout->addWidget(m_referenceText, 1);
    referencedLayout->addWidget(clear);
    // The order matters: refresh() picks pages by index, 0 for the button, 1 while listening and 2
    // for the analysed reference.
    m_soundsLike->addWidget(match);
    m_soundsLike->addWidget(listening);
    m_soundsLike->addWidget(referenced);
    form->addRow(QStringLiteral("Sounds like"), m_soundsLike);
    form->addRow(m_analysisNote);
    // Only the bold is markup: the style's name is escaped before it is put between the tags.
    m_ririvNote->setTextFormat(Qt::RichText);
    form->addRow(m_ririvNote);

    auto* generateRow = new QWidget(this);
    auto* generateLayout = new QHBoxLayout(generateRow);
    generateLayout->setContentsMargins(0, 0, 0, 0);
    generateLayout->addWidget(m_generate);
    generateLayout->addStretch(1);
    generateLayout->addWidget(new PoweredByBadge(KeychainStore::Provider::elevenLabs, generateRow));
    form->addRow(generateRow);

    auto* selectedLayout = new QHBoxLayout(m_selectedRow);
    selectedLayout->setContentsMargins(0, 0, 0, 0);
    m_selectedName->setWordWrap(false);
    m_play->setAutoRaise(true);
    selectedLayout->addWidget(m_selectedName, 1);
    selectedLayout->addWidget(m_play);
    form->addRow(QStringLiteral("Selected"), m_selectedRow);
    form->addRow(m_statusLabel);

    // The genre list and the slider value are set before these connections, so filling them in
    // does not call the setters on a half-built panel.
    connect(m_genre, &QComboBox::currentTextChanged, this, &MusicGeneratorPanel::setGenre);
    connect(m_energy, &QSlider::valueChanged, this, [this](int value) { setEnergy(value / 100.0); });
    EditedText::onChange(m_direction, this, [this](const QString& text) { setDirection(text); });
    connect(match, &QPushButton::clicked, this, &MusicGeneratorPanel::openReferenceDialog);
    connect(clear, &QToolButton::clicked, this, &MusicGeneratorPanel::clearReference);
    connect(m_generate, &QPushButton::clicked, this, &MusicGeneratorPanel::pressGenerate);
    // The track is looked up at the click, not captured, so the button plays whatever the lane
    // holds at that moment.
    connect(m_play, &QToolButton::clicked, this, [this] {
        if (const Project* project = m_editor.listing())
            if (const auto path = project->musicTrackPath(m_format))
                AudioAudition::shared().toggle(*path);
    });
    // The audition player is shared, so playback can start or stop from outside this panel; the
    // refresh keeps the play button in step.
    connect(&AudioAudition::shared(), &AudioAudition::playingPathChanged, this, &MusicGeneratorPanel::refresh);
    connect(&editor, &ListingEditor::refreshed, this, &MusicGeneratorPanel::refresh);
    refresh();
}

// Without a listing the target is the one for a length of 0 seconds. The clamp keeps both that and
// a very short or long film within the generator's limits, and refresh() prices the button from
// the same result.
int MusicGeneratorPanel::requestedDurationMs() const
{
    const Project* project = m_editor.listing();
    const int target = project ? MusicPrompt::targetDurationMs(*project, m_format) : MusicPrompt::targetDurationMs(0.0);
    // The service is asked for this length and it is what is priced and booked.
    return std::clamp(target, ElevenLabsMusicGenerator::shortestMs, ElevenLabsMusicGenerator::longestMs);
}

// Built anew at each call from the current settings and listing, and empty when there is no
// listing.
QString MusicGeneratorPanel::prompt() const
{
    const Project* project = m_editor.listing();
    return project ? MusicPrompt::prompt(m_settings, *project, m_format) : QString();
}

// Redraws everything from state and changes none of the settings, so it can be called after any
// change and as often as needed. Once the editor holds no listing, or one other than the panel was
// made for, the controls stay as they were.
void MusicGeneratorPanel::refresh()
{
    const Project* project = m_editor.listing();
    if (!project || project->id != m_listingID)
        return;
    auto* form = static_cast<QFormLayout*>(layout());
    {
        // Without the blocker a changed selection would call setGenre(), which calls refresh()
        // again from inside itself.
        const QSignalBlocker quiet(m_genre);
        m_genre->setCurrentText(m_settings.genre);
    }
    // A running analysis comes first, so a reference kept from an earlier file is not shown while
    // a new one is being listened to.
    if (m_analyzing)
        m_soundsLike->setCurrentIndex(1);
    else if (m_settings.reference && m_referenceName) {
        m_soundsLike->setCurrentIndex(2);
        m_referenceText->setText(*m_referenceName + QStringLiteral(" \u2014 ") + m_settings.reference->summary());
    } else
        m_soundsLike->setCurrentIndex(0);
    // Shown during the analysis too, so the user reads what happens to the file while it is being
    // worked on.
    form->setRowVisible(m_analysisNote, m_settings.reference.has_value() || m_analyzing);

    // The note is rewritten on each refresh because the listing's style can change while the panel
    // is open.
    const bool ririv = MusicPrompt::isRiriv(*project, m_format);
    if (ririv)
        m_ririvNote->setText(
            QStringLiteral("Ririv rides the beat \u2014 this generates a beat-driven, no-vocals track matched to the <b>")
            + RirivStylePacks::resolve(project->ririvStyleID).name.toHtmlEscaped()
            + QStringLiteral("</b> style's tempo and energy, so the photo cuts land on the beat. The Energy slider "
                             "doesn't apply here."));
    form->setRowVisible(m_ririvNote, ririv);

    // The price comes from the clamped length that generate() also uses, so the button and the
    // booked amount agree as long as the listing stays the same.
    m_generate->setText(m_generating ? QStringLiteral("Generating\u2026")
                                     : QStringLiteral("Generate Track (")
                                           + MoneyText::usd(MusicPrompt::priceUSD(requestedDurationMs())) + u')');
    // Needs three things at once: no generation under way, at least one photo in the listing and
    // AI music switched on in the store's settings.
    m_generate->setEnabled(!m_generating && !project->photos.isEmpty()
                           && AIControls::isEnabled(AIControls::Feature::music, m_editor.store().defaults()));

    const std::optional<QString> track = project->musicTrackPath(m_format);
    if (track) {
        m_selectedName->setText(MusicLibrary::displayName(*track));
        // Compared by path, so playback of some other file leaves this button showing Play.
        const bool playing = AudioAudition::shared().playingPath() == track;
        m_play->setText(playing ? QStringLiteral("\u25A0") : QStringLiteral("\u25B6"));
        m_play->setToolTip(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
        m_play->setAccessibleName(playing ? QStringLiteral("Stop the track") : QStringLiteral("Play the track"));
    }
    form->setRowVisible(m_selectedRow, track.has_value());

    // With no status the old text and colour stay in the label, which is harmless because the row
    // is hidden just below.
    if (m_status) {
        m_statusLabel->setText(*m_status);
        TextTone::set(m_statusLabel, m_statusIsError ? QColor(255, 69, 58) : TextTone::of(this, TextTone::secondary));
    }
    form->setRowVisible(m_statusLabel, m_status.has_value());
    // New texts and shown or hidden rows change the height the panel needs.
    fitHeightSoon();
}

// Text and error flag are stored together before the redraw, so a message is not drawn in the
// previous one's colour. Passing no text removes the status row.
void MusicGeneratorPanel::setStatus(std::optional<QString> text, bool isError)
{
    m_status = std::move(text);
    m_statusIsError = isError;
    refresh();
}

void MusicGeneratorPanel::setGenre(const QString& genre)
{
    // An unknown genre is ignored, and the refresh puts the combo box back on the stored one.
    if (MusicPrompt::genres().contains(genre))
        m_settings.genre = genre;
    refresh();
}

// Takes 0 to 1 while the slider runs from 0 to 100: a slider at 75 arrives as 0.75, and a call
// with 1.4 is stored as 1.0 and moves the slider to 100.
void MusicGeneratorPanel::setEnergy(double energy)
{
    m_settings.energy = std::clamp(energy, 0.0, 1.0);
    if (m_energy->value() != int(m_settings.energy * 100)) {
        // The slider's own signal would lead straight back into this method.
        const QSignalBlocker quiet(m_energy);
        m_energy->setValue(int(m_settings.energy * 100));
    }
    refresh();
}

// Stored exactly as given, without trimming; the field is then brought in line for callers other
// than the field itself.
void MusicGeneratorPanel::setDirection(const QString& direction)
{
    m_settings.direction = direction;
    EditedText::show(m_direction, direction);
    refresh();
}

void MusicGeneratorPanel::openReferenceDialog()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Pick a track whose feel you want to match"));
    // The dialog is opened without blocking, so it outlives this method and has to delete itself
    // when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters({QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.aif *.aiff *.flac *.ogg)"),
                            QStringLiteral("All files (*)")});
    // Cancelling emits no fileSelected, so the current reference and status are left alone.
    connect(dialog, &QFileDialog::fileSelected, this, &MusicGeneratorPanel::analyseReference);
    dialog->open();
}

void MusicGeneratorPanel::analyseReference(const QString& path)
{
    if (path.isEmpty())
        return;
    // Flag and name are set before the refresh, which then shows the listening page. The name is
    // already in place when the analysis succeeds, and the reference page needs both the name and
    // the reference.
    m_analyzing = true;
    m_referenceName = QFileInfo(path).completeBaseName();
    refresh();
    MusicReferenceAnalyzer::analyzeInBackground(Tasks::shared(), path, this,
                                                [this](std::optional<MusicReference> reference) {
                                                    // Cleared before setStatus(), because the refresh
                                                    // inside it would otherwise stay on the listening
                                                    // page.
                                                    m_analyzing = false;
                                                    if (reference) {
                                                        m_settings.reference = std::move(reference);
                                                        // Removes an earlier message; the error flag has no
                                                        // effect without a text, so it is passed through
                                                        // unchanged.
                                                        setStatus(std::nullopt, m_statusIsError);
                                                    } else {
                                                        m_referenceName.reset();
                                                        setStatus(QStringLiteral("Couldn't read that file as audio."),
                                                                  true);
                                                    }
                                                });
}

void MusicGeneratorPanel::clearReference()
{
    // Both parts go together: the settings feed the prompt, the name only the display.
    m_settings.reference.reset();
    m_referenceName.reset();
    refresh();
}

void MusicGeneratorPanel::pressGenerate()
{
    // The slot can be called without the button, whose disabled state alone would not stop a
    // second run.
    if (m_generating)
        return;
    // The budget is tested here and not in generate(). Without a ledger there is nothing to test,
    // and the generation goes ahead.
    if (SpendLedger* ledger = m_editor.ledger(); ledger && ledger->thisMonth().reached()) {
        setStatus(kMusicBudgetReached, true);
        return;
    }
    generate();
}

void MusicGeneratorPanel::generate()
{
    const Project* project = m_editor.listing();
    if (!project || m_generating)
        return;
    Defaults& defaults = m_editor.store().defaults();
    // Tested before any state changes, so a provider that is switched off leaves the panel idle
    // with just a message.
    if (!AudioProviders::isEnabled(defaults, KeychainStore::Provider::elevenLabs)) {
        setStatus(AudioProviders::switchedOffText(kMusicPurpose), true);
        return;
    }
    // One value feeds the request, the label and the price, so what is asked for, named and booked
    // cannot differ even if the listing is edited meanwhile.
    const int durationMs = requestedDurationMs();
    const MusicRequest request{prompt(), durationMs, true};
    const QString label = MusicPrompt::trackLabel(m_settings, MusicPrompt::isRiriv(*project, m_format), durationMs);
    const double amount = MusicPrompt::priceUSD(durationMs);
    ElevenLabsMusicOptions options;
    options.clock = m_providers.clock;
    // Set before setStatus(), whose refresh then shows the button as busy and disables it.
    m_generating = true;
    setStatus(std::nullopt, false);
    // The first function runs on a worker and holds only copies: request, label, options, base
    // address and key source are captured here on the main thread, so it touches neither the
    // widget nor the listing. The second receives its result with the panel as context.
    AudioProviders::generationPool().run(
        [request, label, options, base = ElevenLabsClient::configuredBase(defaults), source = m_providers.elevenLabsKey](
            std::stop_token stop) -> std::expected<GeneratedTrack, MusicGeneratorError> {
            // No key, no track: not even one made before with these settings.
            const auto apiKey = ElevenLabsClient::savedKey(source);
            if (!apiKey)
                return std::unexpected(apiKey.error());
            const MusicCache cache;
            const QString key = MusicCache::key(request, kProviderID, kModelID);
            // Equal settings give the same key, so a stored track is returned before the generator
            // is even created, and it is marked as not new.
            if (const auto cached = cache.cachedTrackURL(key, kTrackExtension))
                return GeneratedTrack{*cached, false};
            const ElevenLabsMusicGenerator generator(*apiKey, kProviderID, kModelID, kTrackExtension, base, options);
            // The stop token is passed down so that a cancelled job can end inside the request.
            const auto bytes = generator.generate(request, stop);
            if (!bytes)
                return std::unexpected(bytes.error());
            const auto stored = cache.store(*bytes, key, label, kTrackExtension);
            if (!stored)
                return std::unexpected(stored.error());
            return GeneratedTrack{*stored, true};
        },
        this,
        [this, amount](std::expected<GeneratedTrack, MusicGeneratorError> track) {
            if (!track) {
                // Cleared before the status is set, so the same refresh shows the error and
                // enables the button for another try.
                m_generating = false;
                const MusicGeneratorError& error = track.error();
                // A missing key gets a text that names the purpose; every other error describes
                // itself.
                setStatus(error.kind == MusicGeneratorError::Kind::missingAPIKey
                              ? AudioProviders::missingKeyText(kMusicPurpose)
                              : error.description(),
                          true);
                return;
            }
            // The amount is the one computed before the start, not one recalculated from a listing
            // that may have changed.
            finishGeneration(track->path, track->isNew, amount);
        });
}

// Handles new and cached tracks alike, apart from the booking. m_generating stays true until the
// write and the booking are done.
void MusicGeneratorPanel::finishGeneration(const QString& path, bool isNew, double amount)
{
    const QUuid id = m_listingID;
    const RenderFormat format = m_format;
    std::optional<QString> name;
    m_editor.write([&](Project& project) {
        // The editor may have moved to another listing during the generation; that one must not
        // receive this track. The name then stays empty in the ledger entry.
        if (project.id != id)
            return;
        LaneBinding::setMusicTrack(project, format, path);
        name = project.name;
    });
    // A cached track, a missing ledger or a price of 0 books nothing. The entry is saved right
    // after it is added.
    if (SpendLedger* ledger = m_editor.ledger(); isNew && ledger && amount > 0) {
        ledger->append({QUuid::createUuid(), id, SpendProvider::elevenLabs, QStringLiteral("Music"), amount,
                        m_providers.clock->now(), true, name});
        ledger->save();
    }
    m_generating = false;
    setStatus(QStringLiteral("Track ready \u2014 selected. Regenerating the same settings is free."), false);
    // Called last, when flag and status are settled, so the receiver sees a finished panel. The
    // callback is optional.
    if (m_onGenerated)
        m_onGenerated();
}

// A new width breaks the captions into a different number of lines, so their heights have to be
// worked out again.
void MusicGeneratorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeightSoon();
}

void MusicGeneratorPanel::fitHeightSoon()
{
    // Merges requests: the first call finds false, sets the flag and starts the timer; further
    // calls find true and return until fitHeight() has run. Three refreshes in a row therefore
    // cost one fit.
    if (std::exchange(m_fitPending, true))
        return;
    // A delay of 0 runs the fit from the event loop, after the current changes are complete. With
    // the panel as context, the timer does nothing once the panel is gone.
    QTimer::singleShot(0, this, &MusicGeneratorPanel::fitHeight);
}

void MusicGeneratorPanel::fitHeight()
{
    // Cleared before the fit: the new minimum height can resize the panel, and that resize must be
    // able to queue another pass.
    m_fitPending = false;
    CaptionHeights::fit(*this);
}
