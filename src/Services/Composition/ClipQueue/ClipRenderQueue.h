#pragma once

#include "Platform/Clock.h"
#include "Platform/FileRef.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class ClipGenerationRegistry;
class SpendLedger;
class VideoGenerator;

// The paid AI clips of one listing, rendered in the background while the user works on: units
// wait first in, first out, and at most six are generated at once on the queue's own workers.
// Lives on the main thread; every change of what it shows (statuses, start dates, the pause and
// the last error) is told through changed(). When the provider's account runs dry, or the month's
// spending reaches the monthly budget, the whole queue pauses with its backlog queued until
// resumeAfterTopUp(); nothing is failed by the pause.
class ClipRenderQueue : public QObject {
    Q_OBJECT
public:
    enum class Status { pending, queued, rendering, ready, failed };
    // Why no unit is taken although work waits.
    enum class Pause { none, outOfCredits, budget };

    static constexpr int maxInFlight = 6;
    static inline const QString spendDetail = QStringLiteral("AI Cinematic (Kling)");
    static inline const QString budgetText =
        QStringLiteral("Monthly AI budget reached — raise or clear it in the sidebar Ledger to keep generating.");
    // The failure of a paid unit when there is no generator: the provider is off or has no key.
    static QString missingKeyText();

    // Where the queue finds what it works with; tests replace each part.
    struct Environment {
        std::shared_ptr<Clock> clock = Clock::system();
        ClipGenerationRegistry* registry = nullptr;  // the process's when null
        QString cacheDirectory;                      // the render cache when empty
    };

    explicit ClipRenderQueue(QObject* parent = nullptr);
    explicit ClipRenderQueue(Environment environment, QObject* parent = nullptr);
    // Stops what still runs and waits for the workers to let go.
    ~ClipRenderQueue() override;

    // A key never seen reads as pending.
    Status status(const QString& key) const;
    const QHash<QString, Status>& statuses() const { return m_status; }
    // When the key's current render began; none unless it is rendering.
    std::optional<QDateTime> startDate(const QString& key) const;
    // Keys queued or rendering.
    int inFlightCount() const;
    bool outOfCredits() const { return m_pause == Pause::outOfCredits; }
    Pause pause() const { return m_pause; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool isDraining() const { return m_draining; }
    // Runs that have not reported back yet, those that cancelAll() stopped included.
    int runCount() const { return int(m_runs.size()); }

    // Configuration, read when a unit starts rendering.
    void setScopes(QList<FileRef> scopes) { m_scopes = std::move(scopes); }
    const QList<FileRef>& scopes() const { return m_scopes; }
    void setLedger(SpendLedger* ledger);
    SpendLedger* ledger() const;
    void setProjectID(std::optional<QUuid> id) { m_projectID = std::move(id); }
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    void setListingName(std::optional<QString> name) { m_listingName = std::move(name); }
    const std::optional<QString>& listingName() const { return m_listingName; }
    // Replaces the live generator for paid units (self-tests run offline with it).
    void setGeneratorOverride(std::shared_ptr<const VideoGenerator> generator);
    const std::shared_ptr<const VideoGenerator>& generatorOverride() const { return m_generatorOverride; }

    // Re-derives ready or pending from the render cache for the units not queued, rendering or failed.
    void refreshCached(const QList<ClipUnit>& units);
    // Drops the waiting work of units no longer in the list and queues their replacements.
    void reconcile(const QList<ClipUnit>& current);
    // Asks for the unit's clip; force asks for a new generation even when one is cached.
    void enqueue(const ClipUnit& unit, bool force = false);
    // Ends a pause and takes work again, as enqueue() does: its workers start on a later turn of
    // the event loop. Does nothing unless paused.
    void resumeAfterTopUp();
    // Stops everything and withdraws all waiting work; ready and failed keys stay.
    void cancelAll();

signals:
    void changed();

private:
    struct Outcome;
    struct Observed;

    Observed observed() const;
    void notifyIfChanged(const Observed& before);

    std::optional<ClipUnit> replacement(const ClipUnit& stale, const QList<ClipUnit>& current) const;
    // Starts a drain, or adds workers to a running one that has fewer than the work asks for.
    void startDrainIfNeeded();
    // `count` more workers of the current drain, started on the next turn of the event loop.
    void startWorkers(int count);
    // A worker of the current drain takes the next unit, or ends.
    void continueWorker();
    void endDrain();
    // The next unit and its force flag, or none while paused or idle; may pause for the budget.
    std::optional<std::pair<ClipUnit, bool>> dequeue();
    void run(const ClipUnit& unit, bool force);
    void finishRun(quint64 runID, quint64 drain, const ClipUnit& unit, const Outcome& outcome);
    void pauseForCredits(const ClipUnit& unit);

    // The price of a unit the provider would be paid for now: 0 for local units and for a
    // cached clip that is not forced.
    double pricedCost(const ClipUnit& unit, bool force) const;
    bool budgetReached() const;
    QString cacheDirectory() const;

    Environment m_environment;

    QHash<QString, Status> m_status;
    std::optional<QString> m_lastError;
    QHash<QString, QDateTime> m_renderStart;
    Pause m_pause = Pause::none;
    QList<FileRef> m_scopes;
    QPointer<SpendLedger> m_ledger;
    std::optional<QUuid> m_projectID;
    std::optional<QString> m_listingName;
    QList<ClipUnit> m_pending;
    QHash<QString, ClipUnit> m_inFlight;
    QHash<QString, double> m_inFlightCost;
    QSet<QString> m_forceKeys;
    bool m_draining = false;
    quint64 m_drainGeneration = 0;
    int m_activeWorkers = 0;  // workers of the current drain that have not ended
    std::shared_ptr<const VideoGenerator> m_generatorOverride;

    quint64 m_nextRunID = 0;
    QHash<quint64, TaskHandle> m_runs;  // until each reports back, to stop them
    // Last: its destructor stops and waits for the runs, which may still post back to us.
    Tasks m_workers{maxInFlight};
};
