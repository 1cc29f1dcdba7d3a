/*
 * Gathers version, system, provider and render-log facts into plain text, then wraps that text as
 * a problem report for the support address. The report goes out either as a mailto link handed to
 * an opener or as a text draft, and both share one subject and body so they cannot drift apart.
 * Key presence is asked through a callback, and only the yes or no reaches the text.
 */
#include "Support/DiagnosticsReport.h"

#include "Platform/Defaults.h"
#include "Platform/Log.h"
#include "Support/RenderLog.h"
#include "Version.h"

#include <QDesktopServices>
#include <QStringList>
#include <QSysInfo>

namespace DiagnosticsReport {

namespace {

// Upper limit passed to the render log for recent failures.
constexpr qsizetype kFailureLines = 5;

struct Provider {
    const char* label;
    const char* account;  // the provider key's keychain account
};

// The image-to-video provider first, as the model family with its provider.
constexpr Provider kProviders[] = {
    {"Kling (fal.ai)", "fal-api-key"},
    {"ElevenLabs", "elevenlabs-api-key"},
    {"Claude", "anthropic-api-key"},
};

QString providersLine(const KeyExists& keyExists)
{
    QStringList parts;
    for (const Provider& provider : kProviders) {
        // With no callback given, each provider reads "not connected". The account name serves
        // only for the lookup; the label is what gets printed.
        const bool present = keyExists && keyExists(QString::fromLatin1(provider.account));
        parts.append(QStringLiteral("%1: %2").arg(QString::fromLatin1(provider.label),
                                                  present ? QStringLiteral("connected") : QStringLiteral("not connected")));
    }
    return QStringLiteral("AI providers \u2014 ") + parts.join(QStringLiteral(", "));
}

QString orUnknown(const QString& text) { return text.isEmpty() ? QStringLiteral("?") : text; }

const QString kSubject = QStringLiteral("Quintara problem report");

QString draftBody(const QString& diagnosticsText)
{
    return QStringLiteral("Describe the problem \u2014 what happened, and what you expected:\n\n\n"
                          "Steps to reproduce (if you can):\n\n\n"
                          "\u2014\u2014\u2014 diagnostics (no keys, files, or photos included) \u2014\u2014\u2014\n")
           + diagnosticsText;
}

}  // namespace

QString supportAddress()
{
    // Read from the settings on each call. A missing setting and one of blanks alone both end up
    // as empty text.
    return Defaults::standard().stringValue(QStringLiteral("supportEmailAddress")).value_or(QString()).trimmed();
}

QString diagnostics(const KeyExists& keyExists, const Clock& clock)
{
    // There is no build number apart from the version, so it shows as unknown.
    QString text = QStringLiteral("Quintara %1 (build ?)").arg(orUnknown(QStringLiteral(QUINTARA_VERSION)));
    text += QStringLiteral("\nLinux: ") + orUnknown(QSysInfo::prettyProductName());
    text += QStringLiteral("\nMachine: ") + orUnknown(QSysInfo::currentCpuArchitecture());
    text += u'\n' + providersLine(keyExists);
    // Each log section, heading included, appears only when the log has something to give.
    if (const auto failures = RenderLog::recentSummary(kFailureLines))
        text += QStringLiteral("\n\nRecent render failures (redacted):\n") + *failures;
    if (const auto times = RenderLog::generationSummary(clock))
        text += QStringLiteral("\n\nAI generation times:\n") + *times;
    return text;
}

QUrl supportEmailUrl(const QString& diagnosticsText)
{
    // Each part is encoded separately, so an "&", "#" or line break in the diagnostics cannot end
    // the body or start another field. The "@" is exempt to keep the address readable as one.
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(supportAddress(), "@")
                               + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(kSubject)
                               + QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(draftBody(diagnosticsText));
    // Strict parsing rejects malformed text instead of repairing it; callers see that as an empty
    // link.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString draftText(const QString& diagnosticsText)
{
    const QString address = supportAddress();
    // Without an address the "To:" line is left out and the draft starts at the subject.
    QString text = address.isEmpty() ? QString() : QStringLiteral("To: ") + address + u'\n';
    return text + QStringLiteral("Subject: ") + kSubject + QStringLiteral("\n\n") + draftBody(diagnosticsText);
}

bool openSupportEmail(const KeyExists& keyExists, const UrlOpener& open)
{
    const QUrl url = supportEmailUrl(diagnostics(keyExists));
    // An empty link stops here, before any opener is called and without a log entry.
    if (url.isEmpty())
        return false;
    // A given opener replaces the desktop's handler entirely. Its answer is the result, so false
    // tells the caller that no draft was opened.
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    if (!opened)
        Log::warning(QStringLiteral("Quintara: no mail application opened the problem report"));
    return opened;
}

}  // namespace DiagnosticsReport
