/*
 * Builds five sections of controls once, then keeps them in step with the listing. A user's change
 * goes through `editStyle` or the editor's own write and state calls; the editor's refreshed
 * signal leads back to `refresh`, which reloads the controls from the style of the lane being
 * edited. `refresh` loads values with signals blocked, so showing a style never counts as editing
 * it. The bodies of the two tool sections come from builder callbacks, so `refreshTools` handles
 * their widgets separately and copes with their absence.
 */
#include "Features/Inspector/Style/StylePanel.h"

#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/LaneBinding.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Inspector/Style/StyleTexts.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/ToolSection.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "Models/Branding/CardTypography.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/ClaudeTagger.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCameraMotionKey = QStringLiteral("toolSection.inspector.cameraMotion");
const QString kVideoClipsKey = QStringLiteral("toolSection.inspector.videoClips");

// Returns copies in the order the lane's media has them; Trim Clips opens on the first, so that
// order matters.
QList<ProjectPhoto> cutVideos(const Project& project, RenderFormat format)
{
    QList<ProjectPhoto> videos;
    for (const ProjectPhoto& item : project.media(format))
        if (item.kind == MediaKind::video)
            videos.append(item);
    return videos;
}

// The cut's videos that no trim has touched yet.
int aiCutCandidates(const QList<ProjectPhoto>& videos)
{
    return int(std::ranges::count_if(videos, [](const ProjectPhoto& item) { return !item.clip.trimLength; }));
}

// Adding the items to the holder's layout makes them children of the holder, whatever parent they
// had before. With `stretchBeforeLast` the last item is pushed to the right edge.
QWidget* row(QWidget* parent, const QList<QWidget*>& items, bool stretchBeforeLast)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stretchBeforeLast && i == items.size() - 1)
            layout->addStretch(1);
        layout->addWidget(items[i]);
    }
    return holder;
}

}  // namespace

StylePanel::StylePanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setAccessibleName(QStringLiteral("Style"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The builders fill the section pointers, so they come before the list below reads them and
    // before the first `refresh`, which uses the controls unchecked.
    buildEditClips();
    buildBetween();
    buildDefaults();
    buildCameraMotion();
    buildVideoClips();
    for (QWidget* section : QList<QWidget*>{m_editClips, m_between, m_defaults, m_cameraMotion, m_videoClips})
        column->addWidget(section);
    column->addStretch(1);

    connect(&editor, &ListingEditor::refreshed, this, &StylePanel::refresh);
    // The key lookup runs as a task and the panel doesn't wait for it. Until the answer arrives
    // `m_hasKey` is false, so smart trim stays hidden; the second `refresh` then shows it if a key
    // exists. The function is copied into the task, which therefore doesn't depend on the shared
    // actions later.
    if (InspectorActions::shared().anthropicKeyExists)
        Tasks::shared().run([ask = InspectorActions::shared().anthropicKeyExists](std::stop_token) { return ask(); },
                            this, [this](bool exists) {
                                m_hasKey = exists;
                                refresh();
                            });
    refresh();
}

StylePanel::~StylePanel() = default;

// The lane is looked up at the moment of the edit, so controls built once follow a switch of lane.
// The style is read inside the write, so changing one field keeps the current values of all
// others.
template <class Change>
void StylePanel::editStyle(Change change)
{
    const RenderFormat format = m_editor.state().editingFormat;
    m_editor.write([&](Project& project) {
        FormatStyle style = LaneBinding::style(project, format);
        change(style);
        LaneBinding::setStyle(project, format, style);
    });
}

// Listens to `activated`, which Qt emits for a user's choice and not for an index set in code. The
// row's data must be the int of a value of E, because it is cast straight back: "Hard cut" carries
// int(TransitionStyle::cut) and stores TransitionStyle::cut.
template <class E>
void StylePanel::bindPicker(QComboBox* picker, E FormatStyle::*field)
{
    connect(picker, &QComboBox::activated, this, [this, picker, field](int index) {
        const auto value = E(picker->itemData(index).toInt());
        editStyle([&](FormatStyle& style) { style.*field = value; });
    });
}

// Unlike `activated`, this signal also fires for values set in code, so the stepper has to be
// loaded through `setSeconds`, which blocks it.
void StylePanel::bindSeconds(QDoubleSpinBox* stepper, double FormatStyle::*field)
{
    connect(stepper, &QDoubleSpinBox::valueChanged, this,
            [this, field](double value) { editStyle([&](FormatStyle& style) { style.*field = value; }); });
}

void StylePanel::buildEditClips()
{
    m_editClips = new FormSection(QStringLiteral("Edit Clips"), this);
    m_editClips->setFooter(QStringLiteral("Your hands or the AI's \u2014 per clip, in any mix. A hand-set trim always "
                                          "wins; AI Cut only touches clips you haven't."));
    m_trimClips = new QPushButton(QStringLiteral("Trim Clips\u2026"));
    m_aiCut = new QPushButton;
    m_editClips->addRow(row(this, {m_trimClips, m_aiCut}, false));
    m_aiCutStatus = StyleControls::caption(this);
    m_editClips->addRow(m_aiCutStatus);
    connect(m_trimClips, &QPushButton::clicked, this, [this] {
        const Project* project = m_editor.listing();
        if (!project)
            return;
        // The videos are looked up at each click, since the cut and the lane may have changed
        // after the panel was built.
        const QList<ProjectPhoto> videos = cutVideos(*project, m_editor.state().editingFormat);
        if (!videos.isEmpty())
            m_editor.editState([&](EditorState& state) { state.editClipsPhotoID = videos.front().id; });
    });
    connect(m_aiCut, &QPushButton::clicked, this, [this] {
        if (InspectorActions::shared().aiCutAll)
            InspectorActions::shared().aiCutAll(m_editor);
    });
}

void StylePanel::buildBetween()
{
    m_between = new FormSection(QStringLiteral("Between & Around Clips"), this);
    m_between->setFooter(QStringLiteral(
        "Assembly furniture \u2014 it applies no matter who cut the clips: how each clip hands off to the next, and "
        "the cards that bracket the film. **Look** is a named preset over these dials. Cinema defaults to slow and "
        "elegant; Reel to fast and punchy."));

    m_lookName = StyleControls::secondaryValue(this);
    m_reset = new QPushButton(QStringLiteral("Reset"));
    m_between->addRow(QStringLiteral("Look"), row(this, {m_lookName, m_reset}, true));
    // Resets the whole style of the lane, including the fields shown under Defaults, not just the
    // dials of this section.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        const RenderFormat format = m_editor.state().editingFormat;
        m_editor.write([format](Project& project) { LaneBinding::resetStyle(project, format); });
    });

    m_transition = StyleControls::picker(QStringLiteral("Transition"),
                                         {{QStringLiteral("Crossfade"), int(TransitionStyle::crossfade)},
                                          {QStringLiteral("Hard cut"), int(TransitionStyle::cut)},
                                          {QStringLiteral("Dip to black"), int(TransitionStyle::dipToBlack)}});
    m_between->addRow(QStringLiteral("Transition"), m_transition);
    bindPicker(m_transition, &FormatStyle::transitionStyle);

    // The range limits what can be shown and entered, not what is stored: a stored 2.0 reads as
    // 1.5s here and stays 2.0 until the user changes this stepper.
    m_transitionLength = StyleControls::secondsStepper(QStringLiteral("Transition length"), 0.0, 1.5, 0.1);
    m_between->addRow(QStringLiteral("Transition length"), m_transitionLength);
    bindSeconds(m_transitionLength, &FormatStyle::transitionDuration);

    m_cardStyle = StyleControls::picker(QStringLiteral("Title cards"), {{QStringLiteral("Elegant"), int(CardStyle::elegant)},
                                                                        {QStringLiteral("Bold"), int(CardStyle::bold)}});
    m_between->addRow(QStringLiteral("Title cards"), m_cardStyle);
    bindPicker(m_cardStyle, &FormatStyle::cardStyle);

    // The brand font row has an empty id, which is saved as no typography at all; `refresh` turns
    // a missing typography back into the empty id to find this row.
    QList<QPair<QString, QVariant>> fonts{{QStringLiteral("Brand font"), QString()}};
    for (const CardTypography& typography : CardTypography::all())
        fonts.append({typography.name, typography.id});
    m_cardType = StyleControls::picker(QStringLiteral("Card type"), fonts);
    m_between->addRow(QStringLiteral("Card type"), m_cardType);
    connect(m_cardType, &QComboBox::activated, this, [this](int index) {
        const QString id = m_cardType->itemData(index).toString();
        editStyle([id](FormatStyle& style) {
            style.cardTypographyID = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        });
    });

    m_cardEntrance = StyleControls::picker(QStringLiteral("Card entrance"),
                                           {{QStringLiteral("Fade"), int(CardEntrance::fade)},
                                            {QStringLiteral("Cascade"), int(CardEntrance::cascade)},
                                            {QStringLiteral("Track In"), int(CardEntrance::trackIn)},
                                            {QStringLiteral("Write On"), int(CardEntrance::writeOn)}});
    m_between->addRow(QStringLiteral("Card entrance"), m_cardEntrance);
    bindPicker(m_cardEntrance, &FormatStyle::cardEntrance);

    m_cardLength = StyleControls::secondsStepper(QStringLiteral("Card length"), 1.5, 8.0, 0.5);
    m_between->addRow(QStringLiteral("Card length"), m_cardLength);
    bindSeconds(m_cardLength, &FormatStyle::cardDuration);

    m_outroNote = StyleControls::caption(this);
    m_between->addRow(m_outroNote);

    m_intro = StyleControls::picker(QStringLiteral("Intro"),
                                    {{QStringLiteral("Card between clips"), int(IntroPresentation::card)},
                                     {QStringLiteral("Floating over footage"), int(IntroPresentation::overTitle)}});
    m_between->addRow(QStringLiteral("Intro"), m_intro);
    bindPicker(m_intro, &FormatStyle::introPresentation);

    m_introBackdrop = StyleControls::picker(QStringLiteral("Intro backdrop"),
                                            {{QStringLiteral("Adaptive scrim"), int(IntroBackdrop::scrim)},
                                             {QStringLiteral("Blur reveal"), int(IntroBackdrop::blur)}});
    m_between->addRow(QStringLiteral("Intro backdrop"), m_introBackdrop);
    bindPicker(m_introBackdrop, &FormatStyle::introBackdrop);

    m_coldOpen = new QSpinBox;
    m_coldOpen->setAccessibleName(QStringLiteral("Cold open"));
    // Qt shows this text in place of prefix and number at the minimum. `refresh` keeps the minimum
    // at 0, so 0 reads as this label and 3 as "After shot 3".
    m_coldOpen->setSpecialValueText(StyleTexts::coldOpenLabel(0));
    m_coldOpen->setPrefix(QStringLiteral("After shot "));
    m_coldOpen->setKeyboardTracking(false);
    m_between->addRow(QStringLiteral("Cold open"), m_coldOpen);
    connect(m_coldOpen, &QSpinBox::valueChanged, this,
            [this](int value) { editStyle([value](FormatStyle& style) { style.introAfterShot = value; }); });

    m_estimate = StyleControls::secondaryValue(this);
    m_between->addRow(QStringLiteral("Estimated length"), m_estimate);
}

void StylePanel::buildDefaults()
{
    m_defaults = new FormSection(QStringLiteral("Defaults"), this);
    m_defaults->setFooter(QStringLiteral("Fallbacks for clips nobody has edited yet \u2014 a hand-set trim or an AI Cut "
                                         "always wins. Once every clip is dialed, this section is idle by design."));
    m_shotLength = StyleControls::secondsStepper(QStringLiteral("Default shot length"), 1.0, 15.0, 0.5);
    m_defaults->addRow(QStringLiteral("Default shot length"), m_shotLength);
    bindSeconds(m_shotLength, &FormatStyle::clipDuration);
    m_motionEnergy = StyleControls::picker(QStringLiteral("Motion energy"),
                                           {{QStringLiteral("Calm & cinematic"), int(MotionEnergy::calm)},
                                            {QStringLiteral("Balanced"), int(MotionEnergy::moderate)},
                                            {QStringLiteral("Energetic & punchy"), int(MotionEnergy::energetic)}});
    m_defaults->addRow(QStringLiteral("Motion energy"), m_motionEnergy);
    bindPicker(m_motionEnergy, &FormatStyle::motionEnergy);
}

void StylePanel::buildCameraMotion()
{
    // The callback assigns the member pointers when it builds the body. They are QPointers, so
    // they are null before that and again if the body is destroyed.
    m_cameraMotion = new FormToolSection(QStringLiteral("Camera Motion"), kCameraMotionKey, false, [this] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 2, 12, 6);
        m_suggestMoves = new QPushButton(QStringLiteral("Suggest Camera Moves"));
        connect(m_suggestMoves, &QPushButton::clicked, this, [this] {
            if (InspectorActions::shared().motionWithAI)
                InspectorActions::shared().motionWithAI(m_editor);
        });
        column->addWidget(row(content, {m_suggestMoves, StyleControls::poweredByAnthropic(content)}, true));
        m_cameraNote = StyleControls::caption(content);
        column->addWidget(m_cameraNote);
        // Queued, so it runs from the event loop after this callback has returned the finished
        // body. The note has no text, and the button no enabled state of its own, until
        // `refreshTools` sets them.
        QMetaObject::invokeMethod(this, &StylePanel::refreshTools, Qt::QueuedConnection);
        return content;
    });
    connect(m_cameraMotion, &ToolSection::expandedChanged, this, &StylePanel::refreshTools);
}

void StylePanel::buildVideoClips()
{
    m_videoClips = new FormToolSection(QStringLiteral("Video Clips"), kVideoClipsKey, false, [this] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 2, 12, 6);
        m_smartTrim = new QPushButton;
        // The click only raises a flag in the editor's state; no trimming starts from here.
        connect(m_smartTrim, &QPushButton::clicked, this,
                [this] { m_editor.editState([](EditorState& state) { state.showSmartTrimConfirm = true; }); });
        // Button and badge share one holder, so hiding it removes both at once.
        m_smartTrimRow = row(content, {m_smartTrim, StyleControls::poweredByAnthropic(content)}, true);
        column->addWidget(m_smartTrimRow);
        m_videoNote = StyleControls::caption(content);
        column->addWidget(m_videoNote);
        // The button is created without a label, so this queued call is also what gives it its
        // text.
        QMetaObject::invokeMethod(this, &StylePanel::refreshTools, Qt::QueuedConnection);
        return content;
    });
    connect(m_videoClips, &ToolSection::expandedChanged, this, &StylePanel::refreshTools);
}

// Hides a field together with its label. The field must be the widget the form itself holds; a
// button wrapped by `row` has no form row of its own.
void StylePanel::setRowShown(FormSection* section, QWidget* field, bool shown)
{
    section->form()->setRowVisible(field, shown);
}

// Without a listing the controls keep what they last showed. Otherwise everything is read again
// from the listing and the state, so calling it repeatedly does no harm and no control needs its
// own update path.
void StylePanel::refresh()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    const EditorState& state = m_editor.state();
    const RenderFormat format = state.editingFormat;
    const FormatStyle style = LaneBinding::style(*project, format);
    const QList<ProjectPhoto> videos = cutVideos(*project, format);

    // Edit Clips
    m_trimClips->setEnabled(TrimWindow::opens && !videos.isEmpty());
    m_trimClips->setToolTip(TrimWindow::opens ? QString() : TrimWindow::unavailable);
    // Five videos of which two have a trim give "AI Cut (3)"; at 0 the button is disabled.
    const int candidates = aiCutCandidates(videos);
    m_aiCut->setText(state.aiCutRunning ? QStringLiteral("Cutting\u2026") : QStringLiteral("AI Cut (%1)").arg(candidates));
    m_aiCut->setEnabled(candidates > 0 && !state.aiCutRunning);
    m_aiCutStatus->setText(state.aiCutStatus.value_or(QString()));
    setRowShown(m_editClips, m_aiCutStatus, state.aiCutStatus.has_value());

    // Between & Around Clips
    m_lookName->setText(style.presetName());
    m_reset->setEnabled(!LaneBinding::isBuiltIn(*project, format));
    StyleControls::select(m_transition, int(style.transitionStyle));
    StyleControls::setSeconds(m_transitionLength, style.transitionDuration);
    // A hard cut has no length to set; the stored one is kept for when another transition is
    // chosen.
    m_transitionLength->setEnabled(style.transitionStyle != TransitionStyle::cut);
    StyleControls::select(m_cardStyle, int(style.cardStyle));
    StyleControls::select(m_cardType, style.cardTypographyID.value_or(QString()));
    StyleControls::select(m_cardEntrance, int(style.cardEntrance));
    StyleControls::setSeconds(m_cardLength, style.cardDuration);
    const std::optional<QString> note = StyleTexts::outroNote(style.cardDuration);
    m_outroNote->setText(note.value_or(QString()));
    setRowShown(m_between, m_outroNote, note.has_value());
    const bool introRows = StyleTexts::hasIntroRows(format);
    StyleControls::select(m_intro, int(style.introPresentation));
    StyleControls::select(m_introBackdrop, int(style.introBackdrop));
    {
        // Both calls below can emit valueChanged: a smaller range alone pulls the old value down.
        // Unblocked, that would write the shown number into the style during a mere refresh.
        const QSignalBlocker quiet(m_coldOpen);
        m_coldOpen->setRange(0, StyleTexts::coldOpenMaximum(*project, format));
        // The range is set first, as the clamp uses its maximum. With a stored 7 and a maximum of
        // 4 the box shows 4 while the style keeps 7. Clamping in 64 bits before the cast keeps a
        // large stored value from overflowing int.
        m_coldOpen->setValue(int(std::clamp<qint64>(style.introAfterShot, 0, m_coldOpen->maximum())));
    }
    setRowShown(m_between, m_intro, introRows);
    // The backdrop applies only to an intro floating over footage, so its row needs both the
    // lane's intro rows and that choice.
    setRowShown(m_between, m_introBackdrop, introRows && style.introPresentation == IntroPresentation::overTitle);
    setRowShown(m_between, m_coldOpen, introRows);
    m_estimate->setText(StyleTexts::estimatedLength(*project, format));

    // Defaults
    const bool walkthrough = project->walkthrough(format);
    StyleControls::setSeconds(m_shotLength, style.clipDuration);
    StyleControls::select(m_motionEnergy, int(style.motionEnergy));
    setRowShown(m_defaults, m_motionEnergy, !walkthrough);

    // A walkthrough hides this section even when the listing has stills, just as it hides the
    // motion energy row above.
    m_cameraMotion->setVisible(StyleTexts::hasStills(*project) && !walkthrough);
    m_videoClips->setVisible(StyleTexts::hasVideos(*project));
    refreshTools();
}

// Separate from `refresh` so that a newly built or expanded section can be filled alone. It
// fetches the listing itself, since a queued call may arrive after the listing has gone.
void StylePanel::refreshTools()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    const EditorState& state = m_editor.state();
    const FormatStyle style = LaneBinding::style(*project, state.editingFormat);
    const int videos = int(cutVideos(*project, state.editingFormat).size());
    // Either kind of trim marks the section active and disables the smart trim button, so a second
    // run can't be asked for meanwhile.
    const bool trimming = state.isTrimming || state.isSmartTrimming;
    m_videoClips->setSummary(StyleTexts::videoClipsSummary(trimming, state.trimDone, videos));
    m_videoClips->setActive(trimming);
    // Each widget of a tool section's body is tested on its own, as the body may not have been
    // built yet.
    if (m_suggestMoves)
        m_suggestMoves->setEnabled(AIControls::isEnabled(AIControls::Feature::cameraMoves));
    if (m_cameraNote)
        m_cameraNote->setText(StyleTexts::cameraMotionNote(StyleTexts::hasVideos(*project)));
    // Smart trim sends clips to the provider: it needs the key and the provider switched on.
    const bool smartTrim = m_hasKey && ClaudeTagger::anthropicSwitchedOn();
    if (m_smartTrimRow)
        m_smartTrimRow->setVisible(smartTrim);
    if (m_smartTrim) {
        m_smartTrim->setText(StyleTexts::smartTrimLabel(state.isSmartTrimming, state.trimDone, videos));
        m_smartTrim->setEnabled(!trimming);
    }
    // The note gets the same condition that shows the button, so its wording can match what the
    // user sees.
    if (m_videoNote)
        m_videoNote->setText(StyleTexts::videoClipsNote(style.clipDuration, smartTrim));
}
