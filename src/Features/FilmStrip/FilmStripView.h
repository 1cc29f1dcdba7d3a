#pragma once

#include "Features/FilmStrip/FilmBuild.h"
#include "Features/FilmStrip/FilmMarkers.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeTagger.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <expected>
#include <functional>
#include <optional>

class EmptyFilmCard;
class FilmMediaLoader;
class MediaFolderWatch;
class FilmTileBase;
class FlowLayoutLite;
class ProjectStore;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class SpendLedger;
class UndoManager;

// The film strip of the Cinema or Reel lane: the lane's cut as numbered shot tiles that play
// left to right, top to bottom, with the intro and voice-over markers between them and a
// narration bar under every shot. Shots and markers are dragged into place live; a drag ends,
// however it ends, in one "Reorder Film" step. The header's "Blueprint" menu builds the film
// from a saved blueprint, builds and previews it, or refines the rooms with the language model.
class FilmStripView : public QWidget {
    Q_OBJECT
public:
    // How the strip reads and writes its listing: `read` answers the listing as it stands (null
    // once it is gone); `write` replaces it and answers whether that was taken.
    struct Binding {
        std::function<const Project*()> read;
        std::function<bool(const Project&)> write;
        MediaFolderWatch* folders = nullptr;  // the window's watch of the media's folders; without one, its own
    };
    // Runs on a worker: the room analysis of a copy of the listing.
    using RoomAnalyser = std::function<std::expected<ClaudeTagger::RoomAnalysis, ClaudeError>(const Project&)>;
    // Shows the blueprint manager; `closed` is called once it has gone.
    using ManagerOpener = std::function<void(std::function<void()> closed)>;

    static inline const QString undoReorder = QStringLiteral("Reorder Film");
    static inline const QString undoBuild = QStringLiteral("Build Film");
    static inline const QString undoBuildAndPreview = QStringLiteral("Build & Preview");

    // Without a store there is no blueprint menu and no undo; without a history no undo steps.
    FilmStripView(Binding binding, RenderFormat format, ProjectStore* store, UndoManager* undo,
                  QWidget* parent = nullptr);
    ~FilmStripView() override;

    // The ledger of paid calls, asked each time it is needed; the strip works without one.
    void setLedgerSource(std::function<SpendLedger*()> source) { m_ledgerSource = std::move(source); }
    void setLedger(SpendLedger* ledger);
    void setManagerOpener(ManagerOpener opener) { m_managerOpener = std::move(opener); }
    void setRoomAnalyser(RoomAnalyser analyser) { m_analyser = std::move(analyser); }

    RenderFormat format() const { return m_format; }
    // "3 shots · plays left to right, top to bottom".
    static QString countText(qsizetype shots);

    // --- Actions (the tiles, menus and keys call these) ---
    void refresh();
    // A drag of a shot or marker starts: the tile dims and the listing is kept as it is now.
    void beginDrag(const QUuid& id);
    // The pointer of a strip drag entered a tile: one live move.
    void dragEntered(const QUuid& target);
    // The drag ended, wherever: the tile undims and one "Reorder Film" step is kept when the
    // listing changed since the drag began.
    void commitDrag();
    void removeFromFilm(const QUuid& id);
    void addAllVideos();
    void followIntro();
    void applyBlueprint(const BuildBlueprint& blueprint);
    // Reads the clip lengths first, then makes the whole build in one turn and asks the editor
    // for the render sheet of this lane with a draft preview.
    void buildAndPreview(const BuildBlueprint& blueprint);
    void refineRooms();
    void manageBlueprints();
    void clearNote();

    // --- What is on screen, for tests and tools ---
    // Ids of the strip's tiles in flow order: shot ids and marker sentinels.
    QList<QUuid> itemIDs() const;
    FilmTileBase* tile(const QUuid& id) const;
    QString shownCountText() const;
    EmptyFilmCard* emptyCard() const { return m_empty; }
    QScrollArea* stripArea() const { return m_scroll; }
    QPushButton* addAllButton() const { return m_addAll; }
    QToolButton* blueprintButton() const { return m_blueprint; }
    // The menu as it would open now.
    QMenu* blueprintMenu();
    // The context menu of a tile as it would open now; null when the tile has none.
    QMenu* contextMenuFor(const QUuid& id);
    const std::optional<QString>& refineNote() const { return m_refineNote; }
    QLabel* noteLabel() const { return m_note; }
    bool isRefiningRooms() const { return m_refining; }
    bool isManagingBlueprints() const { return m_showBlueprints; }
    const std::optional<QUuid>& draggedID() const { return m_draggedID; }
    FilmMediaLoader& media() const { return *m_media; }

signals:
    // A Build & Preview made its build (or found the listing gone).
    void buildAndPreviewFinished();
    void refineFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Project* listing() const;
    // Applies a change to a copy and writes it back when it changed anything.
    bool edit(const std::function<bool(Project&)>& change);
    void pushStep(const Project& snapshot, const QString& name);
    // A build's proposal goes to the style memory, and its step is kept when it changed the film.
    void recordBuild(const Project& snapshot, const BuildBlueprint& blueprint, const QString& step);
    void startDrag(const QUuid& id);
    void showContextMenu(const QUuid& id, const QPoint& globalPos);
    void rebuildMenu();
    void syncTiles(const Project& project, const QList<ProjectPhoto>& cut);
    FilmTileBase* makeTile(const QUuid& id, bool shot);
    void fitStripHeight();
    void finishBuildAndPreview(const BuildBlueprint& blueprint, const QList<QUuid>& ids,
                               const FilmBuild::Durations& durations);
    void onCommand(const QString& name);

    Binding m_binding;
    RenderFormat m_format;
    QPointer<ProjectStore> m_store;
    QPointer<UndoManager> m_undo;
    std::function<SpendLedger*()> m_ledgerSource;
    ManagerOpener m_managerOpener;
    RoomAnalyser m_analyser;

    std::optional<QUuid> m_draggedID;
    std::optional<Project> m_preDragProject;
    bool m_showBlueprints = false;
    bool m_refining = false;
    std::optional<QString> m_refineNote;

    FilmMediaLoader* m_media;
    QPointer<MediaFolderWatch> m_folders;  // the window's may go first as the window closes
    QLabel* m_count;
    QToolButton* m_blueprint;
    QMenu* m_menu;
    QPushButton* m_addAll;
    QLabel* m_note;
    EmptyFilmCard* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_flowHost;
    FlowLayoutLite* m_flow;
    QHash<QUuid, FilmTileBase*> m_tiles;
    QList<QUuid> m_order;
    QPointer<QMenu> m_contextMenu;
};
