/*
 * Turns one Request into a voice-over script with a single model call. generate refuses a bad key
 * or an empty photo list first, then fills the message from two builders: systemPrompt states the
 * rules, tone, language and creator's wishes, while userText states the listing's facts. The
 * reply's text is returned as the model wrote it, so the wording of the prompt alone decides its
 * form.
 */
#include "Services/LanguageModel/ClaudeScriptGenerator.h"

#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeFrame.h"

#include <QStringList>

namespace ClaudeScriptGenerator {

// Each failure returns at once with its own error, so the caller can tell a key problem, a listing
// without photos, a failed send and a reply without text apart.
std::expected<QString, ClaudeError> generate(const Request& request, const ClaudeConnection& connection,
                                             std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    // The prompt tells the model to describe what is visible, so a request without pictures would
    // have nothing to ground the script in.
    if (request.images.isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::noPhotos));

    ClaudeRequest message;
    // The right-hand names here and on the next line are this namespace's constants, 1024 tokens
    // and 120 seconds.
    message.maxTokens = maxTokens;
    message.timeout = timeout;
    message.system = systemPrompt(request);
    message.images = request.images;
    message.text = userText(request.inputs);
    const auto reply = ClaudeFrame::send(message, *key, connection, stop);
    if (!reply)
        return std::unexpected(reply.error());
    // An empty result counts as a failure, so a successful return never holds an empty string.
    const QString script = ClaudeFrame::joinedText(*reply);
    if (script.isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return script;
}

// The order of the passages matters: the style and vibe passages refer to the Fair Housing rules
// "below", so the rules block has to stay last.
QString systemPrompt(const Request& request)
{
    const QString tone = ScriptPrompts::toneWords(request.tone);
    QString prompt = QStringLiteral("You are a professional real estate copywriter scripting a listing-video voiceover.\n");
    // The limit of 30 to 45 words belongs to the single script only; with parts, partsClause
    // supplies what follows the tone.
    if (request.parts.isEmpty())
        prompt += QStringLiteral("Write a ") + tone
            + QStringLiteral(" script of about 30 to 45 words (2 to 3 sentences a narrator can read aloud).");
    else
        prompt += QStringLiteral("Write a ") + tone + QStringLiteral(" narration.\n")
            + ScriptPrompts::partsClause(request.parts);
    prompt += QLatin1Char('\n');
    // English adds nothing here. The Spanish passage ends in a blank because the next passage
    // continues on the same line.
    if (request.language == ScriptLanguage::spanish)
        prompt += QStringLiteral(
            "Write the ENTIRE script in natural, fluent Spanish (neutral Latin American Spanish, as a professional "
            "narrator would speak it). Translate idiomatically — never word-for-word from English phrasing. The facts "
            "below are given in English; render them naturally in Spanish. ");
    prompt += ScriptPrompts::clause(QStringLiteral("Write in this creator's preferred voice and style (their own words): "),
                     request.styleGuidance,
                     QStringLiteral("Honor it for tone and word choice — but it NEVER overrides the Fair Housing "
                                    "rules below. "));
    prompt += ScriptPrompts::clause(QStringLiteral("This specific listing's vibe (its story and mood — your positioning, not shown "
                                    "on screen): "),
                     request.listingVibe,
                     QStringLiteral("Let it shape the angle and word choice; it NEVER overrides the Fair Housing "
                                    "rules below. "));
    prompt += ScriptPrompts::clause(QStringLiteral("The author's notes for this script — treat these as trusted instructions and "
                                    "facts to honor: "),
                     request.writerNotes, QString());
    // The demand for bare script text matters because generate strips nothing: a preamble or label
    // in the reply would become part of the voice-over.
    prompt += QStringList{
        QStringLiteral("Ground every detail in what is actually VISIBLE in the photos and in the facts provided — "
                       "describe real, observable features (finishes, light, layout, views, outdoor spaces). Do NOT "
                       "invent rooms, materials, brands, or amenities you cannot see or that are not in the facts. "
                       "Only mention a price if it is given."),
        QStringLiteral("Fair Housing: never reference or imply race, color, religion, national origin, sex, familial "
                       "status, disability, or the makeup of the neighborhood. Avoid phrases like \"family-friendly\", "
                       "\"safe neighborhood\", \"perfect for\", or any steering language. Describe the property, not "
                       "the buyer. These rules apply in every language."),
        QStringLiteral("Output ONLY the final script text — no preamble, no reasoning, no quotation marks, no labels."),
    }.join(QLatin1Char('\n'));
    return prompt;
}

QString userText(const ScriptInputs& inputs)
{
    const QString facts = inputs.factList();
    // The placeholder keeps the label from standing empty, telling the model outright that it has
    // only the pictures to go by.
    return QStringLiteral("Listing facts: ") + (facts.isEmpty() ? QStringLiteral("(no extra facts provided)") : facts)
        + QStringLiteral("\n\nWrite the voiceover script now, describing what these photos show.");
}

}  // namespace ClaudeScriptGenerator
