/*
 * Turns a fixed set of interview questions and the user's answers into an updated profile by way
 * of one model request. The answers are paired with their questions as numbered text, sent under a
 * prompt that names the JSON keys wanted, and the reply is cut down to its JSON object. What that
 * object provides is laid over a copy of the existing profile, so blanks leave earlier values
 * standing. Nothing is kept between calls, and the profile passed in is not changed.
 */
#include "Services/Assistant/OnboardingInterview.h"

#include "Platform/EnumTable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing key, a null, a number or a nested object all come back as an empty string, as does
// text of spaces alone, so callers have a single "not given" case to test.
QString memberText(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? value.toString().trimmed() : QString();
}

void replaceWhenGiven(QString& field, const QString& given)
{
    if (!given.isEmpty())
        field = given;
}

}  // namespace

namespace OnboardingInterview {

// The list is built once on the first call and lives until the program ends, so the returned
// reference stays valid. Its order matters: answers are matched to questions by position.
const QStringList& questions()
{
    static const QStringList list{
        QStringLiteral("Hello — I'm Agent Veyla. Mind if I ask a few quick questions so I can set things up right for "
                       "you? No wrong answers, and you can change any of it later in Settings ▸ You. First up: what "
                       "should I call you?"),
        QStringLiteral("Good to meet you. What kind of work do you do? For instance — a freelance media creator shooting "
                       "for lots of clients, marketing for one brokerage's team, a solo agent doing your own listings, "
                       "or something else?"),
        QStringLiteral("What's the name of your business or brand?"),
        QStringLiteral("How do folks reach you? Email, phone, website — whatever you've got (or say “skip”)."),
        QStringLiteral("Last one: how do you like your listing videos to sound — any tone, style, or words you lean on? "
                       "(“No preference” is a fine answer.)"),
    };
    return list;
}

QString transcript(const QStringList& answers)
{
    QStringList pairs;
    const QStringList& asked = questions();
    // Stops at the shorter list: two answers give Q1 and Q2 alone, and a sixth answer is dropped.
    // A skipped question therefore needs an entry of its own, or later answers would move up to
    // the wrong question.
    for (qsizetype i = 0; i < asked.size() && i < answers.size(); ++i) {
        const QString n = QString::number(i + 1);
        pairs.append(QStringLiteral("Q") + n + QStringLiteral(": ") + asked.at(i) + QStringLiteral("\nA") + n +
                     QStringLiteral(": ") + answers.at(i));
    }
    return pairs.join(QStringLiteral("\n\n"));
}

// The key names here must stay the same as those `parse` looks up, and the role words must be ones
// `enumFromStored` knows for UserRole. A name changed on one side alone would be ignored without
// an error.
QString systemPrompt()
{
    return QStringList{
        QStringLiteral("You extract a structured profile from a short onboarding Q&A between Agent Veyla and a Quintara "
                       "user. Return ONLY a single JSON object — no prose, no code fences — with exactly these string "
                       "keys:"),
        QStringLiteral("fullName, role, roleOther, businessName, email, phone, website, voiceSummary, about."),
        QString(),
        QStringLiteral("Rules:"),
        QStringLiteral("- role MUST be exactly one of: freelanceCreator, brokerageMarketing, soloAgent, other, "
                       "unspecified."),
        QStringLiteral("  Map \"freelance / many clients / videographer for agents\" → freelanceCreator;"),
        QStringLiteral("  \"brokerage marketing / a team of agents / one office\" → brokerageMarketing;"),
        QStringLiteral("  \"my own listings / solo agent / just me\" → soloAgent;"),
        QStringLiteral("  a clearly different job → other (put their words in roleOther);"),
        QStringLiteral("  can't tell → unspecified."),
        QStringLiteral("- voiceSummary = how they want their videos to sound, in their words, condensed."),
        QStringLiteral("- about = any other useful context about them or how they work."),
        QStringLiteral("- Use \"\" for anything they didn't provide. NEVER invent details, contact info, or a name."),
    }
        .join(QLatin1Char('\n'));
}

std::optional<UserProfile> parse(const QString& reply, const UserProfile& existing)
{
    // Takes the span from the first '{' to the last '}', which drops a code fence or a sentence
    // around the object: in `Sure: {"role":"other"} Done` the slice runs from index 6 to the
    // closing brace.
    const qsizetype open = reply.indexOf(QLatin1Char('{'));
    const qsizetype close = reply.lastIndexOf(QLatin1Char('}'));
    if (open < 0 || close < 0 || close <= open)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.mid(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    UserProfile merged = existing;
    replaceWhenGiven(merged.fullName, memberText(object, "fullName"));
    replaceWhenGiven(merged.businessName, memberText(object, "businessName"));
    replaceWhenGiven(merged.email, memberText(object, "email"));
    replaceWhenGiven(merged.phone, memberText(object, "phone"));
    replaceWhenGiven(merged.website, memberText(object, "website"));
    replaceWhenGiven(merged.voice.summary, memberText(object, "voiceSummary"));
    replaceWhenGiven(merged.about, memberText(object, "about"));
    // An unknown role word gives no value, and "unspecified" means the model could not tell; both
    // leave the existing role as it was.
    const std::optional<UserRole> role = enumFromStored<UserRole>(memberText(object, "role"));
    if (role && *role != UserRole::unspecified) {
        merged.role = *role;
        // The free-text role is read for `other` alone, so stray words sent beside a listed role
        // are ignored.
        if (*role == UserRole::other)
            replaceWhenGiven(merged.roleOther, memberText(object, "roleOther"));
    }
    return merged;
}

std::expected<UserProfile, AgentVeylaChatError> extract(const QStringList& answers, const UserProfile& existing,
                                                        const QString& apiKey, const ClaudeConnection& connection,
                                                        std::stop_token stop)
{
    const QString message = QStringLiteral("Here is the onboarding Q&A:\n\n") + transcript(answers) +
                            QStringLiteral("\n\nReturn the JSON object now.");
    const auto text = AgentVeylaChat::complete(systemPrompt(), {{QStringLiteral("user"), message}}, extractionTokens,
                                               apiKey, connection, stop);
    // A failed request passes its own error on unchanged; the empty-reply error below stands for a
    // request that succeeded but whose text `parse` could not use.
    if (!text)
        return std::unexpected(text.error());
    if (auto merged = parse(*text, existing))
        return *merged;
    return std::unexpected(AgentVeylaChatError{ClaudeError::of(ClaudeError::Kind::emptyResponse)});
}

}  // namespace OnboardingInterview
