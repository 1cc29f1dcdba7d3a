#pragma once

#include "Platform/Clock.h"

#include <QString>
#include <QUrl>

#include <functional>

// The "Report a Problem…" mail: a short diagnostics block (versions, which provider keys are
// present, recent render failures, AI clip generation times) in a prefilled draft to the support
// address. It never holds a key, a file name, a listing's content or a photo: keys are only
// reported present or not, and the failure lines come redacted from the render log.
namespace DiagnosticsReport {

// Whether the keychain holds an item for the account. Only the presence is asked, never the key.
using KeyExists = std::function<bool(const QString& account)>;
// Opens a link in the user's default application; answers whether it could.
using UrlOpener = std::function<bool(const QUrl& url)>;

// The deployment's support address: the setting "supportEmailAddress". No address is built in, so
// without one the draft opens with no recipient and the user chooses where it goes.
QString supportAddress();

// Four lines on a fresh installation; the failures and generation times follow when there are
// any. No line feed at the end.
QString diagnostics(const KeyExists& keyExists, const Clock& clock = *Clock::system());

// "mailto:<support address>?subject=…&body=…", every value percent-encoded as UTF-8 (a blank is
// %20, a line feed %0A). Empty when no valid link can be formed.
QUrl supportEmailUrl(const QString& diagnosticsText);

// The same draft as plain text, for the user to copy when no mail program takes the link: a
// "To:" line (when there is an address), the subject, a blank line and the body.
QString draftText(const QString& diagnosticsText);

// Builds the draft and hands it to open, the desktop's opener when none is given. Answers false
// when there was no link or the opener could not open it; the failure is logged, not shown.
bool openSupportEmail(const KeyExists& keyExists, const UrlOpener& open = {});

}  // namespace DiagnosticsReport
