#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <optional>

// The media grid's multi-selection self-test: what plain, Ctrl and Shift clicks do to the
// selection and its anchor, how a marquee drag's rectangle is spanned and which tiles a marquee
// selects. Four fresh ids and a fixed two-by-two layout of tile frames in memory: no file, store
// or view. Main thread.
namespace SelfTest {

// The grid's own rules, handed in by the command line (the grid lives above this layer).
struct SelectionRules {
    struct State {
        QSet<QUuid> ids;
        std::optional<int> anchor;
    };
    // A click on the lane's tile at `index` (every tile visible), from `state`.
    State (*click)(const State& state, int index, bool command, bool shift, const QList<QUuid>& lane) = nullptr;
    QRectF (*spanned)(const QPointF& start, const QPointF& current) = nullptr;
    QSet<QUuid> (*marqueeSelection)(const QRectF& rect, const QHash<QUuid, QRectF>& frames) = nullptr;
};

// Answers 0 after "Multi-select self-test passed.", else 1 after its "FAILED: " line.
int runSelection(const SelectionRules& rules);

}  // namespace SelfTest
