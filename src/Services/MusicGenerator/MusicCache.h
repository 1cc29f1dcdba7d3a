#pragma once

#include "Services/MusicGenerator/MusicRequest.h"
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// Generated tracks, found again by the settings they were made from so that a repeat costs
// nothing. They live in the music folder's "Generated" subfolder, which the music library lists
// too; a track's file name carries its 20-character key. Nothing is ever evicted.
class MusicCache {
public:
    // The "Generated" folder of the music folder, made with its parents if missing; a folder that
    // cannot be made is not an error: lookups then find nothing and stores fail.
    MusicCache();
    explicit MusicCache(QString directory);

    const QString& directory() const { return m_directory; }

    // The first 20 lower-case hexadecimal digits of the SHA-256 of prompt, length in
    // milliseconds, "true" or "false" for instrumental, provider and model, joined by "|".
    static QString key(const MusicRequest& request, const QString& providerID, const QString& modelVersion);

    // A file of the folder whose name holds the key and whose extension is ext in any case.
    std::optional<QString> cachedTrackURL(const QString& key, const QString& ext) const;

    // "AI <label> <key>.<ext>", the label's "/", ":" and "\" turned into "-".
    static QString fileName(const QString& label, const QString& key, const QString& ext);

    // Puts a new track in place under fileName(): only bytes that decode as audio are kept, and
    // they appear under their name whole or not at all. Answers the file's path.
    std::expected<QString, MusicGeneratorError> store(const QByteArray& track, const QString& key,
                                                      const QString& label, const QString& ext) const;

private:
    QString m_directory;
};
