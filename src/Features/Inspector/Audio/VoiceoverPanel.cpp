/*
 * Edits the narration of one lane and runs the writers that fill in its scripts. User edits go
 * through writeVo() into the listing, and refresh() paints the listing back into the controls with
 * their signals blocked, so painting does not count as an edit. A writer works on a copy of the
 * listing's data in a task and hands its text back through writeVo(). The panel stays bound to the
 * listing and lane it was built with. Two flags, m_generatingScript and m_describing, keep a
 * second run from starting while one is under way.
 */
#include "Features/Inspector/Audio/VoiceoverPanel.h"

#include "Features/Inspector/Audio/CaptionHeights.h"
#include "Features/Inspector/Audio/NarrationTiming.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Shared/AudioAudition.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ToolSection.h"
#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/ClaudeCaptioner.h"
#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/LanguageModel/ClaudeScriptGenerator.h"
#include "Services/LanguageModel/ScriptGenerator.h"
#include "Services/LanguageModel/ScriptInputs.h"
#include "Services/LanguageModel/ScriptPrompts.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using NarrationParts::ScriptEngine;

const QString kOnePartCaption = QStringLiteral(
    "One narration after the intro moment \u2014 the classic. Two adds a closing call to action; three narrates like a "
    "produced film: an opening hook, a feature tour mid-video, and the close \u2014 with the music breathing between "
    "them.");
const QString kSectionsCaption = QStringLiteral(
    "Each part is placed on the timeline \u2014 drag its VOICE marker in the grid. The Close auto-lands so its last "
    "words finish with the video.");
const QString kSpanishNote = QStringLiteral(
    "The free on-device writer is English-only \u2014 Spanish scripts are written by Claude (AI Enhanced), or "
    "write/paste your own and the voice will speak it.");
const QString kClaudeCaption = QStringLiteral(
    "Claude reads your listing photos and writes from what's actually shown. Uses your Anthropic API key (about a few "
    "cents per listing).");
// The free writer here is always the template: no caption may promise a system model.
const QString kOnDeviceCaption = QStringLiteral(
    "Written on this computer from the listing facts \u2014 free, private, no API key.");
const QString kVoiceCaption = QStringLiteral(
    "The voice speaks whatever each script says \u2014 write, generate, or paste your own. Your notes are honored by "
    "both writers.");
// A flat amount entered in the spend ledger for one answered request to Claude, whatever the
// number of photos or parts.
constexpr double kScriptUSD = 0.15;

void paintTone(QLabel* label, const QColor& color)
{
    TextTone::set(label, color);
}

// The height limits come from the font at creation: with a line spacing of 16, two to five lines
// give 44 to 92 pixels. Tab moves the focus on instead of typing a tab.
QPlainTextEdit* growingText(QWidget* parent, const QString& name, int fromLines, int toLines)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setAccessibleName(name);
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * fromLines + 12);
    edit->setMaximumHeight(line * toLines + 12);
    return edit;
}

// Setting the text moves the cursor to the start and drops the undo history, so equal text returns
// early. That is the usual case while the user types, since the listing then already holds what
// the editor shows. Other text goes in with signals blocked, or it would be written back as an
// edit.
void setTextKeepingCursor(QPlainTextEdit* edit, const QString& text)
{
    if (!edit || edit->toPlainText() == text)
        return;
    const QSignalBlocker quiet(edit);
    edit->setPlainText(text);
}

void selectData(QComboBox* box, const QVariant& data)
{
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    // Data that no item carries gives index -1, which leaves the box blank.
    box->setCurrentIndex(box->findData(data));
}

}  // namespace

VoiceoverPanel::VoiceoverPanel(ListingEditor& editor, RenderFormat format, AudioProviders providers, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_format(format)
    , m_providers(std::move(providers))
{
    setAccessibleName(QStringLiteral("Voiceover"));
    // Taken once, here. Reads and writes later compare against this id, so a panel that outlives a
    // switch of listing does not touch the new one.
    if (const Project* project = editor.listing())
        m_listingID = project->id;
    // The clock dates the entries made in the spend ledger, so the panel falls back on the store's
    // clock when the caller gave none.
    if (!m_providers.clock)
        m_providers.clock = editor.store().clock();

    // The rows are built by callbacks handed to the sections, so their controls may not exist yet
    // when refresh() runs. The connection to expandedChanged below refreshes again, which fills in
    // rows that have just been made.
    m_scriptSection = new FormToolSection(QStringLiteral("Narration"), QStringLiteral("toolSection.inspector.voScript"),
                                          true, [this] { return makeScriptRows(); }, this);
    m_voiceSection = new FormToolSection(QStringLiteral("Narration \u2014 Voice"),
                                         QStringLiteral("toolSection.inspector.voVoice"), true,
                                         [this] { return makeVoiceRows(); }, this);
    m_mixSection = new FormToolSection(QStringLiteral("Narration \u2014 Mix"), QStringLiteral("toolSection.inspector.voMix"),
                                       false, [this] { return makeMixRows(); }, this);
    for (FormToolSection* section : {m_scriptSection, m_voiceSection, m_mixSection})
        connect(section, &ToolSection::expandedChanged, this, &VoiceoverPanel::refresh);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scriptSection);
    column->addWidget(m_voiceSection);
    column->addWidget(m_mixSection);
    column->addStretch(1);

    connect(&editor, &ListingEditor::refreshed, this, &VoiceoverPanel::refresh);
    refresh();
    if (const Project* project = editor.listing())
        loadVoiceoverDuration(NarrationTiming::laneVoiceover(*project, m_format).trackPath);
}

VoiceoverPanel::~VoiceoverPanel()
{
    // A voice preview never outlives the panel it was started from.
    if (AudioAudition::shared().playingPath()) {
        const QString playing = *AudioAudition::shared().playingPath();
        AudioAudition::shared().toggle(playing);
    }
}

// Returns a copy, and an empty configuration once another listing or none is open. Callers then
// see no sections and blank scripts instead of someone else's narration.
VoiceoverConfig VoiceoverPanel::vo() const
{
    const Project* project = m_editor.listing();
    if (!project || project->id != m_listingID)
        return {};
    return NarrationTiming::laneVoiceover(*project, m_format);
}

// The id is compared on the project that the editor passes in, so a writer that finishes after a
// switch of listing has its text dropped. The 16:9 lane has its own voice-over; the other lanes
// share the vertical one. The lambdas here and in the callers capture by reference, so they must
// run before write() returns.
void VoiceoverPanel::writeVo(const std::function<void(VoiceoverConfig&)>& change)
{
    const QUuid id = m_listingID;
    const RenderFormat format = m_format;
    m_editor.write([&](Project& project) {
        if (project.id != id)
            return;
        change(format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover);
    });
}

// Ends in a refresh, so a busy flag changed before this call shows on the button without a further
// refresh.
void VoiceoverPanel::setStatus(std::optional<QString> text, bool isError)
{
    m_status = std::move(text);
    m_statusIsError = isError;
    refresh();
}

// Updates the section headers first, then the rows, then the height. The headers are set even
// while a section has no rows, so a closed section still sums up the narration.
void VoiceoverPanel::refresh()
{
    const Project* project = m_editor.listing();
    if (!project || project->id != m_listingID)
        return;
    const VoiceoverConfig& vo = NarrationTiming::laneVoiceover(*project, m_format);
    m_scriptSection->setSummary(NarrationParts::narrationSummary(vo));
    m_scriptSection->setActive(NarrationParts::anyScript(vo));
    m_voiceSection->setSummary(NarrationParts::voiceSummary(vo));
    // The voice section counts as active as soon as one part has an audio file, whether or not
    // that file is up to date.
    m_voiceSection->setActive(std::ranges::any_of(NarrationParts::allParts(vo), [](const NarrationParts::Part& part) {
        return part.path.has_value();
    }));
    m_mixSection->setSummary(NarrationParts::mixSummary(project->voiceoverVolume, project->musicVolume));
    m_mixSection->setActive(project->voiceoverVolume != 1.0 || project->musicVolume != 1.0);
    // Refreshes come with each edit, so the audio file is measured again only when its path has
    // changed.
    if (vo.trackPath != m_measuredPath)
        loadVoiceoverDuration(vo.trackPath);
    refreshScriptRows(*project, vo);
    refreshVoiceRows(*project, vo);
    refreshMixRows(*project, vo);
    fitHeightSoon();
}

QWidget* VoiceoverPanel::makeScriptRows()
{
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setContentsMargins(12, 2, 12, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_parts = new QComboBox(content);
    m_parts->setAccessibleName(QStringLiteral("Parts"));
    // The item data is the number of parts itself, which refreshScriptRows() looks up with
    // partCount() and the change handler passes to requestPartCount().
    m_parts->addItem(QStringLiteral("One part"), 1);
    m_parts->addItem(QStringLiteral("Two parts"), 2);
    m_parts->addItem(QStringLiteral("Three parts"), 3);
    form->addRow(QStringLiteral("Parts"), m_parts);
    m_onePartCaption = StyleControls::caption(content, kOnePartCaption);
    m_sectionsCaption = StyleControls::caption(content, kSectionsCaption);
    form->addRow(m_onePartCaption);
    form->addRow(m_sectionsCaption);

    m_tone = new QComboBox(content);
    m_tone->setAccessibleName(QStringLiteral("Tone"));
    for (ScriptTone tone : {ScriptTone::warm, ScriptTone::luxury, ScriptTone::energetic, ScriptTone::factual})
        m_tone->addItem(NarrationParts::toneLabel(tone), enumStored(tone));
    form->addRow(QStringLiteral("Tone"), m_tone);

    m_language = new QComboBox(content);
    m_language->setAccessibleName(QStringLiteral("Language"));
    // These strings are both what gets stored and what refreshScriptRows() searches for through
    // enumStored(). If the two differed, the box would go blank.
    m_language->addItem(QStringLiteral("English"), QStringLiteral("english"));
    m_language->addItem(QStringLiteral("Espa\u00F1ol"), QStringLiteral("spanish"));
    form->addRow(QStringLiteral("Language"), m_language);
    m_spanishNote = StyleControls::caption(content, kSpanishNote);
    paintTone(m_spanishNote, QColor(255, 149, 0));
    form->addRow(m_spanishNote);

    m_engineBox = new QComboBox(content);
    m_engineBox->setAccessibleName(QStringLiteral("Script generation"));
    m_engineBox->addItem(QStringLiteral("On-device (free)"), int(ScriptEngine::onDevice));
    m_engineBox->addItem(QStringLiteral("AI Enhanced"), int(ScriptEngine::claude));
    form->addRow(QStringLiteral("Script generation"), m_engineBox);
    m_onDeviceCaption = StyleControls::caption(content, kOnDeviceCaption);
    m_claudeCaption = StyleControls::caption(content, kClaudeCaption);
    form->addRow(m_onDeviceCaption);
    form->addRow(m_claudeCaption);

    m_notes = growingText(content, QStringLiteral("Notes for the writer"), 2, 5);
    m_notes->setPlaceholderText(QStringLiteral(
        "e.g. mention the school district \u00B7 don't say \"cozy\" \u00B7 the sellers raised four kids here"));
    form->addRow(QStringLiteral("Notes for the writer"), m_notes);

    auto* writeRow = new QWidget(content);
    auto* writeLayout = new QHBoxLayout(writeRow);
    writeLayout->setContentsMargins(0, 0, 0, 0);
    m_write = new QPushButton(writeRow);
    writeLayout->addWidget(m_write);
    writeLayout->addStretch(1);
    m_anthropicBadge = new PoweredByBadge(KeychainStore::Provider::anthropic, writeRow);
    writeLayout->addWidget(m_anthropicBadge);
    form->addRow(writeRow);

    auto* blocks = new QWidget(content);
    m_partBlocks = new QVBoxLayout(blocks);
    m_partBlocks->setContentsMargins(0, 0, 0, 0);
    // The block layout is new and empty. A shape kept from earlier rows could match and make
    // rebuildPartBlocks() skip building the editors.
    m_partShape.clear();
    form->addRow(blocks);
    form->addRow(StyleControls::caption(content, kVoiceCaption));

    // The signals are connected after the boxes are filled. Adding the first item to an empty
    // combo box moves its index from -1 to 0, and with the handlers in place that would write the
    // first tone and language into the listing.
    connect(m_parts, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        requestPartCount(m_parts->itemData(index).toInt());
    });
    connect(m_tone, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const QString raw = m_tone->itemData(index).toString();
        writeVo([&](VoiceoverConfig& vo) { vo.tone = raw; });
    });
    connect(m_language, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const QString raw = m_language->itemData(index).toString();
        writeVo([&](VoiceoverConfig& vo) { vo.language = raw; });
    });
    connect(m_engineBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        setScriptEngine(ScriptEngine(m_engineBox->itemData(index).toInt()));
    });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_notes->toPlainText();
        writeVo([&](VoiceoverConfig& vo) { vo.writerNotes = text; });
    });
    // The button has one handler for both engines and for one or more parts; writeScripts() picks
    // the writer at the moment of the click.
    connect(m_write, &QPushButton::clicked, this, &VoiceoverPanel::writeScripts);
    return content;
}

void VoiceoverPanel::refreshScriptRows(const Project& project, const VoiceoverConfig& vo)
{
    // The boxes are made together with the other script rows, so this one pointer stands for the
    // whole set.
    if (!m_parts)
        return;
    selectData(m_parts, NarrationParts::partCount(vo));
    // Without photos or clips in the lane there is nothing to place parts on, and setPartCount()
    // refuses for the same reason.
    m_parts->setEnabled(!project.media(m_format).isEmpty());
    auto* form = static_cast<QFormLayout*>(m_parts->parentWidget()->layout());
    form->setRowVisible(m_onePartCaption, vo.sections.isEmpty());
    form->setRowVisible(m_sectionsCaption, !vo.sections.isEmpty());
    selectData(m_tone, enumStored(NarrationParts::toneOf(vo.tone)));
    const ScriptLanguage language = NarrationParts::languageOf(vo.language);
    selectData(m_language, enumStored(language));
    selectData(m_engineBox, int(m_engine));
    const bool claude = m_engine == ScriptEngine::claude;
    // The note about Spanish concerns the on-device writer, so it goes away once Claude is chosen.
    form->setRowVisible(m_spanishNote, language == ScriptLanguage::spanish && !claude);
    form->setRowVisible(m_onDeviceCaption, !claude);
    form->setRowVisible(m_claudeCaption, claude);
    setTextKeepingCursor(m_notes, vo.writerNotes);

    const bool busy = m_generatingScript || m_describing;
    m_write->setText(NarrationParts::writeButtonLabel(vo, m_engine, busy));
    // The on-device writer is held back only by a run in progress. Claude also needs the script
    // feature switched on in the AI controls; the key itself is checked after the click.
    m_write->setEnabled(!busy && (!claude || AIControls::isEnabled(AIControls::Feature::script,
                                                                     m_editor.store().defaults())));
    m_anthropicBadge->setVisible(claude);
    rebuildPartBlocks(vo);
}

// Rebuilds the editors when the row of parts changes, judged by a string of titles and start
// texts. The script text is left out of that string on purpose: with it, each typed letter would
// replace the editor under the cursor. A part that starts at another time does change the string.
void VoiceoverPanel::rebuildPartBlocks(const VoiceoverConfig& vo)
{
    const QList<NarrationParts::Part> parts = NarrationParts::allParts(vo);
    QString shape;
    for (qsizetype i = 0; i < parts.size(); ++i)
        shape += NarrationParts::roleTitle(parts[i].role) + u'|' + NarrationParts::startText(vo, int(i)) + u';';
    if (shape != m_partShape) {
        m_partShape = shape;
        // takeAt() hands over the layout item, which is deleted here. The widget itself goes
        // later, from the event loop, so it is hidden at once to keep it from showing beside the
        // new blocks.
        while (QLayoutItem* item = m_partBlocks->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            auto* block = new QWidget;
            auto* layout = new QVBoxLayout(block);
            layout->setContentsMargins(0, 6, 0, 0);
            auto* line = new QFrame(block);
            line->setFrameShape(QFrame::HLine);
            layout->addWidget(line);
            auto* head = new QHBoxLayout;
            const QString title = NarrationParts::roleTitle(parts[i].role);
            auto* titleLabel = new QLabel(title, block);
            titleLabel->setTextFormat(Qt::PlainText);
            QFont bold = titleLabel->font();
            bold.setBold(true);
            titleLabel->setFont(bold);
            head->addWidget(titleLabel);
            head->addStretch(1);
            auto* start = StyleControls::caption(block, NarrationParts::startText(vo, int(i)));
            start->setWordWrap(false);
            head->addWidget(start);
            layout->addLayout(head);
            auto* script = growingText(block, title + QStringLiteral(" script"), 2, 6);
            script->setObjectName(QStringLiteral("part%1").arg(i));
            layout->addWidget(script);
            const int index = int(i);
            connect(script, &QPlainTextEdit::textChanged, this, [this, script, index] {
                const QString text = script->toPlainText();
                writeVo([&](VoiceoverConfig& config) {
                    // Editor 0 is the voice-over's own script and editor n is sections[n - 1], so
                    // the third editor writes sections[1]. The bound covers an edit that arrives
                    // after the list of sections has become shorter.
                    if (index == 0)
                        config.script = text;
                    else if (index - 1 < config.sections.size())
                        config.sections[index - 1].script = text;
                });
            });
            m_partBlocks->addWidget(block);
        }
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (auto* script = m_partBlocks->parentWidget()->findChild<QPlainTextEdit*>(QStringLiteral("part%1").arg(i)))
            setTextKeepingCursor(script, parts[i].script);
}

// The choice of engine stays in the panel and is not written to the listing, unlike tone and
// language. The refresh swaps the captions, the badge and the label of the button.
void VoiceoverPanel::setScriptEngine(NarrationParts::ScriptEngine engine)
{
    m_engine = engine;
    refresh();
}

// Asks NarrationParts whether the new count can be applied straight away. If it needs consent, the
// count waits in m_pendingPartCount and the listing stays unchanged until the question is
// answered.
void VoiceoverPanel::requestPartCount(int count)
{
    const NarrationParts::CountChoice choice = NarrationParts::requestCount(vo(), count);
    switch (choice.kind) {
    case NarrationParts::CountChoice::Kind::nothing:
        break;
    case NarrationParts::CountChoice::Kind::apply:
        setPartCount(choice.target);
        break;
    case NarrationParts::CountChoice::Kind::confirm:
        m_pendingPartCount = choice.target;
        showRemovalConfirmation();
        break;
    }
    // The box already shows the count the user picked. This puts it back on the listing's count
    // when nothing was applied, also while the question is still open.
    refresh();
}

void VoiceoverPanel::setPartCount(int count)
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    // The number of shots goes into the reshaping, which places the parts along the timeline; with
    // none, the sections stay as they are.
    const int shots = int(project->media(m_format).size());
    if (shots == 0)
        return;
    writeVo([&](VoiceoverConfig& config) { config.sections = NarrationParts::reshaped(config.sections, count, shots); });
}

void VoiceoverPanel::showRemovalConfirmation()
{
    if (m_confirm)
        m_confirm->close();
    m_confirm = new QMessageBox(this);
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setWindowModality(Qt::WindowModal);
    m_confirm->setTextFormat(Qt::PlainText);
    m_confirm->setWindowTitle(QStringLiteral("Remove narration parts?"));
    m_confirm->setText(QStringLiteral("Remove narration parts?"));
    m_confirm->setInformativeText(QStringLiteral(
        "A part being removed already has generated audio. Its script and audio reference go with it (the cached file "
        "stays on disk, so bringing the part back re-links for free)."));
    QPushButton* remove = PlainAlert::addDestructiveChoice(*m_confirm, QStringLiteral("Remove"), QStringLiteral("Cancel"));
    connect(m_confirm, &QMessageBox::finished, this, [this, box = m_confirm.data(), remove] {
        // The count is taken out and cleared whichever button closes the box, so a cancelled
        // removal leaves nothing behind for a later answer. Closing without a choice counts as a
        // cancel.
        const std::optional<int> pending = std::exchange(m_pendingPartCount, std::nullopt);
        if (box->clickedButton() == remove && pending)
            setPartCount(*pending);
        refresh();
    });
    // open() returns at once, so the answer arrives in the handler above and not here.
    m_confirm->open();
}

// A narration with sections goes to writeAllParts(), which handles both engines itself. The engine
// decides here only for a narration in one part.
void VoiceoverPanel::writeScripts()
{
    if (m_generatingScript || m_describing)
        return;
    if (!vo().sections.isEmpty())
        writeAllParts();
    else if (m_engine == ScriptEngine::claude)
        describeFromPhotos();
    else
        generateScript();
}

namespace {

// Holds copies of what a writer needs, so the task does not read the project while the user goes
// on editing. An empty list of parts stands for a single script.
struct ScriptWork {
    ScriptInputs inputs;
    ScriptTone tone = ScriptTone::warm;
    QString notes;
    ScriptLanguage language = ScriptLanguage::english;
    QString styleGuidance;
    QString vibe;
    QList<ProjectPhoto> photos;
    std::optional<FileRef> folderRef;
    QList<ScriptPart> parts;
};

ScriptWork scriptWorkFor(const Project& project, const VoiceoverConfig& vo, const ProjectStore& store)
{
    ScriptWork work;
    work.inputs = ScriptInputs::fromProject(project);
    work.inputs.brandVoice = BrandResolver(store).brandVoice(project);
    work.tone = NarrationParts::toneOf(vo.tone);
    work.notes = vo.writerNotes;
    work.language = NarrationParts::languageOf(vo.language);
    // The style guidance comes from the user's profile and is the same for every listing, while
    // the brand voice above is resolved for this project.
    work.styleGuidance = store.userProfile().voice.summary;
    work.vibe = project.vibe.value_or(QString());
    work.photos = project.photos;
    work.folderRef = project.folderRef;
    return work;
}

// The count is of the pictures that went into the request, which can differ from the number of
// photos in the listing.
struct ClaudeScript {
    QString text;
    int images = 0;
};

// Runs inside a task and blocks until the reply is in. The stop token goes to both the picture
// preparation and the request, the two steps that take time.
std::expected<ClaudeScript, ClaudeError> askClaude(const ScriptWork& work, const ClaudeConnection& connection,
                                                  std::stop_token stop)
{
    ClaudeScriptGenerator::Request request;
    request.inputs = work.inputs;
    request.tone = work.tone;
    request.styleGuidance = work.styleGuidance;
    request.listingVibe = work.vibe;
    request.language = work.language;
    request.writerNotes = work.notes;
    request.parts = work.parts;
    // The key is asked first, so a missing one costs no picture preparation.
    const std::optional<QString> key = connection.key ? connection.key() : std::nullopt;
    if (!key || key->trimmed().isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    // Having no pictures is not treated as an error: the request then goes out with the facts
    // alone and the image count is 0.
    for (const ImageEntry& entry :
         ClaudeImages::prepare(work.photos, work.folderRef, 12, 1024, ClaudeCaptioner::frameTolerance, stop))
        request.images.append(entry.jpeg);
    auto text = ClaudeScriptGenerator::generate(request, connection, stop);
    if (!text)
        return std::unexpected(text.error());
    return ClaudeScript{*text, int(request.images.size())};
}

}  // namespace

void VoiceoverPanel::generateScript()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    // Raised before setStatus(), whose refresh then disables the button and gives it the busy
    // label.
    m_generatingScript = true;
    setStatus(std::nullopt, false);
    ScriptWork work = scriptWorkFor(*project, vo(), m_editor.store());
    QPointer<VoiceoverPanel> self(this);
    Tasks::shared().run(
        [work, model = m_providers.onDevice](std::stop_token) {
            // The writer gets the facts, the tone and the notes. Language, style guidance and vibe
            // are not passed, which is why Spanish needs the other engine.
            return ScriptGenerator::generate(work.inputs, work.tone, work.notes, model);
        },
        this,
        [this](QString text) {
            writeVo([&](VoiceoverConfig& config) { config.script = text; });
            // Lowered after the text is stored, so a refresh set off by the write still finds the
            // panel busy; the refresh below then frees the button.
            m_generatingScript = false;
            refresh();
        });
}

void VoiceoverPanel::describeFromPhotos()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    // Checked before the busy flag is raised, so this early return has no flag to undo. The key
    // itself is read later, in the task, by askClaude().
    if (!AudioProviders::isEnabled(m_editor.store().defaults(), KeychainStore::Provider::anthropic)) {
        setStatus(ClaudeError::of(ClaudeError::Kind::missingKey).description(), true);
        return;
    }
    m_describing = true;
    setStatus(std::nullopt, false);
    const ScriptWork work = scriptWorkFor(*project, vo(), m_editor.store());
    ClaudeConnection connection{ClaudeConnection::configuredBase(m_editor.store().defaults()), m_providers.anthropicKey};
    // The id and name are kept from the start of the run, so the charge is booked to the listing
    // it was made for even if another one is open when the reply comes.
    const QUuid listing = m_listingID;
    const QString name = project->name;
    // The request can outlast the ledger. The pointer then turns null and the charge is skipped.
    QPointer<SpendLedger> ledger(m_editor.ledger());
    std::shared_ptr<Clock> clock = m_providers.clock;
    Tasks::shared().run([work, connection](std::stop_token stop) { return askClaude(work, connection, stop); }, this,
                        [this, listing, name, ledger, clock](std::expected<ClaudeScript, ClaudeError> result) {
                            // Lowered before the result is looked at, so success and failure both
                            // free the button; the setStatus() on either path repaints it.
                            m_describing = false;
                            if (!result) {
                                setStatus(result.error().description(), true);
                                return;
                            }
                            // The text is dropped if the listing has been switched, but the charge
                            // below is still recorded, since the request was made. A failed
                            // request has returned by now and books nothing.
                            writeVo([&](VoiceoverConfig& config) { config.script = result->text; });
                            if (ledger) {
                                ledger->append({QUuid::createUuid(), listing, SpendProvider::anthropic,
                                                QStringLiteral("Photo-aware script"), kScriptUSD, clock->now(), true,
                                                name});
                                ledger->save();
                            }
                            const int n = result->images;
                            setStatus(QStringLiteral("Script written from %1 photo%2.").arg(n).arg(n == 1 ? "" : "s"),
                                      false);
                        });
}

// Writes the scripts of a narration in several parts in one run, giving each part a word budget
// derived from its seconds on the timeline. The reply comes back as a list in the same order as
// the parts.
void VoiceoverPanel::writeAllParts()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    const VoiceoverConfig config = vo();
    QList<ScriptPart> parts;
    QList<VORole> roles;
    for (const NarrationTiming::PartBudget& budget : NarrationTiming::partSeconds(*project, config, m_format)) {
        // The parts and roles are filled side by side: text i of the reply belongs to roles[i] in
        // assignParts().
        parts.append({budget.role, NarrationTiming::wordBudget(budget.seconds)});
        roles.append(budget.role);
    }
    // One part has its own path through the single-script writers. Returning here leaves the
    // status and the busy flags untouched.
    if (parts.size() < 2)
        return;
    ScriptWork work = scriptWorkFor(*project, config, m_editor.store());
    work.parts = parts;
    setStatus(std::nullopt, false);
    const int asked = int(parts.size());

    if (m_engine == ScriptEngine::onDevice) {
        m_generatingScript = true;
        // The setStatus() above ran before the flag was raised, so it takes this refresh to show
        // the button as busy.
        refresh();
        Tasks::shared().run(
            [work, model = m_providers.onDevice](std::stop_token) {
                return ScriptGenerator::generateParts(work.inputs, work.tone,
                                                      work.notes, work.parts, model);
            },
            this,
            [this, roles, asked](QStringList texts) {
                assignParts(texts, roles);
                m_generatingScript = false;
                setStatus(QStringLiteral("All %1 parts written.").arg(asked), false);
            });
        return;
    }

    if (!AudioProviders::isEnabled(m_editor.store().defaults(), KeychainStore::Provider::anthropic)) {
        setStatus(ClaudeError::of(ClaudeError::Kind::missingKey).description(), true);
        return;
    }
    m_describing = true;
    refresh();
    ClaudeConnection connection{ClaudeConnection::configuredBase(m_editor.store().defaults()), m_providers.anthropicKey};
    const QUuid listing = m_listingID;
    const QString name = project->name;
    QPointer<SpendLedger> ledger(m_editor.ledger());
    std::shared_ptr<Clock> clock = m_providers.clock;
    Tasks::shared().run(
        [work, connection, asked](std::stop_token stop) -> std::expected<QStringList, ClaudeError> {
            auto reply = askClaude(work, connection, stop);
            if (!reply)
                return std::unexpected(reply.error());
            // The single reply is cut into parts and padded with empty strings up to the number
            // asked. If three were asked and two came back, the list is first, second, empty; the
            // empty one is not counted as written and leaves its script alone.
            QStringList texts = ScriptPrompts::splitParts(reply->text, asked);
            while (texts.size() < asked)
                texts.append(QString());
            return texts;
        },
        this,
        [this, roles, asked, listing, name, ledger, clock](std::expected<QStringList, ClaudeError> texts) {
            m_describing = false;
            if (!texts) {
                setStatus(texts.error().description(), true);
                return;
            }
            const int written = int(std::ranges::count_if(*texts, [](const QString& t) { return !t.isEmpty(); }));
            assignParts(*texts, roles);
            if (ledger) {
                // One request is one charge, whatever the number of parts, and it is entered even
                // when the reply fell short.
                ledger->append({QUuid::createUuid(), listing, SpendProvider::anthropic,
                                QStringLiteral("Sectioned script"), kScriptUSD, clock->now(), true, name});
                ledger->save();
            }
            // A short reply says how many parts came back, never that all did.
            setStatus(written < asked ? QStringLiteral("%1 of %2 parts written.").arg(written).arg(asked)
                                      : QStringLiteral("All %1 parts written.").arg(asked),
                      false);
        });
}

// Stores the texts by role and not by position, because the sections may have changed while the
// writer was at work. The first section with the role takes the text; if none has it any more, the
// text is dropped. An empty text keeps the script that is there, so a reply of "A", "", "C"
// changes the first and third parts and leaves the second.
void VoiceoverPanel::assignParts(const QStringList& texts, const QList<VORole>& roles)
{
    for (qsizetype i = 0; i < texts.size() && i < roles.size(); ++i) {
        const QString text = texts[i];
        if (text.isEmpty())
            continue;
        const VORole role = roles[i];
        writeVo([&](VoiceoverConfig& config) {
            if (role == VORole::opening) {
                config.script = text;
                return;
            }
            for (VOSection& section : config.sections)
                if (NarrationParts::roleOf(section.role) == role) {
                    section.script = text;
                    return;
                }
        });
    }
}

// A new width wraps the captions differently, so their heights have to be worked out again.
void VoiceoverPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeightSoon();
}

void VoiceoverPanel::fitHeightSoon()
{
    // exchange() raises the flag and returns its old value, so the first call sets the timer and
    // later ones return. A refresh and three resizes in a row lead to one fit, run once control is
    // back in the event loop.
    if (std::exchange(m_fitPending, true))
        return;
    QTimer::singleShot(0, this, &VoiceoverPanel::fitHeight);
}

void VoiceoverPanel::fitHeight()
{
    // Lowered before the fit, so a resize that the fit itself causes can ask for another round
    // instead of being swallowed.
    m_fitPending = false;
    CaptionHeights::fit(*this);
}
