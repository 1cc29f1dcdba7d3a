/*
 * Fills a guide sheet with fixed text about camera moves: an introduction, a list of moves to
 * match, a list of things to avoid and a closing note. It all happens in the constructor, through
 * the base class's add calls, with finish called once after the last of them.
 */
#include "Features/Shared/BRollMoveGuideView.h"

#include "Features/Shared/FilmGlyph.h"

#include <QGuiApplication>

// The icon's tint comes from the application palette because the base class is still being built
// here, so this widget's own palette can't be read yet.
BRollMoveGuideView::BRollMoveGuideView(QWidget* parent)
    : GuideSheet(QStringLiteral("Choosing B-roll Moves"), FilmGlyph::icon(QStringLiteral("video"), QGuiApplication::palette().windowText().color(), 20), parent)
{
    addText(QStringLiteral("Every un-paired still gets one AI camera move \u2014 the move is the shot's whole choreography. "
                           "Match it to what the photo actually offers and it looks filmed; fight the photo and it looks "
                           "synthetic."));
    // The move names are plain text, so renaming a move elsewhere leaves this list unchanged. Long
    // entries are split into adjacent literals, which join without a separator, so a piece that
    // continues needs its own trailing space.
    addList(QStringLiteral("Match the move to the shot"),
            {QStringLiteral("**Push in** \u2014 a focal feature, a view down a hallway, a hero shot. Wants depth to travel into."),
             QStringLiteral("**Pull back** \u2014 starts tight and eases out to reveal a large, impressive space."),
             QStringLiteral("**Orbit left / right** \u2014 rooms with depth and a central anchor (kitchen island, seating "
                            "group); the camera arcs around it. Pick the direction that sweeps toward what you want featured."),
             QStringLiteral("**Tilt up** \u2014 height-driven spaces: vaulted ceilings, two-story foyers."),
             QStringLiteral("**Tilt down** \u2014 sweeps down from the space to settle on a detailed foreground."),
             QStringLiteral("**Crane up** \u2014 grand exteriors, stairwells, dramatic rises."),
             QStringLiteral("**Crane down** \u2014 descends to ease into a space.")},
            Mark::tick);
    addList(QStringLiteral("Watch out"),
            {QStringLiteral("A push or orbit on a flat, shallow shot \u2014 a wall, a close-up \u2014 has no depth to travel, so "
                            "the AI invents some."),
             QStringLiteral("Shots dominated by mirrors or glass are the riskiest for artifacts. The prompts fight reflections "
                            "hard, but less glass is always safer.")},
            Mark::cross);
    // What this says about billing and the planner is fixed text, to be edited by hand when either
    // changes.
    addNote(QStringLiteral("Each move is a paid AI generation, billed like a hero pair. The AI shot planner already picks a "
                           "sensible move for every shot \u2014 this guide is for when you override by hand. (Zivado Veziva "
                           "shots are free; this choreography advice is AI-Cinematic only.)"));
    finish();
}
