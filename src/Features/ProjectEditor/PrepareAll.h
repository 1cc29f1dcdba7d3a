#pragma once

#include "Features/Shared/EditorState.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPromotion/ConformPreparation.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

class ListingEditor;

// Prepare All of one listing's editor: counts what the horizontal cut would turn into footage
// (off the main thread, once per recount key), asks before it runs, then bakes and brings clips in
// through the clip promoter and writes the listing once, by id, with the run's summary. Nothing
// reaches a provider or the spend ledger. One per editor, outliving the panels that show it; the
// state it keeps is the editor's. Main thread, except the promoter's work.
class PrepareAll : public QObject {
    Q_OBJECT
public:
    // What the run and the count do off the main thread; tests give their own.
    struct Promoter {
        std::function<ClipPromoter::PreparedConform(const ClipPromoter::ConformPlan&, const ClipPromoter::BakeProgress&,
                                                    std::stop_token)>
            prepare;
        // The tally of a plan: its horizontal job's units against the clip cache.
        std::function<PrepareTally(const ClipPromoter::ConformPlan&, const QString& storedTier)> count;
        static Promoter onDevice();
    };

    // The editor's own, made with the on-device promoter on first use.
    static PrepareAll& of(ListingEditor& editor);
    // Made as a child of the editor: the one `of` answers from then on.
    PrepareAll(ListingEditor& editor, Promoter promoter);
    // A count under way is dropped; a run goes on and still lands in its listing.
    ~PrepareAll() override;

    // The key the open listing would be counted under now; empty without a listing.
    QString currentToken() const;
    // Counts again unless the stored tally is good for the key; drops the tally without stills.
    void recount();

    // The button: asks "Prepare the cut?" before a run.
    void askToRun();
    QMessageBox* confirmation() const { return m_confirm; }
    // Starts a run unless one is going.
    void run();
    // Stops a run before its write: nothing in the listing changes.
    void cancel();
    void dismissResult();
    // The tally row's Fabricate: the clip setup of the horizontal cut.
    void fabricateWaiting();

    // The plan of the listing as it is now: its jobs over both lanes' clip pools, or for a count
    // only the horizontal one. Main thread.
    ClipPromoter::ConformPlan planFor(const Project& listing, bool withVerticalJob = true) const;
    // The on-device count of a plan, as the tally's promoter does it. Blocking.
    static PrepareTally countPlan(const ClipPromoter::ConformPlan& plan, const QString& storedTier);

private:
    struct Running;
    void progressed(quint64 run, PrepProgress progress);

    ListingEditor& m_editor;
    Promoter m_promoter;
    QString m_counting;  // the key of the count under way
    TaskHandle m_count;
    TaskHandle m_run;
    std::shared_ptr<Running> m_running;  // the run under way
    quint64 m_runs = 0;
    QPointer<QMessageBox> m_confirm;
};
