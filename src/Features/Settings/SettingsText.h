#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QString>

class QLabel;

// The few words and looks the settings tabs and the onboarding pages share: the providers' web
// addresses as the texts name them, the key fields' accessible names, and the caption and status
// line styles. Every label made here shows plain text. Main thread.
namespace SettingsText {

inline const QString falSite = QStringLiteral("fal.ai");
inline const QString anthropicConsole = QStringLiteral("console.anthropic.com");
inline const QString elevenLabsSite = QStringLiteral("elevenlabs.io");

// "ElevenLabs API key", "Anthropic API key", "fal API key".
QString keyName(KeychainStore::Provider provider);

// A wrapping plain-text caption in the small font and the secondary tone.
QLabel* caption(const QString& text);
// A status line: red when it reports a failure, else the secondary tone.
void tone(QLabel* label, bool isError);

}  // namespace SettingsText
