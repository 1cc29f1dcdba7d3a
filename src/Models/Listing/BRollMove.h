#pragma once

#include "Platform/EnumTable.h"

#include <QList>
#include <QString>

// The menu groups of the b-roll moves.
enum class BRollMoveGroup { push, pull, orbit, tilt, crane };

// The camera move of an AI b-roll clip made from one still. The label is the move's full label.
enum class BRollMove { pushIn, pullBack, tiltUp, craneUp, tiltDown, orbitLeft, orbitRight, craneDown };

template <>
struct EnumTraits<BRollMoveGroup> {
    static constexpr EnumEntry<BRollMoveGroup> entries[] = {
        {BRollMoveGroup::push, "push", "Push"},
        {BRollMoveGroup::pull, "pull", "Pull"},
        {BRollMoveGroup::orbit, "orbit", "Orbit"},
        {BRollMoveGroup::tilt, "tilt", "Tilt"},
        {BRollMoveGroup::crane, "crane", "Crane"},
    };
};

template <>
struct EnumTraits<BRollMove> {
    static constexpr EnumEntry<BRollMove> entries[] = {
        {BRollMove::pushIn, "pushIn", "Push in"},
        {BRollMove::pullBack, "pullBack", "Pull back"},
        {BRollMove::tiltUp, "tiltUp", "Tilt up"},
        {BRollMove::craneUp, "craneUp", "Crane up"},
        {BRollMove::tiltDown, "tiltDown", "Tilt down"},
        {BRollMove::orbitLeft, "orbitLeft", "Orbit left"},
        {BRollMove::orbitRight, "orbitRight", "Orbit right"},
        {BRollMove::craneDown, "craneDown", "Crane down"},
    };
};

namespace BRollMoves {

BRollMoveGroup group(BRollMove move);

// The moves of a group, in case order.
QList<BRollMove> moves(BRollMoveGroup group);

// The motion prompt sent with the move's image-to-video request.
QString prompt(BRollMove move);

}  // namespace BRollMoves
