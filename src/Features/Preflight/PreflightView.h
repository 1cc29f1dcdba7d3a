#pragma once

#include "Features/Preflight/PreflightReview.h"
#include "Features/Shared/GridTab.h"
#include "Features/Shared/InspectorTab.h"
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/Preflight/PreflightMedia.h"
#include "Support/MediaInspector.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class ActivitySpinner;
class Defaults;
class FindingRow;
class ProjectStore;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SpendLedger;

// The pre-flight review of one listing: the rule findings at once, the orientation warning once
// a worker has measured the media, and on request the hosted model's compliance review, which is
// booked in the ledger when it succeeds. Works on a copy of the listing and writes nothing back.
// Window-modal over its parent; main thread.
class PreflightView : public QDialog {
    Q_OBJECT
public:
    struct Services {
        // On a worker: the dominant orientation of an even sample of this many of the listing's media.
        std::function<MediaInspector::Orientation(const Project&, int sample)> orientation;
        // Where the model is and where its key comes from; the key is read on a worker.
        std::function<ClaudeConnection(const Defaults&)> connection;
        // On a worker: the finding for the films' photos too small for their frames, if any.
        std::function<std::optional<PreflightFinding>(const QList<PreflightMedia::Still>&)> smallStills;

        static Services builtIn();
    };

    static constexpr int orientationSample = 10;

    // Where a finding's fix is made: the grid tab, and the inspector tab under it when one is named.
    struct Destination {
        GridTab grid = GridTab::common;
        std::optional<InspectorTab> inspector;
        // The accessible name of the control the keys go to there; empty: the first control Tab reaches.
        QString control;
        bool operator==(const Destination&) const = default;
    };
    static Destination destination(PreflightFinding::Tab tab);
    // The tab's name as the window writes it.
    static QString tabName(PreflightFinding::Tab tab);

    // The ledger may be null: a review then books nothing (no window runs without one).
    PreflightView(const Project& project, ProjectStore& store, SpendLedger* ledger, Services services,
                  QWidget* parent = nullptr);

    const PreflightReview& review() const { return m_review; }
    // Starts the paid review; with the provider off or no key it only says so.
    void runAIReview();

    QPushButton* reviewButton() const { return m_reviewButton; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* placeholderLabel() const { return m_placeholder; }
    QLabel* noIssuesLabel() const { return m_noIssues; }
    QStackedWidget* findingsArea() const { return m_area; }
    QList<FindingRow*> rows() const;

signals:
    void orientationChecked();
    void stillsChecked();
    // A finding's fix line was pressed; the sheet closes right after.
    void fixRequested(PreflightFinding::Tab tab);
    void reviewFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addOrientationFinding();
    void addSmallStillsFinding();
    void startReview(ClaudeConnection connection);
    void refresh();

    Project m_project;
    ProjectStore& m_store;
    QPointer<SpendLedger> m_ledger;
    Services m_services;
    PreflightReview m_review;
    bool m_checkingKey = false;

    QStackedWidget* m_area;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QLabel* m_noIssues;
    QLabel* m_placeholder;
    QLabel* m_error;
    QPushButton* m_reviewButton;
    ActivitySpinner* m_spinner;
    QPushButton* m_done;
};
