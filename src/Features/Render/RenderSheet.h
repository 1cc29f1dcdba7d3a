#pragma once

#include "Features/Render/ClipReorderList.h"
#include "Features/Render/ClipThumbnails.h"
#include "Features/Render/DraftPreview.h"
#include "Services/Composition/RenderChoices.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DraftPlayerDialog;
class PresetRow;
class ProjectStore;
class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RenderCoordinator;
class RenderLaunch;
class VideoGenerator;

// The sheet in which the user picks the deliverables of one listing's lane and starts the render:
// the lane's presets with their lengths, the rough render time, the cover, 4K and clean-copy
// options and the output folder; the draft preview and the shot reorder list. "Start Render"
// prices the AI clips off the main thread and hands one request to the coordinator; the sheet
// owns that launch, so closing it while pricing starts nothing. Window-modal over its parent.
class RenderSheet : public QDialog {
    Q_OBJECT
public:
    struct Services {
        DraftPreview::Services draft;
        ClipThumbnails::Loader thumbnails;
        // The live image-to-video back end, or none; called on a worker (it reads the keyring).
        std::function<std::unique_ptr<VideoGenerator>()> liveGenerator;
        QString clipCache;  // where AI clips are looked for when pricing
        // The folder picker; none when the user cancels.
        std::function<std::optional<QString>(QWidget* parent)> chooseFolder;

        static Services builtIn();
    };
    // Writes the whole listing back (the reorder list's only edit).
    using Write = std::function<void(const Project& listing)>;

    RenderSheet(ProjectStore& store, RenderCoordinator& coordinator, const QUuid& listingID, RenderFormatLane lane,
                bool autoPreview, Write write, Services services, QWidget* parent = nullptr);
    ~RenderSheet() override;

    // The listing as the store has it now; null once it is gone.
    const Project* listing() const;
    const RenderChoices& choices() const { return m_choices; }
    QList<SharePreset> presets() const;
    QString outputPath() const { return m_outputPath; }
    std::optional<QString> configError() const { return m_configError; }
    const DraftPreview& draft() const { return *m_draft; }
    bool isLaunching() const;
    bool isReordering() const { return m_reordering; }

    // The presets ticked when the sheet comes on screen.
    void configureDefaults();
    void setTicked(const SharePreset& preset, bool ticked);
    void setReordering(bool on);
    void chooseDestination();
    void launchRender();
    // The user has already gone on over this month's budget to open this sheet: its render is
    // not asked about the budget again.
    void allowOverBudget();
    void startPreview(RenderVariant variant);

    // For tests and the accessibility bus.
    PresetRow* row(const QString& presetID) const;
    QPushButton* startButton() const { return m_start; }
    // Why Start Render is off for an empty cut; hidden otherwise.
    QLabel* emptyCutLabel() const { return m_emptyCut; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* previewButton() const { return m_preview; }
    QToolButton* reorderButton() const { return m_reorder; }
    QCheckBox* coverSwitch() const { return m_cover; }
    QCheckBox* fourKSwitch() const { return m_fourK; }
    QCheckBox* cleanCopySwitch() const { return m_clean; }
    QLabel* renderTimeLabel() const { return m_renderTime; }
    QLabel* estimateNote() const { return m_freeNote; }
    QLabel* busyLabel() const { return m_busy; }
    QLabel* stageLabel() const { return m_stage; }
    ClipReorderList* reorderList() const { return m_reorderList; }
    ClipThumbnails* thumbnails() const { return m_thumbnails; }
    QMessageBox* outputAlert() const;
    DraftPlayerDialog* player() const;

signals:
    // The request went to the coordinator.
    void launched();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildRows();
    void refresh();
    void refreshOptions(const Project& listing);
    void refreshButtons(const Project& listing);
    void setConfigError(std::optional<QString> error);
    void showOutputGrace();
    void recomputeOutputPath();

    ProjectStore& m_store;
    QPointer<RenderCoordinator> m_coordinator;
    QUuid m_listingID;
    Write m_write;
    Services m_services;
    bool m_autoPreview;
    bool m_autoPreviewFired = false;
    bool m_reordering = false;
    RenderChoices m_choices;
    std::optional<QString> m_configError;
    QString m_outputPath;
    QList<QString> m_rowIDs;

    ClipThumbnails* m_thumbnails;
    DraftPreview* m_draft;
    RenderLaunch* m_launch;
    QPointer<DraftPlayerDialog> m_player;
    QPointer<QMessageBox> m_outputAlert;

    QLabel* m_title;
    QLabel* m_header;
    QToolButton* m_reorder;
    QWidget* m_presetScroll;
    QVBoxLayout* m_presetColumn;
    QHash<QString, PresetRow*> m_rows;
    ClipReorderList* m_reorderList;
    QLabel* m_freeNote;
    QWidget* m_renderTimeRow;
    QLabel* m_renderTime;
    QLabel* m_aiVaries;
    QCheckBox* m_cover;
    QCheckBox* m_fourK;
    QLabel* m_fourKNote;
    QCheckBox* m_clean;
    QLabel* m_outputLabel;
    QLabel* m_error;
    QLabel* m_busy;
    QLabel* m_emptyCut;
    QWidget* m_stageRow;
    QLabel* m_stage;
    QPushButton* m_cancel;
    QToolButton* m_preview;
    QPushButton* m_start;
};
