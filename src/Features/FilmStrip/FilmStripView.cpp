/*
 * Shows one lane's film as a flow of shot tiles and marker chips and turns drags, menus and bus
 * commands into edits of the listing. The listing is read through the binding; an edit changes a
 * copy, writes it back and calls `refresh`, which lays out the tiles again and asks the media
 * loader for what is lacking. The loader's signals lead back to `refresh`, and its pass keys keep
 * that circle from starting the same work twice. Drags and builds keep a copy of the listing from
 * before and push it as a single undo step when they end. Slow work runs on a worker and comes
 * back to the main thread before anything is changed.
 */
#include "Features/FilmStrip/FilmStripView.h"
#include "Features/Shared/MediaFolderWatch.h"

#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/Shell/UndoManager.h"
#include "Features/FilmStrip/EmptyFilmCard.h"
#include "Features/FilmStrip/FilmEdits.h"
#include "Features/Shared/FilmGlyph.h"
#include "Features/FilmStrip/FilmMediaLoader.h"
#include "Features/Shared/FlowLayoutLite.h"
#include "Features/FilmStrip/MarkerChip.h"
#include "Features/FilmStrip/ShotTile.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "Support/StyleMemory.h"

#include <QDrag>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The strip grows with its rows up to this height in pixels; a longer film scrolls inside it.
constexpr int maxStripHeight = 330;
constexpr int flowSpacing = 6;

// The label has no parent until a layout takes it, so its tone is worked out from `owner`. Plain
// text keeps Qt from reading markup in what is shown, such as an error's description in the note.
QLabel* textLabel(int pixelSize, double tone, QWidget* owner)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    TextTone::set(label, TextTone::of(owner, tone));
    return label;
}

// Menu texts are shown as written: an ampersand in a blueprint's name is no mnemonic.
QString menuText(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

// The store and the undo manager may be null: without a store the blueprint button stays hidden
// and blueprints are not offered, and without either of them no undo step is pushed. A folder
// watch that comes with the binding is used as it is; otherwise the strip makes one as its own
// child.
FilmStripView::FilmStripView(Binding binding, RenderFormat format, ProjectStore* store, UndoManager* undo,
                             QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_format(format)
    , m_store(store)
    , m_undo(undo)
    , m_media(new FilmMediaLoader(this))
    , m_folders(m_binding.folders ? m_binding.folders : new MediaFolderWatch(this))
    , m_count(textLabel(10, TextTone::tertiary, this))
    , m_blueprint(new QToolButton)
    , m_menu(new QMenu(this))
    , m_addAll(new QPushButton(QStringLiteral("Add All Videos")))
    , m_note(textLabel(10, TextTone::secondary, this))
    , m_empty(new EmptyFilmCard)
    , m_scroll(new QScrollArea)
    , m_flowHost(new QWidget)
    , m_flow(new FlowLayoutLite(flowSpacing, m_flowHost))
{
    setObjectName(QStringLiteral("filmStrip"));
    setAccessibleName(enumLabel(laneOf(format)) + QStringLiteral(" film"));
    setFocusPolicy(Qt::StrongFocus);
    // The labels, buttons and cards were made without a parent. Placing them in this layout, or in
    // the header row inside it, makes them children of the strip, which then deletes them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel* title = textLabel(11, TextTone::secondary, this);
    title->setText(QStringLiteral("THE FILM"));
    QFont caption = title->font();
    caption.setWeight(QFont::DemiBold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    title->setFont(caption);
    header->addWidget(title);
    header->addWidget(m_count);
    header->addStretch(1);
    m_blueprint->setText(QStringLiteral("Blueprint"));
    m_blueprint->setIcon(FilmGlyph::icon(QStringLiteral("pencil.and.ruler"), TextTone::of(this, 0.85), 14));
    m_blueprint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_blueprint->setPopupMode(QToolButton::InstantPopup);
    m_blueprint->setMenu(m_menu);
    m_blueprint->setVisible(bool(m_store));
    // Filled each time it is about to open, so the entries follow the blueprints, the AI switch
    // and a running refinement without being kept up to date in between.
    connect(m_menu, &QMenu::aboutToShow, this, &FilmStripView::rebuildMenu);
    header->addWidget(m_blueprint);
    m_addAll->setIcon(FilmGlyph::icon(QStringLiteral("film"), TextTone::of(this, 0.85), 14));
    connect(m_addAll, &QPushButton::clicked, this, &FilmStripView::addAllVideos);
    header->addWidget(m_addAll);
    column->addLayout(header);

    m_note->setWordWrap(true);
    // A QLabel has no clicked signal, so `eventFilter` watches for the press that dismisses the
    // note.
    m_note->installEventFilter(this);
    m_note->hide();
    column->addWidget(m_note);

    column->addWidget(m_empty);
    connect(m_empty, &EmptyFilmCard::addAllClicked, this, &FilmStripView::addAllVideos);
    connect(m_empty, &EmptyFilmCard::buildClicked, this, [this] {
        const Project* project = listing();
        if (m_store && project)
            if (const std::optional<BuildBlueprint> blueprint = m_store->blueprint(*project))
                applyBlueprint(*blueprint);
    });

    m_flow->setContentsMargins(0, 2, 0, 2);
    m_flowHost->setObjectName(QStringLiteral("filmFlow"));
    m_scroll->setWidget(m_flowHost);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAccessibleName(QStringLiteral("Film shots"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_flowHost->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    column->addStretch(1);

    if (m_store) {
        // The empty card offers the listing's blueprint, which the agent or the default names.
        for (auto signal : {&ProjectStore::projectsChanged, &ProjectStore::buildBlueprintsChanged,
                            &ProjectStore::agentProfilesChanged})
            connect(m_store, signal, this, &FilmStripView::refresh);
    }
    // Each new picture refreshes the whole strip. That refresh calls the loader again, which
    // returns at once because the key of the pass has not changed.
    connect(m_media, &FilmMediaLoader::thumbsChanged, this, &FilmStripView::refresh);
    connect(m_media, &FilmMediaLoader::durationsChanged, this, &FilmStripView::refresh);
    // A shot's file renamed or deleted in another program shows as missing when the window comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive || !isVisible())
            return;
        // The pass is forced because its key holds only ids, paths and trims, and none of these
        // changes when another program deletes or rewrites a file.
        if (const Project* project = listing())
            m_media->loadThumbs(project->media(m_format), true);
    });
    // And at once when a file goes from (or comes back to) the folders the shots lie in.
    connect(m_folders, &MediaFolderWatch::changed, this, [this] {
        // A hidden strip can skip this: `showEvent` forces a pass when it comes back.
        if (!isVisible())
            return;
        if (const Project* project = listing())
            m_media->loadThumbs(project->media(m_format), true);
    });
    connect(&CommandBus::shared(), &CommandBus::posted, this, [this](const QString& name) { onCommand(name); });
    // The strip is not visible yet, so this sets up the tiles without reading any media; the first
    // `showEvent` starts the loader.
    refresh();
}

FilmStripView::~FilmStripView() = default;

// The closure holds the ledger weakly and gives null once it has been destroyed, which makes
// `refineRooms` return before it spends anything.
void FilmStripView::setLedger(SpendLedger* ledger)
{
    QPointer<SpendLedger> held(ledger);
    m_ledgerSource = [held] { return held.data(); };
}

// One shot gives "1 shot", while 0 and 3 give "0 shots" and "3 shots".
QString FilmStripView::countText(qsizetype shots)
{
    return QStringLiteral("%1 shot%2 \u00B7 plays left to right, top to bottom")
        .arg(shots)
        .arg(shots == 1 ? QString() : QStringLiteral("s"));
}

// The pointer is borrowed from the binding and may be null. Code that needs the state from before
// an edit copies the listing first instead of keeping this pointer.
const Project* FilmStripView::listing() const
{
    return m_binding.read ? m_binding.read() : nullptr;
}

// The change works on a copy, so one that reports false or ends up equal to the listing is dropped
// without a write. The refresh also runs when the write is refused, which puts the stored listing
// back on screen. The result is true only when the binding accepted the write.
bool FilmStripView::edit(const std::function<bool(Project&)>& change)
{
    const Project* current = listing();
    if (!current)
        return false;
    Project copy = *current;
    if (!change(copy) || copy == *current)
        return false;
    const bool written = m_binding.write && m_binding.write(copy);
    refresh();
    return written;
}

// Expects the listing as it was before the change, and compares it with the present one: a drag
// that ends where it began, or a build that alters nothing, leaves no empty step in the undo
// history.
void FilmStripView::pushStep(const Project& snapshot, const QString& name)
{
    const Project* current = listing();
    if (!m_store || !m_undo || !current || *current == snapshot)
        return;
    ListingSnapshotUndo::push(*m_undo, *m_store, snapshot, name);
}

// --- Drags ---

void FilmStripView::beginDrag(const QUuid& id)
{
    const Project* current = listing();
    if (!current)
        return;
    // Both are set before the refresh, which dims the dragged tile by this id. The copy must be
    // taken before the first reorder, as it is what undo returns to.
    m_draggedID = id;
    m_preDragProject = *current;
    refresh();
}

void FilmStripView::dragEntered(const QUuid& target)
{
    if (!m_draggedID)
        return;
    // Every tile entered rewrites the listing at once, so the strip shows the new order during the
    // drag. No undo step is made here: passing over five tiles may write five times, yet
    // `commitDrag` pushes one step for the whole move.
    const QUuid dragged = *m_draggedID;
    edit([&](Project& project) { return FilmEdits::performReorder(project, m_format, dragged, target); });
}

void FilmStripView::commitDrag()
{
    // A drop on a tile gets here twice, first through the tile's `dropped` signal and again when
    // `exec` returns in `startDrag`. Taking the snapshot out with `exchange` makes the second call
    // find none, so the step is pushed once.
    m_draggedID.reset();
    const std::optional<Project> snapshot = std::exchange(m_preDragProject, std::nullopt);
    if (snapshot)
        pushStep(*snapshot, undoReorder);
    refresh();
}

void FilmStripView::startDrag(const QUuid& id)
{
    // The drag is owned by this tile and `exec` does not return until it ends, while reorders
    // refresh the strip underneath. `syncTiles` reuses the tile of an id that is still placed, so
    // a reorder does not delete the source in the middle of its own drag.
    FilmTileBase* source = tile(id);
    if (!source)
        return;
    beginDrag(id);
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    // The strip's own handlers go by `m_draggedID` and do not read this text back.
    mime->setText(id.toString(QUuid::WithoutBraces).toUpper());
    drag->setMimeData(mime);
    drag->setPixmap(source->grab());
    drag->setHotSpot(QPoint(source->width() / 2, source->height() / 2));
    // However it ends (on a tile, between tiles, outside the strip, Escape), the drag is over.
    drag->exec(Qt::MoveAction);
    commitDrag();
}

// --- Membership and markers ---

void FilmStripView::removeFromFilm(const QUuid& id)
{
    edit([&](Project& project) { return FilmEdits::removeFromFilm(project, m_format, id); });
}

void FilmStripView::addAllVideos()
{
    edit([&](Project& project) { return FilmEdits::addAllVideos(project, m_format); });
}

void FilmStripView::followIntro()
{
    edit([&](Project& project) { return FilmMarkers::followIntro(project, m_format); });
}

// --- Blueprints ---

void FilmStripView::applyBlueprint(const BuildBlueprint& blueprint)
{
    const Project* current = listing();
    if (!current)
        return;
    // An empty pick ends here, so a blueprint that finds no shots leaves the present film as it
    // is.
    const QList<QUuid> ids = FilmBuild::pick(*current, blueprint);
    if (ids.isEmpty())
        return;
    // A full copy, because the edit below may replace what `current` points to, and the undo step
    // needs the earlier state.
    const Project snapshot = *current;
    edit([&](Project& project) { return FilmBuild::applyBuild(project, m_format, ids); });
    recordBuild(snapshot, blueprint, undoBuild);
}

void FilmStripView::recordBuild(const Project& snapshot, const BuildBlueprint& blueprint, const QString& step)
{
    // The listing is read again so that the style memory gets the film as stored after the edit,
    // not the state before it. This must stay behind the edit in both build paths.
    if (const Project* built = listing())
        StyleMemory::recordProposal(*built, m_format, &blueprint, StyleMemory::folder(), StyleMemory::isEnabled());
    pushStep(snapshot, step);
}

void FilmStripView::buildAndPreview(const BuildBlueprint& blueprint)
{
    const Project* current = listing();
    if (!current)
        return;
    const QList<QUuid> ids = FilmBuild::pick(*current, blueprint);
    if (ids.isEmpty())
        return;
    // Stays empty unless the blueprint opens wide. The worker then has nothing to measure and
    // returns an empty map, so both cases finish through the same function.
    QList<FilmBuild::TrimCandidate> candidates;
    if (blueprint.trimPolicy == BuildBlueprint::TrimPolicy::openWide) {
        // The candidates depend on which shots the film holds, so the picked ids are set on a
        // throwaway copy; the stored listing is untouched until the lengths are known.
        Project trial = *current;
        trial.setFilm(ids, m_format);
        candidates = FilmBuild::openWideCandidates(trial, m_format);
    }
    // The lengths are read first and the build is made afterwards in one turn, so its undo step
    // holds exactly the build and no later edit, and no trim lands after an undo.
    Tasks::shared().run(
        [candidates](std::stop_token stop) {
            FilmBuild::Durations durations;
            for (const FilmBuild::TrimCandidate& candidate : candidates) {
                // A stop keeps the lengths measured so far; shots not reached simply have no
                // entry.
                if (stop.stop_requested())
                    break;
                durations.insert(FilmBuild::durationKey(candidate), FilmMediaLoader::trackSeconds(candidate.path));
            }
            return durations;
        },
        this,
        [this, blueprint, ids](FilmBuild::Durations durations) { finishBuildAndPreview(blueprint, ids, durations); });
}

void FilmStripView::finishBuildAndPreview(const BuildBlueprint& blueprint, const QList<QUuid>& ids,
                                          const FilmBuild::Durations& durations)
{
    // The listing is read afresh, since it may have changed or gone while the lengths were
    // measured. The ids are those picked before the wait, the same ones the lengths were read for.
    // The finished signal is sent on both ways out.
    const Project* current = listing();
    if (!current) {
        emit buildAndPreviewFinished();
        return;
    }
    // Taken after the wait, so edits made in the meantime are part of it and undoing the build
    // does not lose them.
    const Project snapshot = *current;
    edit([&](Project& project) {
        FilmBuild::applyBuildAndPreview(project, m_format, blueprint, ids, durations);
        // Reporting true leaves the decision to `edit`, which still writes nothing if the copy
        // came out equal.
        return true;
    });
    recordBuild(snapshot, blueprint, undoBuildAndPreview);
    // Posted after the edit, so whoever answers the command finds the built film in the listing.
    CommandBus::shared().post(CommandName::previewDraft, CommandName::autoPreviewPayload(laneOf(m_format)));
    emit buildAndPreviewFinished();
}

void FilmStripView::refineRooms()
{
    // Checks come before any request is made: without a store, a ledger or a listing nothing
    // happens, and `m_refining` lets only one analysis run at a time from this strip.
    const Project* current = listing();
    SpendLedger* spend = m_ledgerSource ? m_ledgerSource() : nullptr;
    if (!m_store || !spend || !current || m_refining)
        return;
    // The menu item is off with the switch, but a command may still arrive.
    if (!AIControls::isEnabled(AIControls::Feature::rooms, m_store->defaults()))
        return;
    // A refusal takes the place of the result note, and the finished signal is still sent although
    // no analysis was started.
    if (const std::optional<QString> refusal = FilmBuild::budgetRefusal(*spend)) {
        m_refineNote = refusal;
        refresh();
        emit refineFinished();
        return;
    }
    RoomAnalyser analyser = m_analyser;
    if (!analyser) {
        // The connection and the switch are read here and captured by value, so the worker does
        // not go back to the settings. The analysis therefore sees the switch as it stood at the
        // start, even if it is turned off while running.
        const ClaudeConnection connection = ClaudeConnection::saved(m_store->defaults());
        const bool switchedOn = ClaudeTagger::anthropicSwitchedOn();
        analyser = [connection, switchedOn](const Project& project) {
            return ClaudeTagger::analyseRooms(project, connection, [switchedOn] { return switchedOn; });
        };
    }
    m_refining = true;
    refresh();
    // The strip, the store and the ledger can each be destroyed during the request, so the answer
    // checks all three before using them.
    QPointer<FilmStripView> self(this);
    QPointer<ProjectStore> store(m_store.data());
    QPointer<SpendLedger> ledger(spend);
    // The store receives the answer, so a paid analysis is booked even when the strip has gone.
    Tasks::shared().run([analyser, copy = *current](std::stop_token) { return analyser(copy); }, m_store.data(),
                        [self, store, ledger](std::expected<ClaudeTagger::RoomAnalysis, ClaudeError> result) {
                            QString note;
                            if (result) {
                                // Booking comes before the check for the strip, as it needs only
                                // the store and the ledger.
                                if (store && ledger)
                                    ClaudeTagger::bookAndApply(*result, *store, *ledger);
                                note = FilmBuild::refinedNote(result->verdicts.size());
                            } else {
                                note = result.error().description();
                            }
                            // What follows only updates this widget, so it is the part that can be
                            // dropped when the strip has gone.
                            if (!self)
                                return;
                            self->m_refining = false;
                            self->m_refineNote = note;
                            self->refresh();
                            emit self->refineFinished();
                        });
}

void FilmStripView::manageBlueprints()
{
    // The flag stays true while the manager is open: the opener gets a callback that clears it on
    // closing. With no opener set it falls back to false at once. The callback holds the strip
    // weakly because the manager may close after the strip is gone.
    m_showBlueprints = true;
    if (!m_managerOpener) {
        m_showBlueprints = false;
        return;
    }
    QPointer<FilmStripView> self(this);
    m_managerOpener([self] {
        if (self)
            self->m_showBlueprints = false;
    });
}

void FilmStripView::clearNote()
{
    m_refineNote.reset();
    refresh();
}

void FilmStripView::onCommand(const QString& name)
{
    // Each strip listens to the same shared bus, so the visibility check keeps a hidden lane from
    // rebuilding its film along with the one on screen.
    if (name != CommandName::buildBlueprint || !isVisible() || !m_store)
        return;
    const Project* current = listing();
    if (!current)
        return;
    if (const std::optional<BuildBlueprint> blueprint = m_store->blueprint(*current))
        applyBlueprint(*blueprint);
}

void FilmStripView::rebuildMenu()
{
    // Clearing also deletes the old actions, which the menu owns, and their connections go with
    // them, so repeated filling does not stack up handlers.
    m_menu->clear();
    const Project* current = listing();
    if (!m_store || !current)
        return;
    const bool roomsOn = AIControls::isEnabled(AIControls::Feature::rooms, m_store->defaults());
    for (const FilmBuild::MenuItem& item :
         FilmBuild::menuItems(m_store->blueprint(*current), m_store->buildBlueprints(), m_refining, roomsOn)) {
        if (item.action == FilmBuild::MenuAction::divider) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(menuText(item.text));
        action->setEnabled(item.enabled);
        switch (item.action) {
        case FilmBuild::MenuAction::buildAndPreview:
            // The blueprint is copied into the closure because the list of items is a temporary
            // that ends with this loop, long before the action is triggered. Both build entries
            // must carry a blueprint, as it is read without a check.
            connect(action, &QAction::triggered, this, [this, b = *item.blueprint] { buildAndPreview(b); });
            break;
        case FilmBuild::MenuAction::build:
            connect(action, &QAction::triggered, this, [this, b = *item.blueprint] { applyBlueprint(b); });
            break;
        case FilmBuild::MenuAction::refineRooms:
            connect(action, &QAction::triggered, this, &FilmStripView::refineRooms);
            break;
        case FilmBuild::MenuAction::manage:
            connect(action, &QAction::triggered, this, &FilmStripView::manageBlueprints);
            break;
        case FilmBuild::MenuAction::divider: break;
        }
    }
}

// Fills the menu without opening it, giving a caller the same entries a click on the button would
// show.
QMenu* FilmStripView::blueprintMenu()
{
    rebuildMenu();
    return m_menu;
}

// --- Context menus ---

QMenu* FilmStripView::contextMenuFor(const QUuid& id)
{
    const Project* current = listing();
    if (!current)
        return nullptr;
    delete m_contextMenu;
    if (FilmMarkers::isMarker(id)) {
        // Of the markers only the main voice chip has a menu; the intro and the section chips give
        // null, and `showContextMenu` then opens nothing.
        if (id == FilmMarkers::introMarkerID() || !FilmMarkers::isMainVoice(*current, m_format, id))
            return nullptr;
        m_contextMenu = new QMenu(this);
        QAction* follow = m_contextMenu->addAction(QStringLiteral("Follow the Intro (automatic)"));
        // A narration without a start shot of its own already follows the intro, so there is
        // nothing to reset and the entry is greyed out.
        follow->setEnabled(FilmMarkers::voiceover(*current, m_format).startAtShot.has_value());
        connect(follow, &QAction::triggered, this, &FilmStripView::followIntro);
        return m_contextMenu;
    }
    m_contextMenu = new QMenu(this);
    connect(m_contextMenu->addAction(QStringLiteral("Remove from Film")), &QAction::triggered, this,
            [this, id] { removeFromFilm(id); });
    const auto item = std::ranges::find(current->photos, id, &ProjectPhoto::id);
    // This entry is a hint, not a command: it is disabled and has no handler, and it is added for
    // videos only.
    if (item != current->photos.end() && item->kind == MediaKind::video)
        m_contextMenu->addAction(QStringLiteral("Trim, speed, and effects live on the tile's menu in the library."))
            ->setEnabled(false);
    return m_contextMenu;
}

void FilmStripView::showContextMenu(const QUuid& id, const QPoint& globalPos)
{
    // `popup` returns at once while the menu is still open, which is why the menu is kept in a
    // member and not on the stack.
    if (QMenu* menu = contextMenuFor(id))
        menu->popup(globalPos);
}

// --- What is on screen ---

QList<QUuid> FilmStripView::itemIDs() const { return m_order; }

// Null for an id that is not on screen; `startDrag` relies on this to ignore unknown ids.
FilmTileBase* FilmStripView::tile(const QUuid& id) const { return m_tiles.value(id); }

QString FilmStripView::shownCountText() const { return m_count->text(); }

// The flag fixes the tile's real type, and `syncTiles` later casts by the same distinction without
// checking. A marker id must therefore always be placed with false and a shot id with true.
FilmTileBase* FilmStripView::makeTile(const QUuid& id, bool shot)
{
    FilmTileBase* tile = nullptr;
    if (shot) {
        auto* shotTile = new ShotTile(id, m_flowHost);
        connect(shotTile, &ShotTile::removeClicked, this, &FilmStripView::removeFromFilm);
        tile = shotTile;
    } else {
        tile = new MarkerChip(id, m_flowHost);
    }
    connect(tile, &FilmTileBase::dragRequested, this, &FilmStripView::startDrag);
    connect(tile, &FilmTileBase::dragEntered, this, &FilmStripView::dragEntered);
    connect(tile, &FilmTileBase::dropped, this, &FilmStripView::commitDrag);
    connect(tile, &FilmTileBase::contextMenuAsked, this, &FilmStripView::showContextMenu);
    return tile;
}

void FilmStripView::syncTiles(const Project& project, const QList<ProjectPhoto>& cut)
{
    // Walks the film once and builds the new order beside the old one, taking reused tiles out of
    // `m_tiles` as it goes. For shots A, B and C with the intro before A and a voice after B, the
    // order becomes intro, A, B, voice, C. Tiles that nobody took by the end belong to shots or
    // markers no longer in the strip.
    const MarkerPass pass = FilmMarkers::markerPass(project, m_format, cut, m_media->voDurations());
    const FormatStyle& style = project.style(m_format);
    QList<QUuid> order;
    QHash<QUuid, FilmTileBase*> tiles;
    QList<QWidget*> widgets;
    auto place = [&](const QUuid& id, bool shot) -> FilmTileBase* {
        FilmTileBase* tile = m_tiles.take(id);
        if (!tile)
            tile = makeTile(id, shot);
        tiles.insert(id, tile);
        order.append(id);
        widgets.append(tile);
        // With no drag running the optional is empty and equals no id, so this also takes the
        // dimming off again after a drag.
        tile->setDimmed(m_draggedID == id);
        return tile;
    };
    auto placeIntro = [&] {
        auto* chip = static_cast<MarkerChip*>(place(FilmMarkers::introMarkerID(), false));
        chip->present(style.introPresentation == IntroPresentation::overTitle ? QStringLiteral("character.cursor.ibeam")
                                                                               : QStringLiteral("rectangle.center.inset.filled"),
                      QStringLiteral("INTRO"), MarkerChip::introColor());
    };
    auto placeVoices = [&](MarkerAnchor::Kind side, const QUuid& shot) {
        // Several voices may share one anchor; they then stand side by side in the order of the
        // pass, the main track first.
        for (const auto& [sentinel, anchor] : pass.voices)
            if (anchor == MarkerAnchor{side, shot}) {
                auto* chip = static_cast<MarkerChip*>(place(sentinel, false));
                chip->present(QStringLiteral("waveform.and.mic"), FilmMarkers::voiceTitle(project, m_format, sentinel),
                              MarkerChip::narrationColor());
            }
    };
    for (int i = 0; i < cut.size(); ++i) {
        const ProjectPhoto& shot = cut[i];
        // Where the intro and a voice share the same side of a shot, the intro is placed first and
        // so stands to the left.
        if (pass.intro == MarkerAnchor::before(shot.id))
            placeIntro();
        placeVoices(MarkerAnchor::Kind::before, shot.id);
        auto* tile = static_cast<ShotTile*>(place(shot.id, true));
        const auto covered = pass.coverage.constFind(shot.id);
        // Three states reach the tile: covered, the shot where a track runs out, and no value for
        // a shot no track reaches. Folding the missing entry into false would mark untouched shots
        // as running out.
        tile->present(i, shot, m_media->thumb(shot),
                      covered == pass.coverage.constEnd() ? std::nullopt : std::optional<bool>(*covered),
                      m_media->isMissing(shot));
        if (pass.intro == MarkerAnchor::after(shot.id))
            placeIntro();
        placeVoices(MarkerAnchor::Kind::after, shot.id);
    }
    // The call may come from one of these tiles' own signals, such as a click on its remove
    // button, so deletion waits for the event loop. Hiding takes the tile off the screen at once.
    for (FilmTileBase* gone : std::as_const(m_tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = tiles;
    // Most refreshes bring only a new picture or colour, and an unchanged order then leaves the
    // layout alone.
    if (order != m_order) {
        m_order = order;
        m_flow->setOrder(widgets);
    }
    // Qt keeps a child hidden when it is created under a parent that is already visible, so new
    // tiles must be shown explicitly.
    for (QWidget* widget : widgets)
        widget->show();
}

void FilmStripView::refresh()
{
    // Without a listing the strip keeps what it showed last.
    const Project* project = listing();
    if (!project)
        return;
    const QList<ProjectPhoto> cut = project->media(m_format);
    m_count->setText(countText(cut.size()));
    m_blueprint->setVisible(bool(m_store));
    m_addAll->setVisible(!cut.isEmpty());
    m_note->setVisible(m_refineNote.has_value());
    m_note->setText(m_refineNote.value_or(QString()));

    const bool empty = cut.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    if (empty) {
        std::optional<QString> name;
        if (m_store)
            if (const std::optional<BuildBlueprint> blueprint = m_store->blueprint(*project))
                name = blueprint->name;
        m_empty->setBlueprint(name);
    }
    // Runs for an empty film too, so the tile of the last shot is removed along with its markers.
    syncTiles(*project, cut);
    fitStripHeight();
    QStringList files;
    for (const ProjectPhoto& item : cut)
        files.append(item.path);
    if (m_folders)
        m_folders->follow(this, files);
    // A hidden strip keeps its tiles current but reads no media. While visible, both calls return
    // early if the shots or tracks are those of the last pass.
    if (isVisible()) {
        m_media->loadThumbs(cut);
        m_media->loadDurations(FilmMarkers::voTrackPaths(*project, m_format));
    }
}

void FilmStripView::fitStripHeight()
{
    // The strip's own width less its margins: the scroll area may not be laid out yet.
    const QMargins margins = layout()->contentsMargins();
    // With side margins of 12, a strip 600 wide leaves 576 for the flow. The lower bound of 1
    // covers a strip narrower than its margins.
    const int width = std::max(1, this->width() - margins.left() - margins.right());
    // Rows that need 200 pixels give a height of 200; rows that need 500 are held at 330.
    m_scroll->setFixedHeight(std::min(maxStripHeight, m_flow->heightForWidth(width)));
}

// --- Events ---

void FilmStripView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const Project* project = listing();
    if (!project)
        return;
    // Files may have changed while the strip was hidden, so both passes are forced. Pictures whose
    // file date, path and trim still match are not made again.
    m_media->loadThumbs(project->media(m_format), true);
    m_media->loadDurations(FilmMarkers::voTrackPaths(*project, m_format), true);
}

void FilmStripView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends the reading but keeps the finished pictures and lengths for the next time the strip is
    // shown.
    m_media->stop();
}

void FilmStripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes how many tiles fit in a row, and with it the number of rows and the
    // height.
    fitStripHeight();
}

void FilmStripView::keyPressEvent(QKeyEvent* event)
{
    // Escape ends the drag without taking it back: the moves already written stay, and
    // `commitDrag` makes them one undo step.
    if (event->key() == Qt::Key_Escape && m_draggedID) {
        commitDrag();
        return;
    }
    if (m_undo && event->matches(QKeySequence::Undo)) {
        m_undo->undo();
        return;
    }
    if (m_undo && event->matches(QKeySequence::Redo)) {
        m_undo->redo();
        return;
    }
    // Other keys, and the undo keys when there is no undo manager, go on to the base class, which
    // passes them to the parent widget.
    QWidget::keyPressEvent(event);
}

bool FilmStripView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_note && event->type() == QEvent::MouseButtonPress) {
        clearNote();
        // True ends the event here, so the label does not handle the press as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
