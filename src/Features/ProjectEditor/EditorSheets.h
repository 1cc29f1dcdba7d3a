#pragma once

#include "Features/ProjectEditor/EditorCommands.h"
#include "Features/ProjectEditor/RenderStart.h"
#include "Models/Listing/RenderFormat.h"
#include "Support/SpendLedger.h"

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class BusyOverlay;
class EditorToast;
class ProjectStore;
class QWidget;

// Shows what the editor's state asks for: the name sheets for a preset and a custom label, the
// four alerts, the busy overlay and the toast, and it hands the sheets that other parts of the
// application make (render, pre-flight, property lookup, clip setup) to their openers. Each
// surface follows its own state: it opens when the state asks, and closing it puts the
// state back. Sheets and alerts are window-modal over the editor.
class EditorSheets : public QObject {
    Q_OBJECT
public:
    using Closed = std::function<void()>;
    // What other parts of the application show or run. A sheet's opener is handed `closed`, to
    // call once its sheet has gone; until then the request stays. Without an opener a request
    // stays unanswered.
    struct Openers {
        RenderStart::SheetOpener renderSheet;
        // The review gets a copy of the listing, so it cannot change it.
        std::function<void(const Project& listing, Closed closed)> preflight;
        std::function<void(const QUuid& listingID, Closed closed)> propertyLookup;
        std::function<void(const QUuid& listingID, RenderFormat format, Closed closed)> clipSetup;
        // The smart trim of the editing format's clips, once the user said "Run".
        std::function<void()> runSmartTrim;
        // Escape on the busy overlay: the waiting action is asked to stop.
        std::function<void()> stopWaiting;
    };

    // `editor` parents every surface. The ledger may be null: no budget is then known.
    EditorSheets(EditorCommandTarget& target, ProjectStore& store, SpendLedger* ledger, QWidget* editor,
                 QObject* parent = nullptr);
    // Sheets and alerts still open go with it, without answering.
    ~EditorSheets() override;

    void setOpeners(Openers openers);
    void setLedger(SpendLedger* ledger) { m_ledger = ledger; }
    const Openers& openers() const { return m_openers; }

    // Brings what is on screen in line with the state; call after every change of it.
    void follow();

    // The videos of the editing format's cut: what a smart trim would send.
    static int cutVideoCount(const Project& listing, RenderFormat format);

    QDialog* savePresetSheet() const { return m_savePreset; }
    QDialog* customLabelSheet() const { return m_customLabel; }
    QMessageBox* budgetAlert() const { return m_budget; }
    QMessageBox* errorAlert() const { return m_error; }
    QMessageBox* smartTrimAlert() const { return m_smartTrim; }
    QMessageBox* mediaAddedAlert() const { return m_mediaAdded; }
    BusyOverlay* busyOverlay() const { return m_busy; }
    EditorToast* toast() const { return m_toast; }

private:
    void followSheets(const EditorState& state, const Project& listing);
    void followAlerts(const EditorState& state, const Project& listing);
    void followOverlays(const EditorState& state);
    enum class Handed { render, preflight, propertyLookup, clipSetup };
    // Hands a request of the state to its opener once; the sheet's closing puts the request back.
    void handOver(Handed sheet, bool EditorState::*request, bool hasOpener, const std::function<void(Closed)>& open);
    void reset(const std::function<void(EditorState&)>& change);
    // What a surface does as it closes: forgets it and puts its request back.
    template <class Surface>
    std::function<void()> closing(QPointer<Surface>& slot, std::function<void(EditorState&)> putBack);
    void openNameSheet(QPointer<QDialog>& slot, bool EditorState::*request, const QString& title, const QString& prompt,
                       const QString& name, std::function<void(const QString&)> onSave);

    EditorCommandTarget& m_target;
    ProjectStore& m_store;
    QPointer<SpendLedger> m_ledger;
    QWidget* m_editor;
    Openers m_openers;
    bool m_following = false;
    // "Render anyway" was answered: the render sheet it opens need not ask again.
    bool m_overBudgetAllowed = false;
    QSet<Handed> m_handed;
    QPointer<QDialog> m_savePreset;
    QPointer<QDialog> m_customLabel;
    QPointer<QMessageBox> m_budget;
    QPointer<QMessageBox> m_error;
    QPointer<QMessageBox> m_smartTrim;
    QPointer<QMessageBox> m_mediaAdded;
    BusyOverlay* m_busy;
    EditorToast* m_toast;
    int m_toastToken = 0;
};
