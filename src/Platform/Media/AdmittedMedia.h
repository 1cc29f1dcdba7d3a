// Platform/Media: clips and sound through FFmpeg: probing, decoding, writing, composing, and the
// media reader's door. Uses the top, Files and Readers (the runner) alone; no stills or drawings.
#pragma once

#include "Platform/Media/MediaProbe.h"
#include "Platform/Files/OpenedFile.h"

#include <QString>

#include <optional>

// The media files this process may open for decoding: each was first opened, probed and indexed
// by the reader program under its limits (or written by this program), and is known by its
// identity, so the same name holding other bytes, or the same file written since, is not. What
// the reader learnt of a file is kept beside it, so a film asking again costs no second reading.
// Bounded in bytes: past them the files used least recently go, and are read again when next
// opened.
// Any thread.
namespace AdmittedMedia {

inline constexpr qint64 kMostBytes = qint64(32) << 20;

// Admits a file with what its first open found, or without it (a file this program wrote).
void admit(const FileIdentity& identity, std::optional<MediaInfo> facts = std::nullopt);
bool isAdmitted(const FileIdentity& identity);
// What the first open found, when the file is admitted with it.
std::optional<MediaInfo> factsOf(const FileIdentity& identity);

// Admits the file now at `path`, which this program has just written and put in place; nothing
// when it is not a regular file.
void admitWritten(const QString& path);

// Forgets every file: the next open of each is a first open again.
void forgetAll();

}  // namespace AdmittedMedia
