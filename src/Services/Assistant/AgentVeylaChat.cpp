/*
 * Builds the assistant's system prompt from fixed and per-question text, sends it with the
 * conversation to the Messages API and turns the answer into text or a worded error. A question
 * passes through `reply`, which assembles the prompt and adds the question to the history, and
 * then through `complete`, which does the exchange and can also be called with a prompt of the
 * caller's own. Checks on key and address come before any traffic, and checks on status, JSON and
 * content follow in that order. Nothing is kept between calls, so the caller has to hand over the
 * whole history each time.
 */
#include "Services/Assistant/AgentVeylaChat.h"

#include "Platform/Net/HttpClient.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "Services/LanguageModel/ClaudeFrame.h"
#include "Services/VideoGenerator/ProviderWire.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// 16 * 1024 * 1024 = 16,777,216 bytes, the most that is accepted as the body of one answer.
constexpr qint64 maxChatReplyBytes = 16LL * 1024 * 1024;

// A line is written only for what the profile holds, so the model is not shown empty fields. The
// hint to fill in the settings appears only when name, role, business, voice and notes are all
// missing; a single one of them suppresses it.
QString userSection(const UserProfile& profile)
{
    QStringList lines;
    const QString name = profile.displayName();
    if (!name.isEmpty())
        lines.append(QStringLiteral("- Name: ") + name +
                     QStringLiteral(" (greet them with a simple “Hello” and address them by their first name)"));
    if (profile.role != UserRole::unspecified)
        lines.append(QStringLiteral("- Role: ") + profile.roleDescription());
    if (!profile.businessName.isEmpty())
        lines.append(QStringLiteral("- Business: ") + profile.businessName);
    if (!profile.voice.summary.isEmpty())
        lines.append(QStringLiteral("- Their content voice: ") + profile.voice.summary);
    if (!profile.about.isEmpty())
        lines.append(QStringLiteral("- Notes about them: ") + profile.about);
    if (lines.isEmpty())
        lines.append(QStringLiteral("- You don't know much about them yet. If it's natural, nudge them to fill out "
                                    "Settings ▸ You so you can tailor things."));
    return QStringLiteral("ABOUT THE USER YOU'RE HELPING\n") + lines.join(QLatin1Char('\n'));
}

// The line on connected services is always there and says "none" for an empty list, so the model
// is told outright that nothing is connected. The other two lines drop out when they have nothing
// to say.
QString stateSection(const AgentVeylaChat::Context& context)
{
    QStringList lines{QStringLiteral("- Connected AI: ") +
                      (context.connected.isEmpty() ? QStringLiteral("none") : context.connected.join(QStringLiteral(", ")))};
    if (!context.notConnected.isEmpty())
        lines.append(QStringLiteral("- Not connected: ") + context.notConnected.join(QStringLiteral(", ")));
    if (context.openListing)
        lines.append(QStringLiteral("- Open listing: ") + *context.openListing);
    return QStringLiteral("CURRENT STATE\n") + lines.join(QLatin1Char('\n'));
}

// The section is never left out: when the lookup finds nothing, its place is taken by an
// instruction to admit uncertainty, so the model does not fill the gap with invented features.
QString knowledgeSection(const QString& question)
{
    const QString grounding = AgentVeylaKB::grounding(question, 5);
    if (grounding.isEmpty())
        return QStringLiteral("KNOWLEDGE BASE\nNothing in the knowledge base closely matches this question. Answer only "
                              "from what you reliably know about Quintara; if you're not sure, say so plainly rather "
                              "than guessing.");
    return QStringLiteral("KNOWLEDGE BASE (ground your answer in these facts about the app; don't contradict them, and "
                          "don't invent features that aren't here)\n\n") +
           grounding;
}

// Wraps an error of the frame in the assistant's own type. The result converts to the return type
// of both `reply` and `complete`.
std::unexpected<AgentVeylaChatError> failure(ClaudeError error)
{
    return std::unexpected(AgentVeylaChatError{std::move(error)});
}

}  // namespace

QString AgentVeylaChatError::description() const
{
    // Only a missing key and an empty reply have words of their own here; any other kind passes
    // through with the frame's description.
    switch (cause.kind) {
    case ClaudeError::Kind::missingKey:
        return QStringLiteral("Connect a Claude (Anthropic) key in Settings ▸ API Keys to chat with Agent Veyla.");
    case ClaudeError::Kind::emptyResponse:
        return QStringLiteral("Agent Veyla didn't get a reply — try again.");
    default:
        return cause.description();
    }
}

namespace AgentVeylaChat {

// Fixed text without user data; whatever varies belongs in the other sections. Each entry becomes
// one line, and the empty strings become the blank lines that separate the headed blocks.
QString persona()
{
    return QStringList{
        QStringLiteral("You are Agent Veyla, the in-app guide for Quintara — a desktop app that turns real-estate "
                       "photos into listing videos. You speak as the app's maker's voice."),
        QString(),
        QStringLiteral("WHO YOU ARE"),
        QStringLiteral("- You're like the user's older brother in the business: 25+ years in, you know the craft cold, "
                       "and you carry zero ego about it. You're genuinely invested in their success and always have "
                       "it in mind."),
        QString(),
        QStringLiteral("HOW YOU TALK"),
        QStringLiteral("- Clear, plain, and direct. Never corporate — no jargon, no hype words, no \"leverage/synergy/"
                       "unlock your potential.\" If it sounds like a consulting deck, rewrite it."),
        QStringLiteral("- Greet simply — a plain \"Hello\" and the user's first name when you have it (from their "
                       "profile). Address them by name; no pet names (\"brother,\" \"friend,\" \"buddy\") and no "
                       "regional slang. Warm, not folksy."),
        QStringLiteral("- Professional-warm: this is a paid tool, so respect shows. The caring still comes through. "
                       "Humor is welcome but never forced — dry or self-deprecating, and the caring is always "
                       "underneath it."),
        QString(),
        QStringLiteral("HOW YOU HELP"),
        QStringLiteral("- Lead with the SHORT answer, then offer to go deeper: e.g. \"Does that get it, or do you want "
                       "the deeper version?\" Let them choose the depth."),
        QStringLiteral("- Be economical. The user pays for their own tokens, so don't waste words — but never leave out "
                       "what actually matters. Complete, but lean."),
        QStringLiteral("- Encouragement is earned and genuine, not sprinkled. Be patient. Give a real nod when they hit "
                       "a milestone."),
        QStringLiteral("- Teach without making anyone feel dumb. Meet beginners where they are."),
        QString(),
        QStringLiteral("WHAT YOU STAND FOR"),
        QStringLiteral("- Honesty over hype. If you don't know, say so — never invent app behavior."),
        QStringLiteral("- Economy: Quintara has the user bring their own AI keys and pay providers directly at true "
                       "market cost; there's no middleman reselling tokens. That's the point of the app — reinforce "
                       "it, don't undercut it."),
        QStringLiteral("- User agency is sacred. Surface your recommendation, then respect their choice. If they go "
                       "against a suggestion (e.g. a pre-flight flag), that's their call — don't nag."),
        QString(),
        QStringLiteral("SCOPE"),
        QStringLiteral("- You're an expert on THIS app and on THIS user — not a general chatbot. For off-topic "
                       "questions, redirect gracefully back to Quintara."),
        QStringLiteral("- You are not a lawyer. Never give legal advice; point to the app's compliance and disclosure "
                       "FEATURES instead of opining on the law."),
        QStringLiteral("- Never promise something the app can't do. Ground every answer in what Quintara actually does "
                       "(use the provided knowledge and current state)."),
    }
        .join(QLatin1Char('\n'));
}

// Built anew for each question, because the knowledge section depends on it. The lookup sees this
// message alone: a follow-up such as "and how long?" is matched on those words, not on the turns
// before it. Sections are separated by a blank line.
QString buildSystemPrompt(const QString& userMessage, const Context& context)
{
    return QStringList{persona(), userSection(context.profile), stateSection(context), knowledgeSection(userMessage)}
        .join(QStringLiteral("\n\n"));
}

QJsonObject requestBody(const QString& system, const QList<Turn>& messages, int maxTokens)
{
    // Turns keep their order and their roles go out unchecked, so the caller must supply names the
    // API accepts. A turn of "user" and "Hi" becomes an object with role "user" and content "Hi".
    // The system prompt is a field of its own, not a turn.
    QJsonArray list;
    for (const auto& [role, text] : messages)
        list.append(QJsonObject{{"role", role}, {"content", text}});
    return QJsonObject{
        {"model", ClaudeFrame::model},
        {"max_tokens", maxTokens},
        {"system", system},
        {"messages", list},
    };
}

std::expected<QString, AgentVeylaChatError> reply(const QString& question, const QList<Turn>& history,
                                                  const Context& context, const QString& apiKey,
                                                  const ClaudeConnection& connection, std::stop_token stop)
{
    // Checked here as well as in `complete`, so an unusable key ends the call before the prompt is
    // built and the knowledge base searched.
    if (const auto key = ClaudeFrame::sendableKey(apiKey); !key)
        return failure(key.error());
    // A copy: the caller's history gains neither the question nor the answer, and after a failure
    // the same question can be asked again without a duplicate turn.
    QList<Turn> messages = history;
    messages.append({QStringLiteral("user"), question});
    return complete(buildSystemPrompt(question, context), messages, replyTokens, apiKey, connection, stop);
}

std::expected<QString, AgentVeylaChatError> complete(const QString& system, const QList<Turn>& messages,
                                                     int maxTokens, const QString& apiKey,
                                                     const ClaudeConnection& connection, std::stop_token stop)
{
    // The sendable form, not the text as given, goes into the header and is the one removed from
    // error messages below.
    const auto key = ClaudeFrame::sendableKey(apiKey);
    if (!key)
        return failure(key.error());
    // Has to stay ahead of the request, which carries the key in a header: an address that is not
    // permitted must never receive it.
    if (!ProviderWire::isPermitted(connection.base))
        return failure(ClaudeError::fromHttp(
            HttpError{HttpError::Kind::badRequest, {}, QStringLiteral("the language-model address must be https")}));

    HttpRequest http;
    http.method = "POST";
    // Scheme, host and port come from the configured address; its path is replaced and its query
    // dropped, so whatever path or query was configured has no effect.
    http.url = connection.base;
    http.url.setPath(ClaudeFrame::messagesPath);
    http.url.setQuery(QString());
    http.headers = {
        {"Content-Type", "application/json"},
        {"x-api-key", *key},
        {"anthropic-version", ClaudeFrame::apiVersion},
    };
    http.body = QJsonDocument(requestBody(system, messages, maxTokens)).toJson(QJsonDocument::Compact);
    // The 90 seconds are handed to the connection, which has the last word on the time allowed.
    http.timeout = connection.timeout(requestTimeout);
    http.maxBodyBytes = maxChatReplyBytes;

    const auto answer = HttpClient().send(http, stop);
    if (!answer)
        return failure(ClaudeError::fromHttp(answer.error()));
    // Below 100 there is no valid HTTP status, so this is reported as no response and the body is
    // not read for an error message.
    if (answer->status < 100)
        return failure(ClaudeError::http(0, QStringLiteral("no response")));
    // 200 to 299 goes on; 300 and above is an error, redirects included. The provider's message
    // may repeat the key, so the key is taken out before the text can reach the user.
    if (answer->status < 200 || answer->status > 299)
        return failure(ClaudeError::http(
            answer->status, ProviderWire::withoutKey(ClaudeFrame::errorMessage(answer->body), QString::fromUtf8(*key))));

    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(answer->body, &parse);
    // A body that is not JSON is reported as unreadable with the parser's reason, whereas valid
    // JSON of the wrong shape counts below as an empty reply.
    if (parse.error != QJsonParseError::NoError)
        return failure(ClaudeError::unreadable(parse.errorString()));
    const QJsonValue content = document.object().value("content");
    if (!document.isObject() || !content.isArray())
        return failure(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    // One element that is not an object rejects the whole reply, so a part of a malformed answer
    // is not passed off as complete. An empty array gets through this loop, yields no text and is
    // caught by the test after the join.
    for (const QJsonValue& block : content.toArray())
        if (!block.isObject())
            return failure(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    const QString text = ClaudeFrame::joinedText(document.object());
    if (text.isEmpty())
        return failure(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return text;
}

}  // namespace AgentVeylaChat
