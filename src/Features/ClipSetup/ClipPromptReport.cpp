/*
 * Builds a feedback mail in three steps that callers chain: describe() names the unit, body() puts
 * that line among the technical details under a questionnaire, and mailLink() wraps the text into
 * a mailto URL. The functions work on their arguments alone and keep no state beyond a compiled
 * pattern. Only the link step can fail, and it then returns nothing.
 */
#include "Features/ClipSetup/ClipPromptReport.h"

#include "Models/Listing/ProjectPhoto.h"
#include "Platform/EnumTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace ClipPromptReport {

QString describe(const ClipUnit& unit)
{
    const auto shape = [](int duration, bool portrait) {
        return QStringLiteral("%1s · %2").arg(duration).arg(portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"));
    };
    // The kind is tried case by case; whatever is neither pair, B-roll nor studio falls through to
    // the reframe text at the end.
    if (const auto* pair = std::get_if<ClipUnit::KlingPair>(&unit.kind))
        return QStringLiteral("Hero pair · ") + shape(pair->duration, pair->portrait);
    if (const auto* bRoll = std::get_if<ClipUnit::KlingBRoll>(&unit.kind))
        return QStringLiteral("B-roll %1 · ").arg(enumStored(bRoll->move)) + shape(bRoll->duration, bRoll->portrait);
    if (std::holds_alternative<ClipUnit::Studio>(unit.kind))
        return QStringLiteral("Zivado Veziva");
    return QStringLiteral("Reframe (reused 16:9)");
}

QString body(const ClipUnit& unit, const ProjectPhoto* shot, const QString& providerName, const QString& appVersion)
{
    QStringList elements;
    // A missing shot leaves the list empty, so the line in the details stays with nothing after
    // its colon.
    if (shot)
        for (LivingElement element : shot->livingElements)
            elements.append(enumStored(element));
    // An unset prompt reads "(none)", but one set to an empty string is shown as empty.
    const QString prompt = shot && shot->customMotionPrompt ? *shot->customMotionPrompt : QStringLiteral("(none)");
    const QStringList details = {
        QStringLiteral("Prompt base: kling-base-2026.06.18"),
        QStringLiteral("Engine: Kling via ") + providerName,
        QStringLiteral("Unit: ") + unit.label + QStringLiteral(" — ") + describe(unit),
        QStringLiteral("Custom prompt text: ") + prompt,
        QStringLiteral("Living elements: ") + elements.join(QStringLiteral(", ")),
        QStringLiteral("App: ") + (appVersion.isEmpty() ? QStringLiteral("dev") : appVersion),
    };
    return QStringLiteral("What were you shooting? (the room / scene / property type)\n\n\n"
                          "What went wrong with the clip?\n\n\n"
                          "(Optional: attach the source photo if you're comfortable sharing it.)\n\n"
                          "--- details, please keep ---\n") +
           details.join(QLatin1Char('\n'));
}

std::optional<QUrl> mailLink(const QString& supportAddress, const QString& body)
{
    // One mailbox and nothing else: a setting carrying "?", "&" or a second address could add
    // recipients or headers to the draft.
    static const QRegularExpression mailbox(QStringLiteral(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+$)"));
    if (!mailbox.match(supportAddress).hasMatch())
        return std::nullopt;
    const auto encoded = [](const QString& value) { return QUrl::toPercentEncoding(value); };
    // The pattern above allows ASCII alone, so toLatin1() loses nothing. The subject and body are
    // percent-encoded here, and the address is not.
    const QByteArray link = "mailto:" + supportAddress.toLatin1() + "?subject=" + encoded(QStringLiteral("Quintara prompt feedback")) +
                            "&body=" + encoded(body);
    // The link is already encoded, so it is parsed as such; building it from a plain string could
    // alter the escapes.
    QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

}  // namespace ClipPromptReport
