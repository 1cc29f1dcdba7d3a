#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QUuid>

#include <optional>

// What one clip setup sheet itself changed in its listing, step by step, so that cancelling it
// takes back those changes and nothing else: a field another writer changed since (a clip
// promotion, an add finishing in the background) keeps what that writer put there. Kept are the
// lanes' orders, cuts and exclusions and each shot's clip settings. Main thread.
class ClipSetupEdits {
public:
    // One change of the sheet: the listing just before it and just after it.
    void record(const Project& before, const Project& after);
    // Takes the recorded steps back from `now`, the newest first: a field goes back only while
    // it still holds what the step wrote, and a lane gets back the shots the sheet took out
    // only where they are still in the listing; shots others added to a lane stay in it.
    void revert(Project& now) const;
    bool isEmpty() const { return m_steps.isEmpty(); }

private:
    struct LaneChange {
        int lane = 0;
        std::optional<QList<QUuid>> before;
        std::optional<QList<QUuid>> after;
    };
    struct ShotChange {
        ProjectPhoto before;
        ProjectPhoto after;
        unsigned fields = 0;  // a bit for each setting the step changed
    };
    struct Step {
        QList<LaneChange> lanes;
        QList<ShotChange> shots;
    };
    QList<Step> m_steps;
};
