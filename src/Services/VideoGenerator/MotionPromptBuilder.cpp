/*
 * Builds a clip's prompt by joining fixed English sentences. fullPrompt puts the result of
 * cameraClause in front of safeBase; cameraClause maps a style to a sentence and leaves the
 * automatic style and blank custom text to cameraClauseForFileName, which searches keywordGroups.
 * safeBase names the moving elements, then passes the same list to rigidClause, so what one
 * sentence sets in motion the next one excepts. The shared data is constant, so the functions can
 * be called in any order.
 */
#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QStringList>

#include <array>

namespace MotionPromptBuilder {

namespace {

// Subject and verb without a full stop, because safeBase sets the phrase after "moves is: " and
// adds the punctuation itself.
QString motionPhrase(LivingElement element)
{
    switch (element) {
    case LivingElement::fireplace: return QStringLiteral("the fireplace flames flicker naturally");
    case LivingElement::water: return QStringLiteral("the water surface shimmers and ripples gently");
    }
    // The switch has no default, so a compiler can warn when an enumerator is left out. A value no
    // case handles gives an empty phrase, which joined still appends.
    return {};
}

// A bare noun, since rigidClause sets it after "motionless except". An element needs an entry both
// here and in motionPhrase, or the prompt would ask for its motion without excepting it.
QString exemptionName(LivingElement element)
{
    switch (element) {
    case LivingElement::fireplace: return QStringLiteral("the fire");
    case LivingElement::water: return QStringLiteral("the water");
    }
    return {};
}

// Keeps the list's order and any duplicates. Fireplace then water, with exemptionName and " and ",
// gives "the fire and the water"; a single element gets no separator.
QString joined(const QList<LivingElement>& elements, QString (*phrase)(LivingElement), const QString& separator)
{
    QStringList parts;
    for (LivingElement element : elements)
        parts.append(phrase(element));
    return parts.join(separator);
}

struct KeywordGroup {
    // Lower case is required: the file name is lower-cased before a case-sensitive search.
    QStringList keywords;
    QString clause;
};

// Order matters: a twilight pool shot is a sky shot before it is an exterior one.
const std::array<KeywordGroup, 4> keywordGroups{{
    {{"twilight", "dusk", "sunset", "pool", "spa"},
     QStringLiteral("Very slow cinematic camera dolly-in. The sky stays stable and undistorted.")},
    {{"exterior", "front", "facade", "elevation", "aerial", "drone", "curb"},
     QStringLiteral("Slow cinematic camera dolly-in with subtle camera parallax. The street and driveway stay empty "
                    "and unchanged.")},
    {{"kitchen"}, QStringLiteral("Slow smooth camera push-in toward the island, with subtle camera parallax.")},
    {{"yard", "garden", "patio", "deck", "outdoor", "back"},
     QStringLiteral("Slow lateral camera truck with subtle camera parallax.")},
}};

// Sentences one to seven of the rigid clause, fixed: 751 bytes of UTF-8.
const QString rigidCore = QStringLiteral(
    "Animate the CAMERA ONLY — a slow, smooth camera move. "
    "Everything in the scene stays exactly as in the photograph and does not change. "
    "Any ceiling fan stays completely FROZEN — the blades never spin, rotate, or turn, as if photographed. "
    "Do not add or render any ceiling fan, wall fan, outdoor or patio fan, exhaust vent, turbine, weathervane, "
    "or any spinning object on the eaves, roof, walls, ceilings, or patio. "
    "Do NOT add, introduce, generate, or animate any new objects, people, vehicles, cars, traffic, animals, birds, "
    "pets, flags, or signage. "
    "Nothing enters or leaves the frame; no new elements ever appear. "
    "Keep all walls, lines, edges and architecture perfectly rigid, straight and unchanged — no warping, morphing, "
    "bending, or distortion.");

}  // namespace

QString cameraClause(MotionStyle style, const std::optional<QString>& customText, const QString& fileName)
{
    switch (style) {
    case MotionStyle::auto_: return cameraClauseForFileName(fileName);
    case MotionStyle::pushIn: return QStringLiteral("Slow cinematic dolly-in, camera pushing forward. Subtle parallax.");
    case MotionStyle::pullBack:
        return QStringLiteral("Slow cinematic pull-back, camera moving backward to reveal the space. Subtle parallax.");
    case MotionStyle::panLeft: return QStringLiteral("Slow smooth pan to the left across the scene. Subtle parallax.");
    case MotionStyle::panRight: return QStringLiteral("Slow smooth pan to the right across the scene. Subtle parallax.");
    case MotionStyle::tiltUp: return QStringLiteral("Slow smooth tilt upward, revealing the upper part of the scene.");
    case MotionStyle::tiltDown: return QStringLiteral("Slow smooth tilt downward.");
    case MotionStyle::orbit:
        return QStringLiteral("Slow orbital camera move around the subject, gentle arc with parallax.");
    case MotionStyle::staticAmbient:
        return QStringLiteral("Locked-off camera, holding nearly still. Only a very gentle camera drift; the scene "
                              "itself does not move.");
    case MotionStyle::letAIDecide:
        return QStringLiteral("A slow, subtle cinematic camera move only — a gentle push-in with camera parallax.");
    case MotionStyle::custom:
        // Blank text counts as none, or the prompt would start without a camera move. Trimming
        // touches the ends only; the rest goes into the prompt as typed.
        if (customText) {
            const QString trimmed = customText->trimmed();
            if (!trimmed.isEmpty())
                return trimmed;
        }
        return cameraClauseForFileName(fileName);
    }
    // Reached only by a value no case handles; the fallback keeps the clause non-empty.
    return cameraClauseForFileName(fileName);
}

QString cameraClauseForFileName(const QString& fileName)
{
    const QString name = fileName.toLower();
    // Group order decides, not position in the name: "Kitchen_Sunset.JPG" matches "sunset" in the
    // first group, so the kitchen group is never tried.
    for (const KeywordGroup& group : keywordGroups)
        for (const QString& keyword : group.keywords)
            if (name.contains(keyword))
                return group.clause;
    // Names without a keyword, such as "IMG_0042.jpg" or an empty one, end here.
    return QStringLiteral("Slow camera truck-right with subtle camera parallax.");
}

QString rigidClause(const QList<LivingElement>& exempting)
{
    const QString furniture = exempting.isEmpty()
        ? QStringLiteral("All furniture, fixtures, and objects stay completely static and motionless.")
        : QStringLiteral("All furniture, fixtures, and objects stay static and motionless except ")
              + joined(exempting, exemptionName, QStringLiteral(" and ")) + QLatin1Char('.');
    return rigidCore + QLatin1Char(' ') + furniture + QStringLiteral(" No people, no text.");
}

QString safeBase(const QList<LivingElement>& livingElements)
{
    // With no elements the opening sentence would announce a mover and name none, so the rigid
    // clause stands alone.
    if (livingElements.isEmpty())
        return rigidClause({});
    // For fireplace and water this reads "the fireplace flames flicker naturally, and the water
    // surface shimmers and ripples gently", and the furniture sentence later excepts "the fire and
    // the water".
    return QStringLiteral("The only thing in the scene that moves is: ")
        + joined(livingElements, motionPhrase, QStringLiteral(", and ")) + QStringLiteral(". Nothing else moves. ")
        + rigidClause(livingElements);
}

QString fullPrompt(MotionStyle style, const std::optional<QString>& customText, const QString& fileName,
                   const QList<LivingElement>& livingElements)
{
    return cameraClause(style, customText, fileName) + QLatin1Char(' ') + safeBase(livingElements);
}

}  // namespace MotionPromptBuilder
