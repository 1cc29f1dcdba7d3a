/*
 * Shows and edits the music of the lane being edited, with a section below it for generating a
 * track. Controls do not update each other: they write to the listing or the editor state through
 * the ListingEditor, and refresh(), run on its refreshed signal, redraws the panel from both. The
 * reload token in the editor state is raised after a generation or a deletion and handed to the
 * picker. Deleting goes from confirmDelete() through the answer of the message box to
 * deleteTrack().
 */
#include "Features/Inspector/Audio/MusicPanel.h"

#include "Features/Inspector/Audio/MusicPicker.h"
#include "Features/Inspector/Audio/SaveCopy.h"
#include "Features/Inspector/Audio/TrackFiles.h"
#include "Features/Inspector/Audio/TrackFitCaption.h"
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/LaneBinding.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ToolSection.h"
#include "Platform/DesktopOpen.h"
#include "Platform/FileViewer.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/MusicLibrary/MusicLibrary.h"
#include "Support/AppPaths.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Identifies the generator section to FormToolSection and stays the same for every format,
// although the section's title changes.
const QString kGenerateKey = QStringLiteral("toolSection.inspector.generateMusic");

const QString kRirivFooter = QStringLiteral(
    "Ririv keeps its own track \u2014 up-tempo with a strong downbeat works best (generate one below). The music is "
    "baked into the Ririv deliverable: the cuts are timed to this exact track.");
const QString kLaneFooter = QStringLiteral(
    "Optional, and set per format \u2014 the 16:9 and 9:16 cuts can use different tracks. If you set only one, it's "
    "used for both. (Reels/TikTok often ships with no music so you can add a trending sound in-app.) **Cut on "
    "beats** snaps each hard cut to the track's beat grid (crossfades are left alone), nudging shot lengths "
    "slightly.");

// The one source of the length shown as this cut's run time, given to the picker and compared with
// the track, so the three agree.
double estimate(const Project& project, RenderFormat format)
{
    return DurationEstimator::estimatedSeconds(project, format, true);
}

}  // namespace

MusicPanel::MusicPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_music(new FormSection(QStringLiteral("Music"), this))
    , m_runs(new QLabel(this))
    , m_picker(new MusicPicker(this))
    , m_caption(new TrackFitCaption(this))
    , m_hint(StyleControls::caption(this, QStringLiteral("Pick a track at least that long \u2014 longer is fine (it's "
                                                         "trimmed and faded at render). Generated tracks are sized to "
                                                         "fit automatically.")))
    , m_trackButtons(new QWidget(this))
    , m_delete(new QPushButton(QStringLiteral("Delete"), m_trackButtons))
    , m_ririvBeats(StyleControls::caption(this, QStringLiteral("\u23F1 Ririv always cuts on the beat \u2014 every "
                                                               "transition lands on this track's grid. No track yet? "
                                                               "The montage still renders, just unsynced.")))
    , m_cutOnBeats(new QCheckBox(QStringLiteral("Cut on beats"), this))
    , m_beatNote(StyleControls::caption(this))
{
    setAccessibleName(QStringLiteral("Music"));
    QFont runs = m_runs->font();
    runs.setWeight(QFont::DemiBold);
    runs.setStyleHint(QFont::Monospace);
    m_runs->setFont(runs);
    // The run time is shown literally, with no guessing whether it contains markup.
    m_runs->setTextFormat(Qt::PlainText);
    m_music->addRow(QStringLiteral("This cut runs"), m_runs);
    m_music->addRow(m_picker);
    m_music->addRow(m_caption);
    m_music->addRow(m_hint);

    auto* buttons = new QHBoxLayout(m_trackButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* exportButton = new QPushButton(QStringLiteral("Export\u2026"), m_trackButtons);
    auto* reveal = new QPushButton(QStringLiteral("Reveal"), m_trackButtons);
    buttons->addWidget(exportButton);
    buttons->addWidget(reveal);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    m_music->addRow(m_trackButtons);
    auto* openFolder = new QPushButton(QStringLiteral("Open Music Folder"), this);
    m_music->addRow(openFolder);
    m_music->addRow(m_ririvBeats);
    m_music->addRow(m_cutOnBeats);
    m_music->addRow(m_beatNote);

    // Looks up format and track when a button is clicked, so the buttons follow a change of lane
    // or track without being connected again. No listing or no track gives nothing, and the click
    // is ignored.
    auto chosen = [this] {
        const Project* project = m_editor.listing();
        return project ? LaneBinding::chosenTrack(*project, m_editor.state().editingFormat) : std::nullopt;
    };
    connect(exportButton, &QPushButton::clicked, this, [this, chosen] {
        if (const auto path = chosen())
            exportTrack(*path);
    });
    connect(reveal, &QPushButton::clicked, this, [chosen] {
        if (const auto path = chosen())
            FileViewer::reveal(*path);
    });
    connect(m_delete, &QPushButton::clicked, this, [this, chosen] {
        if (const auto path = chosen())
            confirmDelete(*path);
    });
    connect(openFolder, &QPushButton::clicked, this, [] {
        // The folder may not exist yet, for instance before a first track is stored, so it is
        // created before it is opened.
        AppPaths::ensureStandardFolders();
        DesktopOpen::open(AppPaths::musicLibrary());
    });
    // An empty choice is passed on as it is, which leaves the lane without a track of its own.
    connect(m_picker, &MusicPicker::picked, this, [this](const std::optional<QString>& path) {
        const RenderFormat format = m_editor.state().editingFormat;
        m_editor.write([&](Project& project) { LaneBinding::setMusicTrack(project, format, path); });
    });
    CheckedState::onChange(m_cutOnBeats, this, [this](bool on) {
        const RenderFormat format = m_editor.state().editingFormat;
        m_editor.write([&](Project& project) {
            // Reads the whole style, changes one field and writes it back, so the lane's other
            // style settings are kept.
            FormatStyle style = LaneBinding::style(project, format);
            style.cutOnBeats = on;
            LaneBinding::setStyle(project, format, style);
        });
    });

    // The generator section is later inserted between these two items, and the stretch keeps both
    // sections at the top.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_music);
    column->addStretch(1);
    connect(&editor, &ListingEditor::refreshed, this, &MusicPanel::refresh);
    // Must stay after the column is set up: this first refresh() builds the generator section, and
    // rebuildGenerate() inserts it into that layout.
    refresh();
}

// Without a listing the panel keeps its last contents. Otherwise each row is set again on every
// call, so no row depends on what the previous lane or listing showed.
void MusicPanel::refresh()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    const EditorState& state = m_editor.state();
    const RenderFormat format = state.editingFormat;
    const double needed = estimate(*project, format);
    // Caption, hint and buttons follow this chosen track, while the picker below is given the
    // result of LaneBinding::musicTrack.
    const std::optional<QString> track = LaneBinding::chosenTrack(*project, format);
    const bool ririv = format == RenderFormat::ririv9x16;
    const FormatStyle style = LaneBinding::style(*project, format);

    m_music->setFooter(ririv ? kRirivFooter : kLaneFooter);
    m_runs->setText(QStringLiteral("\u2248 ") + MusicLibrary::mmss(needed));
    m_picker->setNeededSeconds(needed);
    // The token is only a counter; a changed value lets the picker notice that the library's files
    // changed although the selection may not have.
    m_picker->setReloadToken(state.musicReloadToken);
    m_picker->setSelectedPath(LaneBinding::musicTrack(*project, format));
    if (track)
        m_caption->setTrack(*track, needed);
    else
        m_caption->clear();
    QFormLayout* form = m_music->form();
    form->setRowVisible(m_caption, track.has_value());
    // Hint and caption exclude each other: advice on the length while no track is chosen, the fit
    // of the track once there is one.
    form->setRowVisible(m_hint, !track);
    form->setRowVisible(m_trackButtons, track.has_value());
    // Only files in the music library can be deleted from here; a track from elsewhere can still
    // be exported or revealed. deleteTrack() repeats the test before it removes anything.
    m_delete->setVisible(track && TrackFiles::isLibraryTrack(*track, AppPaths::musicLibrary()));
    form->setRowVisible(m_ririvBeats, ririv);
    // A Ririv lane gets the fixed note in place of the switch, as its cuts follow the beat in any
    // case.
    form->setRowVisible(m_cutOnBeats, !ririv);
    CheckedState::show(m_cutOnBeats, style.cutOnBeats);
    // Without a track there is no beat grid to cut on; the box stays visible but cannot be
    // changed.
    m_cutOnBeats->setEnabled(project->musicTrackPath(format).has_value());
    const bool crossfade = style.transitionStyle == TransitionStyle::crossfade;
    // The text is set even when its row ends up hidden. A 16:9 lane with Cut on beats on and a
    // crossfade shows the orange warning; with a hard cut it shows the plain note, and with the
    // switch off no note.
    m_beatNote->setText(crossfade ? QStringLiteral("\u26A0 Beat-snapping needs hard cuts or dip-to-black \u2014 it's "
                                                   "skipped while the transition is Crossfade.")
                                  : QStringLiteral("\u23F1 Shot lengths shift slightly so each cut lands on the beat."));
    TextTone::set(m_beatNote, crossfade ? QColor(255, 149, 0) : TextTone::of(this, TextTone::secondary));
    form->setRowVisible(m_beatNote, !ririv && style.cutOnBeats);

    const QString title = QStringLiteral("Generate Music (AI) \u2014 ") + enumLabel(state.gridTab);
    // Rebuilding throws away the genre, direction and reference entered in the generator, so it
    // happens only when the title changes, not on each of the many refreshes within one tab.
    if (title != m_generateTitle) {
        m_generateTitle = title;
        rebuildGenerate();
    }
    // Turning AI music off in the settings hides the generator; the switch is read afresh here.
    if (m_generate)
        m_generate->setVisible(AIControls::isEnabled(AIControls::Feature::music));
}

// Replaces the section instead of updating it, because a generator panel keeps the format it was
// created with.
void MusicPanel::rebuildGenerate()
{
    // Deletes the old section at once, together with its child widgets and their connections, so
    // two generators never listen to the editor side by side.
    delete m_generate;
    m_generate = new FormToolSection(m_generateTitle, kGenerateKey, false, [this] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 2, 12, 6);
        // The generator comes from a registered factory. If none is registered or it returns null,
        // the section holds just the caption about the key.
        if (const auto& make = InspectorActions::shared().musicGenerator)
            if (QWidget* generator = make(m_editor, m_editor.state().editingFormat, [this] {
                    // Runs when a generation has finished: raising the token makes the new file
                    // known to the picker.
                    m_editor.editState([](EditorState& state) { ++state.musicReloadToken; });
                }))
                column->addWidget(generator);
        column->addWidget(StyleControls::caption(
            content, QStringLiteral("Needs an ElevenLabs key (Settings \u25B8 API Keys). Generating adds the track to "
                                    "your library and selects it for the format above.")));
        return content;
    });
    // Position 1 lies between the Music section and the stretch. The cast relies on the
    // constructor having installed a vertical box layout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_generate);
}

// Asks before deleting and returns at once; the answer arrives in the handler below. The path is
// copied into that handler, so a change of lane while the box is open cannot redirect the deletion
// to another track.
void MusicPanel::confirmDelete(const QString& path)
{
    m_editor.editState([&](EditorState& state) { state.trackPendingDelete = path; });
    // At most one question is open at a time.
    if (m_confirm)
        m_confirm->close();
    m_confirm = new QMessageBox(this);
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setWindowModality(Qt::WindowModal);
    m_confirm->setWindowTitle(QStringLiteral("Delete this track?"));
    m_confirm->setText(QStringLiteral("Delete this track?"));
    m_confirm->setTextFormat(Qt::PlainText);
    m_confirm->setInformativeText(QStringLiteral("This removes the track file from your music library. It can't be "
                                                 "undone, and any listing using it will lose it."));
    QPushButton* remove = PlainAlert::addDestructiveChoice(
        *m_confirm, QStringLiteral("Delete \u201C") + MusicLibrary::displayName(path) + QStringLiteral("\u201D"),
        QStringLiteral("Cancel"));
    connect(m_confirm, &QMessageBox::finished, this, [this, box = m_confirm.data(), remove, path] {
        // Only the Delete button counts as consent; Cancel, Escape or closing the window gives a
        // different button or none.
        const bool confirmed = box->clickedButton() == remove;
        m_editor.editState([](EditorState& state) { state.trackPendingDelete.reset(); });
        if (confirmed)
            deleteTrack(path);
    });
    m_confirm->open();
}

void MusicPanel::deleteTrack(const QString& path)
{
    // Repeated here although the button is hidden for other tracks, so that no caller can remove a
    // file outside the library.
    if (!TrackFiles::isLibraryTrack(path, AppPaths::musicLibrary()))
        return;
    TrackFiles::removeLibraryTrack(path, AppPaths::musicLibrary());
    // Takes the path out of the listing as well, which would otherwise go on pointing at the
    // removed file.
    m_editor.write([&](Project& project) { TrackFiles::clearTrack(project, path); });
    m_editor.editState([](EditorState& state) {
        state.trackPendingDelete.reset();
        // Raised after the removal, so a picker that reloads no longer finds the file.
        ++state.musicReloadToken;
    });
}

// Works for any chosen track, inside the library or not, and leaves the lane's choice as it is.
void MusicPanel::exportTrack(const QString& path)
{
    SaveCopy::ask(this, QStringLiteral("Export Track"), TrackFiles::exportName(path), path);
}
