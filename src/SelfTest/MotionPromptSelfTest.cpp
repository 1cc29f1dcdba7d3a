/*
 * Builds prompts for five kinds of still and tests their wording against lists of rules. Each rule
 * pairs a sentence to report with a test on the text, and one helper runs a list against a prompt
 * until a rule fails. The groups run one after another, and the first failure ends the run with 1.
 */
#include "SelfTest/MotionPromptSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QList>
#include <QString>

#include <functional>

namespace SelfTest {

namespace {

// The prompt as the service is sent it for the still of that name.
QString promptForStill(const QString& fileName, const QList<LivingElement>& livingElements = {})
{
    // The camera clause depends on the file name and the base on the living elements, so a rule
    // can be met or broken by either half.
    return MotionPromptBuilder::cameraClauseForFileName(fileName) + u' ' +
           MotionPromptBuilder::safeBase(livingElements);
}

// A rule's sentence is what gets reported, and its test receives the prompt twice: as built, for
// wording whose capitals matter, and in lower case, for words that may stand anywhere.
struct PromptRule {
    QString fact;
    std::function<bool(const QString& prompt, const QString& lower)> holds;
};

// Lowers the prompt once for the whole list and stops at the first broken rule, so one failure is
// reported per run.
bool promptKeeps(const QString& prompt, const QList<PromptRule>& rules)
{
    const QString lower = prompt.toLower();
    for (const PromptRule& rule : rules)
        if (!check(rule.holds(prompt, lower), rule.fact))
            return false;
    return true;
}

}  // namespace

int runMotionPrompt()
{
    const QList<PromptRule> defaultRules{
        {"default: camera-only directive present",
         [](const QString& p, const QString&) { return p.contains(QStringLiteral("CAMERA ONLY")); }},
        {"default: forbids inventing objects/vehicles",
         [](const QString& p, const QString& l) {
             // The prohibition must appear with its capitals, while "vehicles" may be written in
             // either case.
             return p.contains(QStringLiteral("Do NOT add")) && l.contains(QStringLiteral("vehicles"));
         }},
        {"default: fans frozen + furniture static",
         [](const QString& p, const QString& l) {
             return l.contains(QStringLiteral("frozen")) && p.contains(QStringLiteral("static"));
         }},
        {"default: forbids INVENTING outdoor/patio/eave fans",
         [](const QString&, const QString& l) {
             return l.contains(QStringLiteral("outdoor or patio fan")) &&
                    l.contains(QStringLiteral("do not add or render any"));
         }},
        {"default: no ambient-motion invitations",
         [](const QString& p, const QString&) {
             // Holds when both phrases are absent, so adding either one to the camera clause or
             // the base would break it.
             return !p.contains(QStringLiteral("Gentle cloud")) && !p.contains(QStringLiteral("foliage movement"));
         }},
    };
    if (!promptKeeps(promptForStill(QStringLiteral("living_room.jpg")), defaultRules))
        return 1;

    // These rules add to the default ones, which are not run again on this still.
    const QList<PromptRule> exteriorRules{
        {"exterior: street/driveway stay empty (no cars)",
         [](const QString&, const QString& l) { return l.contains(QStringLiteral("street and driveway stay empty")); }},
        {"exterior: dropped 'gentle cloud movement'",
         [](const QString& p, const QString&) { return !p.contains(QStringLiteral("Gentle cloud movement")); }},
    };
    if (!promptKeeps(promptForStill(QStringLiteral("exterior_front.jpg")), exteriorRules))
        return 1;

    const QList<PromptRule> interiorRules{
        {"energetic energy adds no scene-energy phrasing to the AI prompt",
         [](const QString&, const QString& l) {
             // Searched in lower case, so a capital at the start of a sentence can't hide one of
             // these words.
             return !l.contains(QStringLiteral("lively")) && !l.contains(QStringLiteral("dynamic")) &&
                    !l.contains(QStringLiteral("momentum"));
         }},
    };
    if (!promptKeeps(promptForStill(QStringLiteral("kitchen.jpg")), interiorRules))
        return 1;

    // The list with water must loosen the static rule for water alone: the exception appears, and
    // the word "frozen" stays in the prompt.
    const QList<PromptRule> waterRules{
        {"living element: water exempted from the static rule",
         [](const QString& p, const QString&) { return p.contains(QStringLiteral("except the water")); }},
        {"living element: fans still frozen alongside water",
         [](const QString&, const QString& l) { return l.contains(QStringLiteral("frozen")); }},
    };
    if (!promptKeeps(promptForStill(QStringLiteral("pool.jpg"), {LivingElement::water}), waterRules))
        return 1;

    print(QStringLiteral("AI motion-prompt self-test passed."));
    return 0;
}

}  // namespace SelfTest
