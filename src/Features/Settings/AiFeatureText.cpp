/*
 * Maps each AI feature to a fixed pair of texts in a single switch, from which both public
 * functions pick their half, so a label and its explanation can't drift apart.
 */
#include "Features/Settings/AiFeatureText.h"

namespace AiFeatureText {

namespace {

// Both pointers refer to string literals, which live as long as the program, so the pair can be
// returned by value.
struct Text {
    const char* label;
    const char* explanation;
};

Text textOf(AIControls::Feature feature)
{
    using F = AIControls::Feature;
    switch (feature) {
    case F::script:
        return {"AI script & narration", "Claude reads the photos and writes the narration."};
    case F::captions:
        return {"AI captions", "Claude suggests lower-third room/feature labels."};
    case F::photoOrder:
        return {"AI photo ordering", "Claude orders the photos into a walkthrough."};
    case F::cameraMoves:
        return {"AI camera-move suggestions", "Picks a camera move per shot."};
    case F::rooms:
        return {"AI room analysis",
                "Claude identifies each shot's room \u2014 better ordering, captions, and Ririv picks."};
    case F::preflight:
        return {"AI pre-flight review", "Claude checks language / Fair Housing / your rules."};
    case F::voice:
        return {"AI voiceover (ElevenLabs)", "ElevenLabs reads your script aloud."};
    case F::music:
        return {"AI music", "Generates a music bed."};
    }
    // Reached only for a value that is none of the cases above; both texts are then empty.
    return {"", ""};
}

}  // namespace

QString label(AIControls::Feature feature)
{
    // Decoded as UTF-8 because the texts may hold characters beyond ASCII, such as the dash in the
    // room explanation.
    return QString::fromUtf8(textOf(feature).label);
}

QString explanation(AIControls::Feature feature)
{
    return QString::fromUtf8(textOf(feature).explanation);
}

}  // namespace AiFeatureText
