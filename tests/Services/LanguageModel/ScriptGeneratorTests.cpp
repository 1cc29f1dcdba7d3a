/*
 * Checks the script writer on two routes: fixed sentences chosen by tone and part, and text from
 * an on-device model. The model tests pass in a ScriptedModel, which hands back one prepared
 * answer and records the prompt, so both the question and the use made of the answer can be
 * compared. A blank or absent answer has to come out as the template text, so the template
 * functions supply the expected values there. The last test covers the line of facts that the
 * prompts carry and how a stored project is turned into those facts.
 */
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ScriptGenerator.h"

#include <gtest/gtest.h>

namespace {

// An on-device model that answers as told and keeps what it was asked.
class ScriptedModel final : public OnDeviceLanguageModel {
public:
    // An answer of nullopt stands for a model that gave nothing back, which is a different case
    // from an answer holding only blanks; both are tested. Availability is fixed for the model's
    // whole life.
    explicit ScriptedModel(std::optional<QString> answer, bool available = true)
        : m_answer(std::move(answer)), m_available(available) {}

    bool isAvailable() const override { return m_available; }
    std::optional<QString> respond(const QString& prompt) override
    {
        // Recorded on each call, so the size of `prompts` is the number of requests. The tests use
        // it to show that a model was asked exactly once or not at all.
        prompts.append(prompt);
        return m_answer;
    }

    QStringList prompts;

private:
    std::optional<QString> m_answer;
    bool m_available;
};

// A listing with most facts filled in. Status, half baths and the other fields stay at their
// defaults, so text about them in a result would be an error. The values are display text that the
// templates quote as it stands: "1800" gains no thousands separator, and "$500,000" brings its
// own.
ScriptInputs oakLane()
{
    ScriptInputs inputs;
    inputs.address = QStringLiteral("12 Oak Lane");
    inputs.beds = QStringLiteral("3");
    inputs.baths = QStringLiteral("2");
    inputs.sqft = QStringLiteral("1800");
    inputs.price = QStringLiteral("$500,000");
    inputs.tagline = QStringLiteral("Corner lot");
    return inputs;
}

// Sets just the named fields, through pointers to members, and leaves the rest at their defaults.
// A case can so show what one fact alone does to the text.
ScriptInputs with(std::initializer_list<std::pair<QString ScriptInputs::*, const char*>> facts)
{
    ScriptInputs inputs;
    for (const auto& [field, value] : facts)
        inputs.*field = QString::fromUtf8(value);
    return inputs;
}

}  // namespace

// Whole texts are compared, so wording, order and punctuation are all fixed. Without an address
// the script says "this property", in lower case even at the start of a sentence. A missing fact
// takes its sentence with it, and the warm script leaves out the price even when there is one: the
// Oak Lane case has $500,000 but never mentions it.
TEST(ScriptGenerator, TemplateSentences)
{
    using I = ScriptInputs;
    // The energetic script opens with the status where there is one, so "Coming soon" becomes
    // "Coming soon!" in place of "Just listed!". With beds as the only room fact, the offer
    // shrinks to "Offering 3 bedrooms!".
    const ScriptInputs comingSoon = with({{&I::status, "Coming soon"}, {&I::address, "12 Oak Lane"}, {&I::beds, "3"}});
    // Half baths are given without full baths, so they have to stand alone in the list. One reads
    // "a half bath", and two in the next inputs read "2 half baths".
    const ScriptInputs tour = with({{&I::beds, "4"}, {&I::halfBaths, "1"}, {&I::sqft, "2400"}});
    const ScriptInputs tourTwoHalf = with({{&I::beds, "4"}, {&I::halfBaths, "2"}, {&I::sqft, "2400"}});
    // With no rooms or size to list, the tour part cannot begin with "Inside:". It uses a general
    // sentence instead and puts the tagline after it.
    const ScriptInputs onlyTagline = with({{&I::tagline, "Corner lot"}});
    const struct {
        QString script;
        QString expected;
    } cases[] = {
        {ScriptGenerator::templateScript({}, ScriptTone::warm), "Welcome to this property. We'd love to show you around."},
        {ScriptGenerator::templateScript({}, ScriptTone::luxury), "Presenting this property."},
        {ScriptGenerator::templateScript({}, ScriptTone::energetic), "Just listed! this property. Don't miss this one."},
        {ScriptGenerator::templateScript({}, ScriptTone::factual), "this property."},
        {ScriptGenerator::templateScript(oakLane(), ScriptTone::warm),
         "Welcome to 12 Oak Lane. A home offering 3 bedrooms, 2 bathrooms, 1800 square feet. Corner lot. We'd love to "
         "show you around."},
        {ScriptGenerator::templateScript(oakLane(), ScriptTone::luxury),
         "Presenting 12 Oak Lane. Corner lot. Thoughtfully offering 3 bedrooms, 2 bathrooms, 1800 square feet. Offered "
         "at $500,000."},
        {ScriptGenerator::templateScript(oakLane(), ScriptTone::factual),
         "12 Oak Lane. Offering 3 bedrooms, 2 bathrooms, 1800 square feet. Priced at $500,000. Corner lot."},
        {ScriptGenerator::templateScript(comingSoon, ScriptTone::energetic),
         "Coming soon! 12 Oak Lane. Offering 3 bedrooms! Don't miss this one."},
        {ScriptGenerator::templateScript(onlyTagline, ScriptTone::energetic),
         "Just listed! this property. Corner lot! Don't miss this one."},
        {ScriptGenerator::templatePart(oakLane(), ScriptTone::luxury, VORole::opening),
         ScriptGenerator::templateScript(oakLane(), ScriptTone::luxury)},
        {ScriptGenerator::templatePart(tour, ScriptTone::warm, VORole::tour),
         "Inside: 4 bedrooms, a half bath, 2400 square feet."},
        {ScriptGenerator::templatePart(tourTwoHalf, ScriptTone::factual, VORole::tour),
         "Inside: 4 bedrooms, 2 half baths, 2400 square feet."},
        {ScriptGenerator::templatePart(onlyTagline, ScriptTone::warm, VORole::tour),
         "Every space here has room to breathe. Corner lot."},
        {ScriptGenerator::templatePart({}, ScriptTone::warm, VORole::close),
         "Ready to see this property in person? Reach out today and come take the tour."},
        {ScriptGenerator::templatePart(oakLane(), ScriptTone::energetic, VORole::close),
         "Offered at $500,000. Ready to see 12 Oak Lane in person? Reach out today and come take the tour."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.script, c.expected);
}

TEST(ScriptGenerator, WithoutAnOnDeviceModelTheTemplatesAnswerAtOnce)
{
    // Stated first because the two calls below pass no model and expect pure template text. On a
    // machine where the system model is available, this line fails and explains the failures after
    // it.
    EXPECT_FALSE(OnDeviceLanguageModel::system()->isAvailable());
    // The author's notes "notes" leave no trace in the result: a template is built from the facts
    // and the tone alone.
    EXPECT_EQ(ScriptGenerator::generate(oakLane(), ScriptTone::factual, "notes"),
              ScriptGenerator::templateScript(oakLane(), ScriptTone::factual));
    // The result holds one text for each requested part, in the order of the request. The numbers
    // beside the roles cannot change a template, since templatePart takes only facts, tone and
    // role.
    const QList<ScriptPart> parts{{VORole::opening, 12}, {VORole::tour, 20}, {VORole::close, 9}};
    EXPECT_EQ(ScriptGenerator::generateParts(oakLane(), ScriptTone::warm, {}, parts),
              (QStringList{ScriptGenerator::templatePart(oakLane(), ScriptTone::warm, VORole::opening),
                           ScriptGenerator::templatePart(oakLane(), ScriptTone::warm, VORole::tour),
                           ScriptGenerator::templatePart(oakLane(), ScriptTone::warm, VORole::close)}));

    // This model has a usable answer, so its being unavailable is the only reason to pass it by.
    // An empty `prompts` shows that availability is looked at before a prompt is sent.
    const auto unavailable = std::make_shared<ScriptedModel>("never asked", false);
    ScriptGenerator::generate(oakLane(), ScriptTone::warm, {}, unavailable);
    EXPECT_TRUE(unavailable->prompts.isEmpty());
}

TEST(ScriptGenerator, AnAvailableModelIsAskedAndItsFailuresFallBackToTheTemplates)
{
    const QString fallback = ScriptGenerator::templateScript(oakLane(), ScriptTone::warm);
    // The answer is trimmed before it is judged: "  A fine home.\n" gives "A fine home.", while "
    // \n " shrinks to nothing and counts as no answer, just like nullopt.
    const struct {
        std::optional<QString> answer;
        QString script;
    } cases[] = {
        {QStringLiteral("  A fine home.\n"), "A fine home."},
        {QStringLiteral(" \n "), fallback},
        {std::nullopt, fallback},
    };
    for (const auto& c : cases) {
        // A new model for each case, so that the count of prompts below belongs to this case
        // alone.
        const auto model = std::make_shared<ScriptedModel>(c.answer);
        EXPECT_EQ(ScriptGenerator::generate(oakLane(), ScriptTone::warm, " Say hi. ", model), c.script);
        // Exactly one prompt also means that a blank answer is not followed by a second try. The
        // check has to stop the test on failure, because first() below needs a list that is not
        // empty.
        ASSERT_EQ(model->prompts.size(), 1);
        const QString& prompt = model->prompts.first();
        // The three checks fix the order of the prompt: task, tone and length first, then the
        // output rule directly before the facts, and the author's notes at the very end. The notes
        // arrive as " Say hi. " and are trimmed.
        EXPECT_TRUE(prompt.startsWith("Write a short real estate listing-video voiceover script in a warm, inviting, "
                                      "conversational tone, about 30 to 45 words"));
        EXPECT_TRUE(prompt.contains("Output only the script text, no quotes or labels.\nFacts: address: 12 Oak Lane;"));
        EXPECT_TRUE(prompt.endsWith("highlight: Corner lot\nAuthor's notes to honor: Say hi."));
    }
    // Notes made only of white space count as none, so their heading must be missing too, not
    // stand there with nothing after it.
    const auto model = std::make_shared<ScriptedModel>("ok");
    ScriptGenerator::generate(oakLane(), ScriptTone::warm, "  \n", model);
    EXPECT_FALSE(model->prompts.first().contains("Author's notes"));
}

TEST(ScriptGenerator, PartsFromTheModelArePaddedOrReplacedByTemplates)
{
    const QList<ScriptPart> parts{{VORole::opening, 12}, {VORole::tour, 20}, {VORole::close, 9}};
    QStringList templates;
    for (const ScriptPart& part : parts)
        templates.append(ScriptGenerator::templatePart(oakLane(), ScriptTone::luxury, part.role));
    // The answer is cut at the "===" lines and fitted to the three parts asked for. Two sections
    // leave the third part as an empty text, not a template. Four sections put the surplus into
    // the last part, giving "Three\nFour". Only when no section holds text, or there is no answer,
    // do the templates replace all the parts.
    const struct {
        std::optional<QString> answer;
        QStringList scripts;
    } cases[] = {
        {QStringLiteral("Welcome.\n===\nStep inside."), {"Welcome.", "Step inside.", ""}},
        {QStringLiteral("One\n===\nTwo\n===\nThree\n===\nFour"), {"One", "Two", "Three\nFour"}},
        {QStringLiteral("===\n==="), templates},
        {std::nullopt, templates},
    };
    for (const auto& c : cases) {
        const auto model = std::make_shared<ScriptedModel>(c.answer);
        EXPECT_EQ(ScriptGenerator::generateParts(oakLane(), ScriptTone::luxury, {}, parts, model), c.scripts);
        const QString& prompt = model->prompts.first();
        EXPECT_TRUE(prompt.startsWith("Write a real estate listing-video narration in a elegant, upscale, refined "
                                      "tone.\nWrite the narration as 3 SEPARATE parts"));
        EXPECT_TRUE(prompt.contains("No part labels or numbering.\nUse ONLY these facts — do not invent rooms"));
        EXPECT_TRUE(prompt.contains("unless it is given.\nFacts: address: 12 Oak Lane;"));
    }
}

TEST(ScriptInputs, FactLineAndListingFacts)
{
    ScriptInputs inputs = oakLane();
    inputs.status = QStringLiteral("Just Listed");
    // A single space is not an empty field: the list leaves out facts by emptiness without
    // trimming, so this one appears as "half baths:  " in the expected line.
    inputs.halfBaths = QStringLiteral(" ");
    inputs.acreage = QStringLiteral("8000");
    // The unit chooses the label and converts nothing. The same "8000" reads "lot square footage:
    // 8000" here and "acreage: 8000" once the unit is acres.
    inputs.lotUnit = LotSizeUnit::lotSqft;
    inputs.garages = QStringLiteral("2");
    inputs.yearBuilt = QStringLiteral("1999");
    inputs.brandVoice = QStringLiteral("calm");
    EXPECT_EQ(inputs.factList(),
              "status: Just Listed; address: 12 Oak Lane; bedrooms: 3; bathrooms: 2; half baths:  ; square feet: 1800; "
              "lot square footage: 8000; garage spaces: 2; year built: 1999; price: $500,000; highlight: Corner lot; "
              "brand/agent voice & direction: calm");
    inputs.lotUnit = LotSizeUnit::acres;
    EXPECT_TRUE(inputs.factList().contains("; acreage: 8000;"));
    // The lot unit has a value even in untouched inputs, but without an acreage it adds no entry,
    // so the list is empty.
    EXPECT_EQ(ScriptInputs().factList(), QString());

    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
    project.headlineLabel = QStringLiteral("Coming Soon");
    project.acreage = QStringLiteral("0.4");
    project.price = QStringLiteral("$1");
    // The project stores the unit as optional text. A missing value and an unknown one such as
    // "hectares" both read as acres. The first entry spells out its type because the element type
    // of the list is deduced from it; the braced entries then convert to it.
    for (const auto& [stored, unit] : {std::pair<std::optional<QString>, LotSizeUnit>{std::nullopt, LotSizeUnit::acres},
                                       {QStringLiteral("lotSqft"), LotSizeUnit::lotSqft},
                                       {QStringLiteral("hectares"), LotSizeUnit::acres}}) {
        project.lotSizeUnit = stored;
        const ScriptInputs read = ScriptInputs::fromProject(project);
        EXPECT_EQ(read.lotUnit, unit);
        // The status comes from the project's headline label, which is copied with its capitals
        // unchanged.
        EXPECT_EQ(read.status, "Coming Soon");
        EXPECT_EQ(read.address, "12 Oak Lane");
        EXPECT_EQ(read.price, "$1");
        EXPECT_TRUE(read.brandVoice.isEmpty());
    }
}
