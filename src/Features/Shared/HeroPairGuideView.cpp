#include "Features/Shared/HeroPairGuideView.h"

#include "Features/Shared/EditorGlyph.h"

#include <QGuiApplication>

HeroPairGuideView::HeroPairGuideView(QWidget* parent)
    : GuideSheet(QStringLiteral("Choosing Hero Pairs"),
                 EditorGlyph::icon(QStringLiteral("photo.on.rectangle.angled"), QGuiApplication::palette().windowText().color(), 20), parent)
{
    addText(QStringLiteral("A hero pair turns two stills into one AI clip: the camera starts on the lead photo and travels "
                           "to its partner, so the two read as one continuous move through the home."));
    addList(QStringLiteral("What makes a good pair"),
            {QStringLiteral("**Same space** \u2014 two stills of the same room or view, taken from nearby viewpoints."),
             QStringLiteral("**A clear path** \u2014 the partner shows where the camera would naturally go next from the lead: "
                            "further into the room, or around its centrepiece."),
             QStringLiteral("**Order matters** \u2014 the clip travels from the lead to the partner, so pair a still with the "
                            "one that follows it.")},
            Mark::tick);
    addList(QStringLiteral("Watch out"),
            {QStringLiteral("Two different rooms, or viewpoints far apart, leave the AI to invent the space between them."),
             QStringLiteral("A still already used as a partner cannot lead a pair of its own; break its pair first.")},
            Mark::cross);
    addNote(QStringLiteral("Each pair is one paid AI generation. A still that is not paired gets its own camera move instead."));
    finish();
}
