/*
 * Builds assistant prompts, help searches and interview replies from fixed sample values and looks
 * for those values in the results. The prompt checks run first, then the help checks, and the
 * interview is tried only when both hold. Most facts sit in tables handed to chatCasesHold, which
 * stops at the first false row. Each half prints its own passed line, so the output shows how far
 * a failing run got.
 */
#include "SelfTest/Features/AgentChatSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Assistant/AgentVeylaChat.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "Services/Assistant/OnboardingInterview.h"
#include "Services/LanguageModel/AIExplainer.h"

#include <QList>

#include <algorithm>

namespace SelfTest {

namespace {

// The sample values go in through the context, the model reply or the existing profile, and the
// checks look for the same constants in the result. Changing one here moves both sides together.
const QString kChatFirstName = QStringLiteral("Marisol");
const QString kChatBusiness = QStringLiteral("Lumen Fieldworks");
const QString kChatEmail = QStringLiteral("marisol@lumenfieldworks.example");
const QString kChatWebsite = QStringLiteral("lumenfieldworks.example");
const QString kChatListing = QStringLiteral("418 Juniper Bend");
const QString kChatPhone = QStringLiteral("512-555-0147");
const QString kChatVideoProvider = QStringLiteral("Kling 2.1 (fal.ai)");

// holds is a plain bool, worked out while the table is built, so every expression in a table runs
// before its first row is checked. An expression that reads an optional must therefore be guarded
// before the table, as interviewHolds does.
struct ChatCase {
    bool holds;
    QString fact;
};

bool chatCasesHold(const QList<ChatCase>& cases)
{
    for (const ChatCase& each : cases)
        if (!check(each.holds, each.fact))
            return false;
    return true;
}

AgentVeylaChat::Context chatSampleContext()
{
    AgentVeylaChat::Context context;
    context.profile.fullName = kChatFirstName;
    context.profile.role = UserRole::freelanceCreator;
    context.profile.businessName = kChatBusiness;
    context.profile.about = QStringLiteral("Shoots twilight exteriors.");
    // The order matters: chatPromptHolds looks for "Claude, Kling 2.1 (fal.ai)", the two names
    // joined by a comma and a space.
    context.connected = {QStringLiteral("Claude"), kChatVideoProvider};
    context.notConnected = {QStringLiteral("ElevenLabs")};
    context.openListing = kChatListing + QStringLiteral(" (28 photos)");
    return context;
}

bool chatPromptHolds()
{
    const QString persona = AgentVeylaChat::persona();
    // The persona is tested by itself before the assembled prompt, so a lost phrase is reported at
    // its source and not as a fault of the assembly.
    if (!check(!persona.isEmpty(), QStringLiteral("persona system prompt is non-empty")) ||
        !check(persona.contains(QStringLiteral("older brother")), QStringLiteral("persona carries the older-brother vibe")))
        return false;
    const AgentVeylaChat::Context context = chatSampleContext();
    // The question has to match a help topic, because the last row expects the "KNOWLEDGE BASE"
    // heading and the words "API key" in the prompt.
    const QString prompt = AgentVeylaChat::buildSystemPrompt(QStringLiteral("how do api keys work"), context);
    return chatCasesHold({
        {prompt.contains(QStringLiteral("older brother")), QStringLiteral("assembled prompt includes the persona")},
        {prompt.contains(kChatFirstName), QStringLiteral("assembled prompt includes the user's name")},
        {prompt.contains(QStringLiteral("Freelance media creator")), QStringLiteral("assembled prompt includes the role")},
        {prompt.contains(kChatBusiness), QStringLiteral("assembled prompt includes the business")},
        {prompt.contains(QStringLiteral("Shoots twilight exteriors.")), QStringLiteral("assembled prompt includes about-notes")},
        {prompt.contains(QStringLiteral("Claude, ") + kChatVideoProvider),
         QStringLiteral("assembled prompt lists connected providers")},
        {prompt.contains(QStringLiteral("ElevenLabs")), QStringLiteral("assembled prompt lists not-connected providers")},
        {prompt.contains(kChatListing), QStringLiteral("assembled prompt includes the open listing")},
        {prompt.contains(QStringLiteral("KNOWLEDGE BASE")) && prompt.contains(QStringLiteral("API key")),
         QStringLiteral("matching question injects KB grounding")},
    });
}

bool chatKnowledgeHolds()
{
    const QList<HelpTopic>& topics = AgentVeylaKB::topics();
    const auto isExplainer = [](const HelpTopic& topic) { return topic.id == QStringLiteral("how-ai-works"); };
    const QList<HelpTopic> privacy = AgentVeylaKB::search(QStringLiteral("ai privacy data"));
    // Either road is enough: the cost question brings up the phrase "never pay twice", or the
    // privacy search returns the topic with the id "how-ai-works". The explainer may drop out of
    // one result without failing the check.
    const bool findable = AgentVeylaKB::grounding(QStringLiteral("how does ai cost work"), 5).contains(QStringLiteral("never pay twice")) ||
                          std::any_of(privacy.begin(), privacy.end(), isExplainer);
    // The profile is left at its defaults and only a missing service is named. The last row uses
    // this context to expect the hint towards "Settings ▸ You".
    AgentVeylaChat::Context empty;
    empty.notConnected = {QStringLiteral("Claude")};
    // The nonsense word serves two rows: it must yield no grounding, and a prompt built from it
    // must carry the line about saying so plainly. The knowledgeBody row expects one entry more
    // than there are sections, for the intro, so 4 sections would need 5 entries.
    return chatCasesHold({
        {!AgentVeylaKB::grounding(QStringLiteral("render export video"), 5).isEmpty(),
         QStringLiteral("grounding returns content for a real query")},
        {AgentVeylaKB::grounding(QStringLiteral("zzzqqxnotathing"), 5).isEmpty(), QStringLiteral("grounding is empty for gibberish")},
        {!AIExplainer::sections().isEmpty(), QStringLiteral("AI explainer has sections")},
        {AIExplainer::knowledgeBody().size() == AIExplainer::sections().size() + 1,
         QStringLiteral("knowledgeBody = intro + each section")},
        {AIExplainer::plainText().contains(QStringLiteral("bring your own")), QStringLiteral("plain text covers BYO-key")},
        {std::any_of(topics.begin(), topics.end(), isExplainer), QStringLiteral("explainer is a KB topic")},
        {findable, QStringLiteral("explainer topic is findable in the KB")},
        {AgentVeylaChat::buildSystemPrompt(QStringLiteral("zzzqqxnotathing"), chatSampleContext())
             .contains(QStringLiteral("say so plainly rather than guessing")),
         QStringLiteral("no-match question gets the don't-invent fallback")},
        {AgentVeylaChat::buildSystemPrompt(QStringLiteral("hi"), empty).contains(QStringLiteral("Settings ▸ You")),
         QStringLiteral("empty profile nudges toward the You settings")},
    });
}

QString chatReplyOne()
{
    // The object follows a line of prose, so the parser has to find the JSON inside the reply. The
    // keys are flat, yet voiceSummary must land in voice.summary. Passing all four values to one
    // arg call fills the markers in a single pass, so a percent marker inside a value would not be
    // replaced in turn.
    return QStringLiteral("Sure! Here's the profile:\n{\"fullName\":\"%1\",\"role\":\"freelanceCreator\",\"roleOther\":\"\","
                          "\"businessName\":\"%2\",\"email\":\"%3\",\"phone\":\"\",\"website\":\"%4\","
                          "\"voiceSummary\":\"warm, plain, Texan\",\"about\":\"shoots twilight\"}")
        .arg(kChatFirstName, kChatBusiness, kChatEmail, kChatWebsite);
}

bool interviewHolds()
{
    if (!check(OnboardingInterview::questions().size() == 5, QStringLiteral("interview has a full question set")))
        return false;
    // Two answers are given for five questions, so the transcript must accept a short list.
    // Numbering starts at 1: the answers appear as "A1: Marisol" and "A2: freelance".
    const QString transcript = OnboardingInterview::transcript({kChatFirstName, QStringLiteral("freelance")});
    if (!check(transcript.contains(QStringLiteral("Q1:")) && transcript.contains(QStringLiteral("A1: ") + kChatFirstName) &&
                   transcript.contains(QStringLiteral("A2: freelance")),
               QStringLiteral("transcript pairs Q&A")))
        return false;
    const std::optional<UserProfile> parsed = OnboardingInterview::parse(chatReplyOne(), UserProfile());
    // Each row of the next table reads through parsed while the table is being built, so an empty
    // result has to leave here with its own failure line.
    if (!parsed) {
        fail(QStringLiteral("parse returned nil"));
        return false;
    }
    if (!chatCasesHold({
            {parsed->fullName == kChatFirstName, QStringLiteral("parse: name")},
            {parsed->role == UserRole::freelanceCreator, QStringLiteral("parse: role enum")},
            {parsed->businessName == kChatBusiness, QStringLiteral("parse: business")},
            {parsed->email == kChatEmail, QStringLiteral("parse: email from JSON wrapped in prose")},
            {parsed->website == kChatWebsite, QStringLiteral("parse: website")},
            {parsed->voice.summary == QStringLiteral("warm, plain, Texan"), QStringLiteral("parse: voice → voice.summary")},
            {parsed->about == QStringLiteral("shoots twilight"), QStringLiteral("parse: about")},
        }))
        return false;

    // The merge goes field by field: a blank in the reply keeps what the profile holds, and a
    // filled one replaces it. Here the blank fullName leaves "Keep Me" and the blank phone leaves
    // the sample number, while "New Co" is taken over.
    UserProfile existing;
    existing.fullName = QStringLiteral("Keep Me");
    existing.phone = kChatPhone;
    const std::optional<UserProfile> merged = OnboardingInterview::parse(
        QStringLiteral("{\"fullName\":\"\",\"role\":\"unspecified\",\"businessName\":\"New Co\",\"email\":\"\",\"phone\":\"\","
                       "\"website\":\"\",\"roleOther\":\"\",\"voiceSummary\":\"\",\"about\":\"\"}"),
        existing);
    if (!merged) {
        fail(QStringLiteral("merge: parse returned nil"));
        return false;
    }
    if (!chatCasesHold({
            {merged->fullName == QStringLiteral("Keep Me"), QStringLiteral("merge: blank doesn't clobber existing name")},
            {merged->phone == kChatPhone, QStringLiteral("merge: blank keeps existing phone")},
            {merged->businessName == QStringLiteral("New Co"), QStringLiteral("merge: non-blank updates business")},
            {merged->role == UserRole::unspecified, QStringLiteral("merge: 'unspecified' role doesn't overwrite")},
        }))
        return false;
    // Only two keys are present, so the parser must accept a reply that leaves out the others. For
    // the role "other", roleDescription has to give the free text, here "Brokerage owner".
    const std::optional<UserProfile> other =
        OnboardingInterview::parse(QStringLiteral("{\"role\":\"other\",\"roleOther\":\"Brokerage owner\"}"), UserProfile());
    if (!other) {
        fail(QStringLiteral("parse: other role + roleOther: parse returned nil"));
        return false;
    }
    // A reply without JSON must give an empty optional and not an unchanged profile, so that a
    // caller can tell a failed reading from a reply that changed nothing.
    return check(other->role == UserRole::other && other->roleDescription() == QStringLiteral("Brokerage owner"),
                 QStringLiteral("parse: other role + roleOther")) &&
           check(!OnboardingInterview::parse(QStringLiteral("I couldn't do that"), UserProfile()),
                 QStringLiteral("parse: no-JSON → nil"));
}

}  // namespace

int runAgentChat()
{
    if (!chatPromptHolds() || !chatKnowledgeHolds())
        return 1;
    print(QStringLiteral("Agent Veyla chat self-test passed."));
    // The chat line is already printed at this point, so a failing interview still leaves one
    // passed line before its failure.
    if (!interviewHolds())
        return 1;
    print(QStringLiteral("Onboarding interview self-test passed."));
    return 0;
}

}  // namespace SelfTest
