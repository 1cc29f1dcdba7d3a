#pragma once

#include "Platform/Net/HttpError.h"

#include <QString>

#include <optional>

// The three paid AI providers, as their failures are worded to the user.
enum class AIService { elevenLabs, claude, fal };

// One plain sentence for a failed call to a paid provider: what happened and what to do.
namespace APIErrorHelp {

QString displayName(AIService service);
// Host and path without a scheme, as written into the out-of-credits sentence.
QString billingPage(AIService service);
// The provider's web site, host alone.
QString webAddress(AIService service);

// True when the failure means the account has no credits left: status 402, or a detail with one
// of the marking words that does not speak of permissions.
bool indicatesNoCredits(int status, const QString& detail);
QString message(AIService service, int status, const QString& detail);
// The sentence for a transport failure, or none when the caller should word it itself.
std::optional<QString> networkMessage(AIService service, const HttpError& error);

}  // namespace APIErrorHelp
