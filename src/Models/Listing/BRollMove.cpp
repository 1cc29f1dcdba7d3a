/*
 * Builds the text prompt for a camera move and sorts the moves into groups. A prompt is one
 * sentence specific to the move followed by rules common to all moves, so wording about travel
 * belongs in the first part and wording about steadiness or content in the second. A new move
 * needs a case in both switches.
 */
#include "Models/Listing/BRollMove.h"

namespace BRollMoves {

namespace {

QString openingSentence(BRollMove move)
{
    // There is no default case, so a compiler can warn when a move is left out. A value without a
    // case falls to the empty text below, and its prompt would then hold only a space and the
    // common rules.
    switch (move) {
    case BRollMove::pushIn:
        return QStringLiteral("A slow, smooth dolly push-in gliding noticeably forward into the scene.");
    case BRollMove::pullBack:
        return QStringLiteral("A slow, smooth dolly pull-back easing back to reveal more of the space.");
    case BRollMove::tiltUp:
        return QStringLiteral("A slow, smooth tilt upward, sweeping up to show the height of the space.");
    case BRollMove::craneUp:
        return QStringLiteral("A slow, smooth crane up, the camera rising a clear distance.");
    case BRollMove::tiltDown:
        return QStringLiteral("A slow, smooth tilt downward, sweeping down to settle on the foreground.");
    case BRollMove::orbitLeft:
        return QStringLiteral("A slow, smooth orbit to the left, the camera arcing clearly around the room.");
    case BRollMove::orbitRight:
        return QStringLiteral("A slow, smooth orbit to the right, the camera arcing clearly around the room.");
    case BRollMove::craneDown:
        return QStringLiteral("A slow, smooth crane down, the camera descending a clear distance.");
    }
    return {};
}

// Shared by all eight moves, the cranes included: its constant-height sentence forbids bobbing,
// while the crane's travel is named in the opening sentence.
const QString& commonText()
{
    // Built once, on the first call, and kept until the program ends, which is why a reference can
    // be returned.
    static const QString text = QStringLiteral(
        "Move slowly and smoothly with clear, deliberate camera travel — visible, cinematic motion, not static. "
        "Locked-off, gimbal-steady, gliding at a perfectly CONSTANT HEIGHT as if on a motorized slider on rails — "
        "absolutely no vertical bob, rise-and-fall, breathing, handheld shake, bounce, or sway. "
        "Render only what is in the source image; invent nothing — no added furniture, fans, or people. "
        "Mirrors, windows, and glass reflect ONLY the empty room — never a camera, lens, tripod, rig, or person. "
        "Ceiling fans stay completely still. Premium real-estate look. No people, no text.");
    return text;
}

}  // namespace

BRollMoveGroup group(BRollMove move)
{
    switch (move) {
    case BRollMove::pushIn: return BRollMoveGroup::push;
    case BRollMove::pullBack: return BRollMoveGroup::pull;
    case BRollMove::tiltUp:
    case BRollMove::tiltDown: return BRollMoveGroup::tilt;
    case BRollMove::craneUp:
    case BRollMove::craneDown: return BRollMoveGroup::crane;
    case BRollMove::orbitLeft:
    case BRollMove::orbitRight: return BRollMoveGroup::orbit;
    }
    // Reached only by a value without a case above; it would then be listed among the push moves.
    return BRollMoveGroup::push;
}

// Derives the list from group() instead of keeping a second table, so the two cannot disagree.
// Asking for `tilt` tests all the moves and keeps tiltUp and tiltDown, in the order enumAllCases
// gives them.
QList<BRollMove> moves(BRollMoveGroup wanted)
{
    QList<BRollMove> out;
    for (BRollMove move : enumAllCases<BRollMove>())
        if (group(move) == wanted)
            out.append(move);
    return out;
}

QString prompt(BRollMove move)
{
    return openingSentence(move) + u' ' + commonText();
}

}  // namespace BRollMoves
