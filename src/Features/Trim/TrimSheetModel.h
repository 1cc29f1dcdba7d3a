#pragma once

#include "Features/Trim/TrimPlayer.h"
#include "Features/Trim/TrimServices.h"
#include "Models/Listing/ClipExtendMode.h"
#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/SpeedSection.h"
#include "Models/Listing/TrimPreview.h"
#include "Models/Listing/WhiteBalance.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The state and operations of the trim sheet without any widget: one video clip of a listing
// edited in a private copy and written into the clip only on save. The listing is looked up by
// id at every access through `Listing`, so a listing that went away reads and writes nothing.
// Main thread; the analyser's work runs through the scheduler and comes back to the main thread,
// and a load's results are dropped once another load has started.
class TrimSheetModel {
public:
    struct LengthMode {
        enum class Kind { fixed, automatic, custom };
        Kind kind = Kind::automatic;
        double seconds = 0;  // fixed only

        static LengthMode fixed(double s) { return {Kind::fixed, s}; }
        static LengthMode automatic() { return {Kind::automatic, 0}; }
        static LengthMode custom() { return {Kind::custom, 0}; }
        bool operator==(const LengthMode&) const = default;
    };
    static constexpr double presetLengths[] = {1, 2, 3, 4, 5, 6, 9};

    struct Snapshot {
        double inPoint = 0;
        LengthMode mode;
        double customLength = 3;
        QList<SpeedSection> sections;
        int selectedSection = 0;
        bool operator==(const Snapshot&) const = default;
    };

    enum class NudgeTarget { window, inEdge, outEdge };
    enum class Tool { select, blade };
    enum class PreviewMode { original, edited };
    enum class PanMode { center, leftToRight, rightToLeft, custom };
    // Which timeline handle a drag moves.
    enum class DragKind { window = 0, inEdge = 1, outEdge = 2 };

    struct DragAnchor {
        DragKind kind = DragKind::window;
        QPointF start;
        double inPoint = 0;
        double length = 0;
    };

    // One key press: the named keys by key, every other by the text it types, lower-cased.
    struct Key {
        enum class Code { other, escape, left, right, up, down, comma, period };
        Code code = Code::other;
        QString text;
        bool shift = false;
        bool command = false;  // Ctrl
        bool option = false;   // Alt
    };

    // Where the sheet's listing lives; both look it up by id each time.
    struct Listing {
        std::function<const Project*()> read;
        std::function<void(const std::function<void(Project&)>&)> write;
    };

    struct Services {
        Listing listing;
        TrimAnalyser* analyser = nullptr;
        TrimScheduler* scheduler = nullptr;
        TrimGrabber* grabber = nullptr;
        TrimPlayer* player = nullptr;
        // One step of the application's history that puts `before` back; absent: no history.
        std::function<void(const Project& before, const QString& name)> pushUndo;
        std::function<void()> dismiss;
        // The state changed: whatever shows it follows.
        std::function<void()> changed;
        // The subject of a still as a unit rectangle from the top left; off the main thread.
        // Absent: the reframer's salient region.
        std::function<std::optional<QRectF>(const QImage&)> findSubject;
        // The snapping preference is the application's, not the sheet's.
        bool snapping = true;
        std::function<void(bool)> snappingChanged;
    };

    TrimSheetModel(Services services, const QUuid& photoID, std::optional<RenderFormat> format);
    ~TrimSheetModel();
    TrimSheetModel(const TrimSheetModel&) = delete;
    TrimSheetModel& operator=(const TrimSheetModel&) = delete;

    // --- Showing, loading and the session step ---
    // The sheet came on screen: the first session starts and the clip loads.
    void shown();
    // The sheet goes away: its session becomes one "Trim Edits" step when it changed the listing.
    void closing();
    void load();
    void registerSessionUndo(const QString& name);
    // How many loads have started; a load's results carry its number.
    int loadNumber() const { return m_loadNumber; }

    // --- Derived values ---
    double windowLength() const;
    double windowEnd() const;
    double maxInPoint() const;
    std::optional<qsizetype> photoIndex() const;
    std::optional<ProjectPhoto> currentPhoto() const;
    QList<QUuid> videoIDs() const;
    bool sectionsActive() const;
    std::optional<TrimPreview::Spec> previewSpec() const;
    double derivedOnScreen() const;
    std::optional<WhiteBalance> currentWhiteBalance() const;
    std::optional<ClipLight> currentLight() const;
    std::optional<ClipLens> currentLens() const;
    bool sourceHasHorizontalSlack() const;
    double frameSeconds() const;

    // --- Transport ---
    void seek(double seconds);
    void step(int frames);
    void playTheCut();
    void togglePlayback();
    void shuttle(double direction);
    void stopPlayback();
    void setPreviewMode(PreviewMode mode);
    void scheduleEditedRebuild(bool debounce);
    void clampSectionsToWindow();
    // The player's position moved while playing (source or edited time, as it shows).
    void playerTicked(double itemTime);

    // --- Keys ---
    bool handleKey(const Key& key);

    // --- Edits ---
    void pushTrimUndo();
    void trimUndo();
    void trimRedo();
    void setTool(Tool tool);
    void toggleMarker();
    void setInAtPlayhead();
    void setOutAtPlayhead();
    void nudge(int frames);
    void blade(double at);
    void bladeCut(double x, double width);
    void selectSection(double at);
    double snapped(double t, double width, const QList<double>& extra = {}) const;
    void setMode(LengthMode mode);
    void setCustomLength(double seconds);
    void setInPoint(double seconds);
    void setTimelineZoom(double zoom);
    void setSnapping(bool on);

    // --- Tool column ---
    static constexpr double ratePresets[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 20, 30, 60, 120};
    // The selected section's rate, or one section over the whole window when there are none.
    void setSelectedRate(double rate);
    // Removes the cut at the start of section `index`; the section before keeps its rate.
    void removeBlade(int index);
    // Turning an extension on makes an automatic length custom, so the part it repeats stays put.
    void setExtendMode(ClipExtendMode mode);
    // A tool changed the sheet's state: the view follows, and when the change `retimed` what the
    // edited preview plays, that preview rebuilds after a pause.
    void toolEdited(bool retimed = true);
    // The eyedropper: the frame at the playhead comes up to be clicked (dropped when the sheet
    // has moved to another clip meanwhile); a click inside it, in unit coordinates from the top
    // left, samples the neutral there. Either way the frame goes.
    void armDropper();
    void pickNeutral(QPointF unit);
    void cancelDropper();
    // The shutter blur follows how the picture moves in the fastest section: estimated off the
    // main thread once per clip file and section middle (an answer for another clip is dropped).
    void estimateMotion();
    // The middle of the fastest section, when one plays faster than real time.
    std::optional<double> fastestSectionMid() const;
    // "<path>|<middle × 10, truncated>"
    static QString motionKey(const QString& path, double middle);

    // --- Timeline gestures (x in timeline points, 0 at the clip start, `width` at its end) ---
    void tapTimeline(double x, double width);
    void dragWindow(QPointF start, double dx, double width);
    void dragInEdge(QPointF start, double dx, double width);
    void dragOutEdge(QPointF start, double dx, double width);
    void dragBlade(int index, double x, double width);
    void endDrag();
    void scrubTo(double seconds);

    // --- Stage gestures: punch-in on a horizontal sheet, framing on a vertical one ---
    // `magnification` is the scale since the pinch began.
    void pinchPunch(double magnification);
    void endPinch();
    // The drag's translation in points on a stage `width` × `height`.
    void dragPunch(double dx, double dy, double width, double height);
    // The drag's translation as a fraction of the shown frame's width.
    void dragFraming(double dxFraction);
    void endStageDrag();

    // --- Vertical framing: where the 9:16 window sits over a wider picture, and how it pans ---
    // Width over height of the picture as the sheet shows it (after its quarter turns).
    double displayedAspect() const;
    // A mode's centres (Custom keeps them), and the crop preview shows the start.
    void setPanMode(PanMode mode);
    // Custom's sliders; the crop preview shows the centre being edited.
    void setPanStart(double center);
    void setPanEnd(double center);
    // A fixed crop on the subject the poster shows, found off the main thread; nothing when none
    // is found, and an answer for another clip is dropped.
    void frameOnSubject();
    // The horizontal shift of a picture `videoW` wide so that the 300-point window shows `center`.
    static double cropOffsetX(double videoW, double center);
    static constexpr double cropColumnWidth = 300;
    static constexpr double cropColumnHeight = 533;
    void setPunch(double scale);

    // --- Readouts: typed In, Out and Length ---
    void applyIn(double x);
    void applyOut(double x);
    void applyLength(double x);
    QString playheadChip() const;

    // --- Action row ---
    // Moves the window to the best start the analysis finds; the answer is dropped when the
    // sheet has moved to another visit meanwhile.
    void autoPick();
    void duplicateAsSecondShot();
    // The frame at the playhead, written off the main thread, becomes a still after the clip;
    // it joins the listing even when the sheet has closed meanwhile (then as an undo step of its
    // own), and its file is removed when the listing is gone.
    void grabFrame();

    // --- Commit and stepping ---
    void commit();
    void removeCurrentFromCut();
    void resetClipToOriginal();
    void deleteCurrentClip();
    void saveAndStep(int delta);
    void cancel();
    void setCurrentID(const QUuid& id);

    // --- State, read by the view and the tests ---
    QUuid currentID;
    std::optional<RenderFormat> format;
    std::optional<Project> sessionSnapshot;
    bool hasPlayer = false;
    bool measuring = false;  // the clip's length is being read
    double duration = 0;
    bool seekInFlight = false;
    std::optional<double> pendingSeek;
    double inPoint = 0;
    LengthMode mode;
    double customLength = 3;
    QList<QImage> filmstrip;
    std::optional<DragAnchor> dragAnchor;
    std::optional<double> punchPinchBase;
    std::optional<QPointF> dragPunchStart;
    std::optional<std::pair<double, double>> dragCenters;
    double dragDisplayFrom = 0.5;  // displayCenter as the current crop drag began
    ClipEffects::Motion rampMotion = ClipEffects::Motion::zoom();
    QString rampMotionKey;  // the last motion estimate started; a load keeps it
    PanMode panMode = PanMode::center;
    double startCenter = 0.5;
    double endCenter = 0.5;
    QImage poster;
    double posterAspect = 16.0 / 9.0;
    double displayCenter = 0.5;
    bool isPlaying = false;
    bool reversed = false;
    double speed = 1;
    QList<SpeedSection> sections;
    int selectedSection = 0;
    double timelineZoom = 1;
    Tool timelineTool = Tool::select;
    std::optional<double> bladeHoverX;
    bool freezeOn = false;
    double freezeSeconds = 2;
    int quarterTurns = 0;
    bool mirrored = false;
    double sourceFPS = 30;
    ClipExtendMode extendMode = ClipExtendMode::none;
    double playsFor = 3;
    double punch = 1;
    double punchX = 0.5;
    double punchY = 0.5;
    PreviewMode previewMode = PreviewMode::edited;
    bool returnToEditedAfterScrub = false;
    bool isBuildingPreview = false;
    // Why the edited preview could not be built (the sheet then shows the footage); plain text.
    QString previewError;
    double playheadTime = 0;
    std::optional<std::array<double, 3>> wbSample;
    double wbTemp = 6500;
    double wbTint = 0;
    double rampBlur = 0;
    ClipLens lens;
    ClipLight light;
    NudgeTarget nudgeTarget = NudgeTarget::window;
    bool snapping = true;
    double shuttleRate = 0;
    bool stopAtOut = false;
    bool loopCut = false;
    QList<Snapshot> trimUndoStack;
    QList<Snapshot> trimRedoStack;
    QList<double> markers;
    bool showDeleteConfirm = false;
    bool isPicking = false;
    bool justGrabbed = false;
    QImage dropperFrame;

private:
    const Project* listing() const;
    void write(const std::function<void(Project&)>& change);
    void changed();
    Snapshot snapshot() const;
    void applySnapshot(const Snapshot& s);
    DragAnchor anchor(DragKind kind, QPointF start);
    void pumpSeek();
    // Back to the start of what play-the-cut plays, and whether a tick at itemTime is past its end.
    void restartCut();
    bool cutEnded(double itemTime) const;
    void rebuildEditedPreview(std::optional<TrimPreview::Spec> spec);
    void applyPreviewMode();
    void loadPanState(const ProjectPhoto& photo);
    void startLoading(const ProjectPhoto& photo, int number);
    void toCustomForEdgeDrag(DragKind kind, QPointF start);
    void afterWindowDrag(bool seekToIn);
    bool stillLoading(const QUuid& id, int number) const;

    Services m_services;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<TrimScheduler::Pending> m_rebuild;
    std::shared_ptr<TrimScheduler::Pending> m_grabbedShown;
    int m_loadNumber = 0;
    int m_rebuildNumber = 0;
};
