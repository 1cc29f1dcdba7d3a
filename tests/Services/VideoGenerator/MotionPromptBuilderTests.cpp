/*
 * Checks the text of the motion prompts word for word, since the wording itself is what the
 * builder has to deliver. A prompt is a camera clause, chosen by style, custom text or file name,
 * followed by a fixed base that holds the scene still. Living elements such as water change that
 * base in two places: a sentence in front of the fixed core and an exception near the end. The
 * expected strings are put together here from constants, while the long core is cut out of the
 * builder's own output and pinned by its size, dash count, start and end.
 */
#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <gtest/gtest.h>

using namespace MotionPromptBuilder;

namespace {

// The clauses picked by file name are written out here and not read from the builder, so a changed
// word there fails the tests.
const QString kitchenClause =
    QStringLiteral("Slow smooth camera push-in toward the island, with subtle camera parallax.");
const QString skyClause = QStringLiteral("Very slow cinematic camera dolly-in. The sky stays stable and undistorted.");
const QString streetClause = QStringLiteral(
    "Slow cinematic camera dolly-in with subtle camera parallax. The street and driveway stay empty and unchanged.");
const QString lateralClause = QStringLiteral("Slow lateral camera truck with subtle camera parallax.");
const QString truckRightClause = QStringLiteral("Slow camera truck-right with subtle camera parallax.");

// Closes the base when no element may move. With living elements, a sentence that makes an
// exception for them takes its place.
const QString staticFurniture =
    QStringLiteral("All furniture, fixtures, and objects stay completely static and motionless.");
const QString noPeople = QStringLiteral("No people, no text.");
const QString waterPhrase = QStringLiteral("the water surface shimmers and ripples gently");
const QString firePhrase = QStringLiteral("the fireplace flames flicker naturally");

// Sentences one to seven: the rigid clause without its last two sentences.
QString rigidCoreText()
{
    const QString whole = rigidClause({});
    // The 2 stands for the two spaces, one before each of the removed sentences. The cut goes by
    // length alone and does not look at the text; the first test proves it right by joining the
    // parts again.
    return whole.left(whole.size() - staticFurniture.size() - noPeople.size() - 2);
}

}  // namespace

TEST(MotionPromptBuilderTest, theFixedSentencesAreTheLockedTextWithThreeEmDashes)
{
    const QString core = rigidCoreText();
    // Counted in UTF-8 bytes, where each em dash takes three, so the QString's own size is
    // smaller. Replacing a dash by a hyphen changes this number as well as the dash count.
    EXPECT_EQ(core.toUtf8().size(), 751);
    EXPECT_EQ(core.count(QChar(0x2014)), 3);
    EXPECT_TRUE(core.startsWith(QStringLiteral("Animate the CAMERA ONLY — a slow, smooth camera move. Everything")));
    EXPECT_TRUE(core.endsWith(QStringLiteral("unchanged — no warping, morphing, bending, or distortion.")));
    // Shows that the base really ends in these two sentences with single spaces between them,
    // which rigidCoreText() takes for granted.
    EXPECT_EQ(rigidClause({}), core + QLatin1Char(' ') + staticFurniture + QLatin1Char(' ') + noPeople);
}

TEST(MotionPromptBuilderTest, fileNameClauseTakesTheFirstGroupWithAKeywordAnywhereInTheLowerCasedName)
{
    // The groups are tried in order: sky, street, kitchen, then the lateral move, with truck-right
    // for a name that matches none, the empty name included. Keywords match inside longer words
    // and in any case, so a new keyword or a new order can change the clause of names that look
    // unrelated.
    const struct {
        const char* fileName;
        // A reference to the constants above, which outlive the table; a temporary string must not
        // be put here.
        const QString& clause;
    } cases[] = {
        {"kitchen.jpg", kitchenClause},
        {"pool.jpg", skyClause},
        {"Dusk_View.HEIC", skyClause},
        {"EXTERIOR-01.jpg", streetClause},
        {"front_pool.jpg", skyClause},          // group 1 before group 2
        {"kitchen-patio.jpg", kitchenClause},   // group 3 before group 4
        {"open space.jpg", skyClause},          // "spa" inside a longer word
        {"backsplash.jpg", lateralClause},      // "back" inside a longer word
        {"Garden.png", lateralClause},
        {"IMG_4021.JPG", truckRightClause},
        {"", truckRightClause},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cameraClauseForFileName(QString::fromUtf8(c.fileName)), c.clause) << c.fileName;
}

TEST(MotionPromptBuilderTest, cameraClauseFollowsTheStyleAndFallsBackToTheFileNameForAutoAndUnusableCustomText)
{
    // A name with a clause of its own, so that a fallback to the file name can be told from any
    // style's text.
    const QString kitchen = QStringLiteral("kitchen.jpg");
    // Custom text counts for the custom style alone: auto and pushIn are given "Orbit the island"
    // and ignore it. With the custom style the text is trimmed at both ends; if it is blank, empty
    // or absent, the file name decides, just as for auto.
    const struct {
        MotionStyle style;
        std::optional<QString> custom;
        QString clause;
    } cases[] = {
        {MotionStyle::auto_, std::nullopt, kitchenClause},
        {MotionStyle::auto_, QStringLiteral("Orbit the island"), kitchenClause},
        {MotionStyle::pushIn, QStringLiteral("Orbit the island"),
         QStringLiteral("Slow cinematic dolly-in, camera pushing forward. Subtle parallax.")},
        {MotionStyle::pullBack, std::nullopt,
         QStringLiteral("Slow cinematic pull-back, camera moving backward to reveal the space. Subtle parallax.")},
        {MotionStyle::panLeft, std::nullopt,
         QStringLiteral("Slow smooth pan to the left across the scene. Subtle parallax.")},
        {MotionStyle::panRight, std::nullopt,
         QStringLiteral("Slow smooth pan to the right across the scene. Subtle parallax.")},
        {MotionStyle::tiltUp, std::nullopt,
         QStringLiteral("Slow smooth tilt upward, revealing the upper part of the scene.")},
        {MotionStyle::tiltDown, std::nullopt, QStringLiteral("Slow smooth tilt downward.")},
        {MotionStyle::orbit, std::nullopt,
         QStringLiteral("Slow orbital camera move around the subject, gentle arc with parallax.")},
        {MotionStyle::staticAmbient, std::nullopt,
         QStringLiteral("Locked-off camera, holding nearly still. Only a very gentle camera drift; the scene itself "
                        "does not move.")},
        {MotionStyle::letAIDecide, std::nullopt,
         QStringLiteral("A slow, subtle cinematic camera move only — a gentle push-in with camera parallax.")},
        {MotionStyle::custom, QStringLiteral(" \n Drift left, slowly\t\n"), QStringLiteral("Drift left, slowly")},
        {MotionStyle::custom, QStringLiteral("  \n\t "), kitchenClause},
        {MotionStyle::custom, QString(), kitchenClause},
        {MotionStyle::custom, std::nullopt, kitchenClause},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cameraClause(c.style, c.custom, kitchen), c.clause) << enumStored(c.style).toStdString();
}

TEST(MotionPromptBuilderTest, safeBaseNamesLivingElementsInStoredOrderInBothSentences)
{
    const QString core = rigidCoreText();
    // This sentence goes in front of the core and the exception below comes after it, so the
    // elements are named twice, in the same order.
    const QString moves = QStringLiteral("The only thing in the scene that moves is: ");
    const QString except = QStringLiteral("All furniture, fixtures, and objects stay static and motionless except ");
    // Elements are taken as the list gives them, neither sorted nor freed of duplicates: water
    // twice is named twice in both sentences. The first sentence joins them with ", and " and the
    // exception with a plain " and ".
    const struct {
        QList<LivingElement> elements;
        QString expected;
    } cases[] = {
        {{}, core + u' ' + staticFurniture + u' ' + noPeople},
        {{LivingElement::water},
         moves + waterPhrase + QStringLiteral(". Nothing else moves. ") + core + u' ' + except
             + QStringLiteral("the water. ") + noPeople},
        {{LivingElement::fireplace, LivingElement::water},
         moves + firePhrase + QStringLiteral(", and ") + waterPhrase + QStringLiteral(". Nothing else moves. ") + core
             + u' ' + except + QStringLiteral("the fire and the water. ") + noPeople},
        {{LivingElement::water, LivingElement::water},
         moves + waterPhrase + QStringLiteral(", and ") + waterPhrase + QStringLiteral(". Nothing else moves. ") + core
             + u' ' + except + QStringLiteral("the water and the water. ") + noPeople},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safeBase(c.elements), c.expected);
        // The full prompt is the camera clause, one space and the same base. The name pool.jpg
        // brings in the sky clause, and the living elements have no influence on that choice.
        EXPECT_EQ(fullPrompt(MotionStyle::auto_, std::nullopt, QStringLiteral("pool.jpg"), c.elements),
                  skyClause + u' ' + c.expected);
    }
}

TEST(MotionPromptBuilderTest, everyFullPromptStartsWithTheCameraAndKeepsTheWholeLockedBase)
{
    // The blanks around the custom text are trimmed before the base is joined on, so one space
    // separates the two. The name x.jpg matches no keyword group.
    const QString custom =
        fullPrompt(MotionStyle::custom, QStringLiteral("  Push toward the window  "), QStringLiteral("x.jpg"), {});
    EXPECT_TRUE(custom.startsWith(QStringLiteral("Push toward the window Animate the CAMERA ONLY")));

    const QString kitchen = fullPrompt(MotionStyle::auto_, std::nullopt, QStringLiteral("kitchen.jpg"), {});
    EXPECT_EQ(kitchen, kitchenClause + u' ' + rigidCoreText() + u' ' + staticFurniture + u' ' + noPeople);

    for (const QString& prompt : {custom, kitchen}) {
        // With no living elements this sentence must be missing altogether, not left with an empty
        // list.
        EXPECT_FALSE(prompt.contains(QStringLiteral("The only thing in the scene that moves is")));
        // Short fragments that must survive any rewording of the base; they are looked for in the
        // custom prompt as well as in the automatic one.
        for (const char* needed : {"Do NOT add", "CAMERA ONLY", "FROZEN", "vehicles", "No people, no text."})
            EXPECT_TRUE(prompt.contains(QString::fromUtf8(needed))) << needed;
        // Phrases that ask for movement in the scene would contradict the frozen base.
        for (const char* banned : {"Gentle cloud movement", "foliage movement"})
            EXPECT_FALSE(prompt.contains(QString::fromUtf8(banned))) << banned;
    }
}
