#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Output.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Support/SpendLedger.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

struct ProjectPhoto;

// The clip setup sheet's state without its widgets: the cut's units, the selection, whether a
// rebuild is still being read, and what follows from those and the clip render queue (counts,
// cost, the preview to show). Main thread only; the queue's statuses are asked through a lookup
// so that the counts follow the queue as it changes.
class ClipSetupModel {
public:
    using Status = ClipRenderQueue::Status;
    using StatusLookup = std::function<Status(const QString& key)>;
    // Which of the sheet's players the detail pane shows.
    enum class Preview { studio, reframe, ai };

    // laneIsAI: the cut's lane renders as AI walkthrough; it decides currentIsStudio() while there
    // is no current unit.
    ClipSetupModel(RenderFormat format, bool laneIsAI);

    RenderFormat format() const { return m_format; }
    bool building() const { return m_building; }
    const QList<ClipUnit>& units() const { return m_units; }
    int selected() const { return m_selected; }
    void setSelected(int index) { m_selected = index; }

    // A rebuild starts: its result is applied only while no later rebuild has started, so a slow
    // read of an older listing state never replaces a newer one. initial shows "Reading clips…".
    quint64 beginRebuild(bool initial);
    // Answers whether the units were taken; a kept selection is clamped into the new list.
    bool applyRebuild(quint64 generation, QList<ClipUnit> units);

    std::optional<ClipUnit> currentUnit() const;
    bool currentIsStudio() const;
    bool cutHasAI() const;
    int readyCount(const StatusLookup& status) const;
    // AI units neither ready nor rendering, in unit order: these still cost money.
    QList<ClipUnit> pendingUnits(const StatusLookup& status) const;
    double pendingCost(const StatusLookup& status, KlingQuality quality) const;
    // Vertical shots that could reuse the horizontal clip but do not yet.
    QList<ClipUnit> reframeCandidates() const;
    int eligibleReframeCount() const { return int(reframeCandidates().size()); }
    double reframeSavings(KlingQuality quality) const;
    std::optional<QString> selectedReadyKey(const StatusLookup& status) const;
    Preview activePreview() const;
    // The units whose clips may be looked up in the render cache: a studio unit's key is a media
    // path and is never probed.
    QList<ClipUnit> cacheLookupUnits() const;

private:
    RenderFormat m_format;
    bool m_laneIsAI;
    QList<ClipUnit> m_units;
    int m_selected = 0;
    bool m_building = true;
    quint64 m_generation = 0;
};

namespace ClipSetup {

bool isAI(const ClipUnit& unit);

// The seconds a pending AI unit is priced at: rounded, halves away from zero, within 3…15.
int pricedSeconds(double onScreenSeconds);

// Whether a paid generation may start: none allows, else the refusal the footer shows. The month
// total is compared with the budget in whole cents, so a total equal to it refuses.
std::optional<QString> paidActionRefusal(const SpendLedger::MonthBudget& month);

// The shot behind a unit in the listing's media: by the unit's id, else by its file path.
std::optional<int> photoIndex(const QList<ProjectPhoto>& photos, const ClipUnit& unit);

// The output whose settings the cut's job uses: the first of the format, else the first of the
// format's lane, else none.
std::optional<Output> outputFor(const QList<Output>& outputs, RenderFormat format);

// "<n> scene<s> can reuse the horizontal render — save ≈ <savings>."
QString reuseLine(int count, double savingsUSD, const QLocale& locale);

}  // namespace ClipSetup
