/*
 * Checks a listing's wording in two separate steps. textBundle flattens the project and its stored
 * profiles into labelled lines of plain text; review sends that text with the prompt and schema,
 * and readFindings turns the reply into findings. review works from the bundle string alone and
 * touches neither project nor store, so the text can be gathered first and the blocking request
 * made elsewhere. No pictures are sent. Reading is lenient: a finding needs only a title, and its
 * other fields have fallbacks.
 */
#include "Services/LanguageModel/ClaudeReviewer.h"

#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Store/ProjectStore.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using Severity = PreflightFinding::Severity;

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Treats an absent text and an empty one alike, so callers need a single test.
bool filled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// A subtitle without a title is dropped. The whole line is the key for repeats, so one title with
// two different subtitles stays as two lines.
void addCaption(QStringList& lines, QSet<QString>& seen, const std::optional<QString>& title,
                const std::optional<QString>& subtitle)
{
    if (!filled(title))
        return;
    QString line = QStringLiteral("• ") + *title;
    if (filled(subtitle))
        line += QStringLiteral(" — ") + *subtitle;
    if (seen.contains(line))
        return;
    seen.insert(line);
    lines.append(line);
}

// Follows the listing's order, the horizontal caption of an item before its vertical one. One seen
// set spans all items, so a caption shared by both formats, or by several photos, is listed once.
QStringList captionLines(const Project& project)
{
    QStringList lines;
    QSet<QString> seen;
    for (const ProjectPhoto& item : project.photos) {
        addCaption(lines, seen, item.horizontalOverlayText, item.horizontalOverlaySubtitle);
        addCaption(lines, seen, item.verticalOverlayText, item.verticalOverlaySubtitle);
    }
    return lines;
}

// Gives nothing both when no agent is chosen and when the id matches no stored profile, so
// textBundle simply leaves the line out. Empty profile fields are still written, for example
// "phone=" with nothing after it.
std::optional<QString> agentLine(const std::optional<QUuid>& id, const ProjectStore& store,
                                 const QString& brokerageName)
{
    if (!id)
        return std::nullopt;
    const QList<AgentProfile>& agents = store.agentProfiles();
    const auto agent = std::ranges::find(agents, *id, &AgentProfile::id);
    if (agent == agents.end())
        return std::nullopt;
    return QStringLiteral("AGENT: ") + agent->agentName + QStringLiteral("; title=") + agent->agentTitle
        + QStringLiteral("; brokerage=") + brokerageName + QStringLiteral("; phone=") + agent->phone
        + QStringLiteral("; email=") + agent->email;
}

// A missing, non-text or unknown severity makes the finding an info note; it does not cost the
// finding itself.
Severity severityOf(const QJsonValue& value)
{
    if (!value.isString())
        return Severity::info;
    return enumFromStored<Severity>(value.toString()).value_or(Severity::info);
}

}  // namespace

namespace ClaudeReviewer {

QString textBundle(const Project& project, const ProjectStore& store)
{
    // Address, headline and facts are written even when empty, so a gap shows up in the text as,
    // say, "price=" with no value. Tagline, scripts and captions appear only when they have
    // content.
    QStringList lines{QStringLiteral("ADDRESS: ") + project.address,
                      QStringLiteral("HEADLINE LABEL: ") + project.headlineLabel};
    if (!project.tagline.isEmpty())
        lines.append(QStringLiteral("TAGLINE: ") + project.tagline);
    lines.append(QStringLiteral("FACTS: beds=") + project.beds + QStringLiteral(" baths=") + project.baths
                 + QStringLiteral(" halfBaths=") + project.halfBaths + QStringLiteral(" sqft=") + project.sqft
                 + QStringLiteral(" price=") + project.price);
    const QString& horizontal = project.horizontalVoiceover.script;
    const QString& vertical = project.verticalVoiceover.script;
    if (!horizontal.isEmpty())
        lines.append(QStringLiteral("VOICEOVER SCRIPT (horizontal): ") + horizontal);
    // Compared character by character: a vertical script identical to the horizontal one is sent
    // once, while any difference sends both in full.
    if (!vertical.isEmpty() && vertical != horizontal)
        lines.append(QStringLiteral("VOICEOVER SCRIPT (vertical): ") + vertical);
    const QStringList captions = captionLines(project);
    if (!captions.isEmpty())
        lines.append(QStringLiteral("CAPTIONS:\n") + captions.join(QLatin1Char('\n')));
    const auto brokerage = store.brokerage(project.brokerageProfileID);
    // Stays empty when the project has no matching brokerage, and the agent lines then read
    // "brokerage=" with no name.
    const QString brokerageName = brokerage ? brokerage->brokerageName : QString();
    // Main agent first, then co-agent. Both lines carry the project's brokerage, which is not
    // looked up per agent.
    for (const auto& id : {project.agentProfileID, project.coAgentProfileID})
        if (const auto line = agentLine(id, store, brokerageName))
            lines.append(*line);
    // Written for every listing, so the model is told "no" outright and need not infer it from a
    // missing line. Having both facts on one line lets it set the use of AI motion against the
    // disclaimer.
    lines.append(QStringLiteral("USES AI-GENERATED MOTION: ") + yesNo(showsAIMedia(project))
                 + QStringLiteral("; AI disclaimer shown: ") + yesNo(project.showDisclaimer));
    return lines.join(QLatin1Char('\n'));
}

bool showsAIMedia(const Project& project)
{
    // The project's own answer is enough when it is yes; the films are put together and searched
    // only when it is no.
    if (project.usesAI())
        return true;
    // Conformed and promoted AI clips show generated footage in whatever film holds them, the
    // beat-paced montage and the teaser as much as the walkthrough films.
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16,
                                      RenderFormat::ririv9x16, RenderFormat::ping9x16}) {
        const QList<ProjectPhoto> film = project.media(format);
        // A single item with provenance in any one film settles it, and the remaining formats are
        // not looked at.
        if (std::ranges::any_of(film, [](const ProjectPhoto& item) { return item.aiProvenance.has_value(); }))
            return true;
    }
    return false;
}

std::expected<QList<PreflightFinding>, ClaudeError> review(const QString& bundle, const QString& customRules,
                                                           const ClaudeConnection& connection, std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt(customRules);
    // The bundle goes out exactly as given. The custom rules travel in the system prompt, apart
    // from the text under review.
    request.text = bundle;
    request.schema = schema();
    const auto answer = ClaudeAnswer::ask(request, *key, connection, stop);
    if (!answer)
        return std::unexpected(answer.error());
    // An empty list is a success and means that no usable finding came back; failures to ask or to
    // read arrive as errors.
    return readFindings(*answer);
}

QString systemPrompt(const QString& customRules)
{
    // The severity words are typed out in this prompt, while schema() takes them from the enum. A
    // changed stored name has to be changed here as well, or prompt and schema would disagree.
    QString prompt =
        QStringList{
            QStringLiteral("You are a compliance and quality reviewer for US real estate marketing video. You are an "
                           "aid, not a lawyer — flag issues to verify, never guarantee compliance."),
            QStringLiteral("Review the provided listing TEXT for:"),
            QStringLiteral("1. Fair Housing — discriminatory or steering language: any reference to or implication "
                           "about race, color, religion, national origin, sex, familial status, or disability; "
                           "steering terms like \"family-friendly\", \"safe neighborhood\", \"perfect for [group]\", "
                           "\"walkable to church\", \"exclusive\", \"integrated\", or demographic descriptors. Use "
                           "\"error\" for clear violations, \"warning\" for risky phrasing."),
            QStringLiteral("2. Factual consistency — script or captions that contradict the stated "
                           "beds/baths/sqft/price."),
            QStringLiteral("3. Spelling/typos — in the address, agent name, or brokerage."),
            QStringLiteral("4. Advertising compliance — e.g. missing brokerage identification."),
            QStringLiteral("Quote the problematic text in \"detail\" and give a concrete \"suggestion\". Do NOT invent "
                           "issues; if the text is clean, return an empty array. Use \"info\" for uncertain / "
                           "jurisdiction-specific notes."),
        }
            .join(QLatin1Char('\n'));
    // Trimmed before the test, so rules made up only of blanks or line breaks add no heading with
    // nothing under it.
    const QString rules = customRules.trimmed();
    if (!rules.isEmpty())
        prompt += QStringLiteral("\nALSO check against these user-provided rules (treat as required for this user's "
                                 "brokerage/MLS) and flag anything missing or violated:\n")
            + rules;
    return prompt;
}

QJsonObject schema()
{
    // Taken from the enum so that the values offered to the model are the ones severityOf can read
    // back.
    QJsonArray severities;
    for (const Severity severity : enumAllCases<Severity>())
        severities.append(enumStored(severity));
    const QJsonObject text{{"type", "string"}};
    // Every field is required, suggestion included, so a finding without advice is expected to
    // carry an empty string there; readFindings turns that into no suggestion.
    const QJsonObject finding{
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"severity", QJsonObject{{"type", "string"}, {"enum", severities}}},
                                   {"category", text},
                                   {"title", text},
                                   {"detail", text},
                                   {"suggestion", text}}},
        {"required", QJsonArray{"severity", "category", "title", "detail", "suggestion"}},
    };
    return {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"findings", QJsonObject{{"type", "array"}, {"items", finding}}}}},
        {"required", QJsonArray{"findings"}},
    };
}

std::expected<QList<PreflightFinding>, ClaudeError> readFindings(const QJsonObject& answer)
{
    const auto objects = ClaudeAnswer::objects(answer, QStringLiteral("findings"));
    if (!objects)
        return std::unexpected(objects.error());
    QList<PreflightFinding> findings;
    for (const QJsonObject& object : *objects) {
        // Missing and empty titles end up the same and skip the finding, even if its other fields
        // are filled.
        const QString title = ClaudeAnswer::text(object.value("title")).value_or(QString());
        if (title.isEmpty())
            continue;
        std::optional<QString> suggestion = ClaudeAnswer::text(object.value("suggestion"));
        // Folds an empty suggestion into none, leaving one way to say there is no advice.
        if (suggestion && suggestion->isEmpty())
            suggestion.reset();
        // The fallbacks replace absent values: a finding without a category is filed under
        // "Review", and one without detail gets an empty text. Findings keep the order of the
        // answer and are not sorted by severity.
        findings.append(PreflightFinding::make(severityOf(object.value("severity")),
                                               ClaudeAnswer::text(object.value("category")).value_or("Review"),
                                               title, ClaudeAnswer::text(object.value("detail")).value_or(QString()),
                                               suggestion));
    }
    return findings;
}

}  // namespace ClaudeReviewer
