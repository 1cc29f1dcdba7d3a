#pragma once

#include "Platform/Files/FileError.h"
#include "Services/VoiceGenerator/VoiceRequest.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// Voice takes already paid for: one file per key in "<application folder>/Voiceover", named
// "VO <label> <key>.<extension>", reused whenever the same script is voiced again with the same
// voice, provider and model. No index, no eviction; only the file system holds state.
class VoiceCache {
public:
    // Makes the folder when it is missing; a failure shows later as a miss or a failed store.
    VoiceCache();

    static QString directory();

    // The first 20 lower-case hex digits of SHA-256 over "script|voiceID|providerID|modelVersion",
    // the script as written, not as expanded for speech.
    static QString key(const VoiceRequest& request, const QString& providerID, const QString& modelVersion);

    // The cached take of the key with this extension (any letter case), or none.
    std::optional<QString> cachedPath(const QString& key, const QString& ext) const;

    // Writes the take atomically and only then removes the key's files under other labels, so
    // a failed write leaves the earlier take where it was. Refuses a key that `key` did not make.
    std::expected<QString, FileError> store(const QByteArray& data, const QString& key, const QString& label,
                                            const QString& ext) const;

    // The name a voice file is shown under: its label without key and extension, or
    // "Imported voiceover" for a recording the user brought in.
    static QString displayName(const QString& path);
};
