/*
 * Fills the shared guide sheet with its fixed advice on hero pairs, in the order it is read:
 * introduction, what works, what to avoid, cost and footnote.
 */
#include "Features/Shared/HeroPairGuideView.h"

#include "Features/Shared/EditorGlyph.h"

#include <QGuiApplication>

// The icon's colour is taken from the application's palette at this moment, and the base class
// turns the icon into a pixmap at once, so an open sheet keeps that colour if the palette changes.
HeroPairGuideView::HeroPairGuideView(QWidget* parent)
    : GuideSheet(QStringLiteral("Choosing Hero Pairs"),
                 EditorGlyph::icon(QStringLiteral("photo.on.rectangle.angled"), QGuiApplication::palette().windowText().color(), 20), parent)
{
    addText(QStringLiteral("A hero pair is two photos the AI connects with one continuous camera move \u2014 your first photo "
                           "is the opening frame, the next is the closing frame, and it films the path between them. The two "
                           "photos are the entire instruction, so how well they match decides the shot."));
    // Commas separate the rows, while neighbouring literals join into one text: the five literals
    // here make four rows. A comma dropped between two rows would silently merge them.
    addList(QStringLiteral("Works best"),
            {QStringLiteral("A wide and a tighter shot of the SAME view \u2014 reads as a camera push toward the detail."),
             QStringLiteral("One natural camera step apart \u2014 a step forward, a glide sideways, a gentle turn."),
             QStringLiteral("Matched light \u2014 two frames from the same shoot: same time of day, exposure, white balance."),
             QStringLiteral("Order tells the story: wide \u2192 tight pushes IN on a feature; tight \u2192 wide opens on a detail "
                            "and REVEALS the room.")},
            Mark::tick);
    addList(QStringLiteral("Avoid"),
            {QStringLiteral("Opposite angles across a room \u2014 A and B share nothing, so the AI morphs instead of moves."),
             QStringLiteral("Two different rooms \u2014 reads as a teleport."),
             QStringLiteral("A look change mid-pair \u2014 daytime + twilight, or mismatched exposure."),
             QStringLiteral("People, pets, screens, or big mirrors \u2014 they smear during the move.")},
            Mark::cross);
    // This tells the user how pairs are billed, so the wording has to change whenever the billing
    // does.
    addNote(QStringLiteral("Every pair is a paid AI generation, billed whether or not you keep the result. A well-matched pair "
                           "usually lands on the first try; a mismatched one burns credits on retries. Not sure two shots "
                           "match? Leave them as single B-roll moves \u2014 those are far more forgiving."));
    // Has to stay the last call, since it fixes the sheet's height from what has been added so
    // far.
    finish(QStringLiteral("The AI shot planner already suggests pairs when it orders your photos \u2014 this guide is for when "
                          "you fine-tune by hand."));
}
