/*
 * Holds the two fixed texts that KlingVideoGenerator::jobBody puts into a job. The first describes
 * the wanted camera move in sentences and gives way to a request's own prompt; the second is a
 * list of unwanted things and is sent regardless. Both are built on first use and handed out by
 * reference.
 */
#include "Services/VideoGenerator/KlingPrompts.h"

#include <QStringList>

namespace KlingPrompts {

const QString& defaultPairPrompt()
{
    // A function-level static is initialized once even when several workers arrive together, and
    // the returned reference stays valid until the process exits. Only a truly empty request
    // prompt selects this text: one made of spaces is not empty and is sent as it is.
    static const QString text = QStringLiteral(
        "Smoothly blend from the first image into the second as a single continuous camera move. "
        "Keep the room and every object — furniture, chairs, tables, dishes, light fixtures, décor — "
        "completely stable, consistent, and unchanged throughout; do NOT add, remove, move, recolor, "
        "or transform any object. Every mechanism is frozen: ceiling fans never rotate, recliners and "
        "adjustable furniture never shift or unfold, doors, drawers, and cabinets stay exactly as shown. "
        "Render ONLY what is in the source frames — invent nothing: no extra furniture, no ceiling fans, "
        "no fixtures; outdoors, nothing new enters the scene — no added plants, trees, vehicles, animals, "
        "or structures. Reflections in mirrors, windows, and glass show only the empty room — never a "
        "person or a camera. Locked-off, tripod-steady camera gliding at a perfectly CONSTANT HEIGHT, as "
        "if on a motorized slider on rails — absolutely no vertical bob, no rise-and-fall, no breathing or "
        "floating motion, no handheld shake or bounce. Slow, smooth, cinematic, seamless transition. "
        "No people, no text.");
    return text;
}

const QString& negativePrompt()
{
    // The entries become one string such as "ceiling fan, spinning ceiling fan, ...", so a comma
    // inside an entry would read as two terms. The group headings are source comments and do not
    // reach the provider. Terms are written as the unwanted thing itself, without "no" in front.
    // Where cache keys include this text, any edit, even a reordering, yields different keys, and
    // clips stored under the old ones are no longer found.
    static const QString text = QStringList{
        // ceiling fans
        "ceiling fan", "spinning ceiling fan", "rotating fan blades", "moving fan", "spinning blades",
        "new ceiling fan", "added fan", "fan appearing", "fan blades appearing", "partial fan in corner",
        "fan outdoors", "outdoor fan",
        // invented objects
        "new furniture", "extra furniture", "added furniture", "invented objects", "hallucinated objects",
        "imaginary objects",
        // people and cameras in reflections
        "person in reflection", "reflection of a person", "camera operator", "photographer", "people in mirror",
        "camera in mirror", "lens in mirror", "tripod in mirror", "camera equipment in reflection", "videographer",
        "cameraman", "camera rig", "gimbal in reflection", "figure in glass", "silhouette in reflection",
        "person in shower door", "reflection of a camera",
        // changing objects
        "morphing", "melting", "warping", "distortion", "deforming", "objects appearing", "objects disappearing",
        "objects changing", "furniture changing", "recoloring", "color shifting", "flickering objects",
        "floating objects", "duplicated objects",
        // moving mechanisms
        "furniture moving", "furniture articulating", "furniture unfolding", "recliner reclining",
        "chairs shifting", "adjustable furniture moving", "doors opening", "drawers opening", "cabinets opening",
        "garage door moving", "umbrella opening", "umbrella closing",
        // outdoor additions
        "added trees", "new plants", "added landscaping", "added bushes", "new structures", "added vehicles",
        "cars appearing", "animals", "birds",
        // camera motion
        "fast motion", "rapid camera movement", "jerky movement", "motion blur", "vertical bob", "bobbing",
        "up-and-down motion", "rising and falling camera", "breathing camera", "floating camera",
        "handheld camera", "camera shake", "camera bounce", "bouncing", "wobble", "sway", "walking motion",
        "unsteady camera", "shaky footage",
        // general
        "low quality", "people", "text", "watermark",
    }.join(QStringLiteral(", "));
    return text;
}

}  // namespace KlingPrompts
