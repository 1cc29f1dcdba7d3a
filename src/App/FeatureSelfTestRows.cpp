/*
 * Runs the selection self-test on the media grid's own GridSelection, handing over its click, span
 * and marquee rules as callables and returning the routine's result.
 */
#include "App/FeatureSelfTestRows.h"

#include "Features/MediaGrid/GridSelection.h"
#include "SelfTest/Features/SelectionSelfTest.h"

namespace FeatureSelfTestRows {

int selection(const QStringList&)
{
    return SelfTest::runSelection({
        [](const SelfTest::SelectionRules::State& state, int index, bool command, bool shift, const QList<QUuid>& lane) {
            // A fresh selection is loaded for each call, so one click's outcome cannot reach the
            // next.
            GridSelection selection;
            selection.setIDs(state.ids);
            selection.setAnchor(state.anchor);
            const QSet<QUuid> visible(lane.begin(), lane.end());
            selection.click(index, lane.value(index), {command, shift}, lane, visible);
            return SelfTest::SelectionRules::State{selection.ids(), selection.anchor()};
        },
        GridSelection::spanned,
        GridSelection::marqueeSelection,
    });
}

}  // namespace FeatureSelfTestRows
