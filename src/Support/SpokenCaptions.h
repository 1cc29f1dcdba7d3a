#pragma once

#include "Models/Listing/TimedTextSpan.h"
#include "Models/Listing/WordTiming.h"
#include "Platform/Files/FileError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// Word timings of a voice-over take live in a small JSON file beside its audio file (the
// timings sidecar): a compact array of {"text", "start", "end"} objects in spoken order. An
// empty array records a take without timings, which is not the same as no sidecar at all.
namespace SpokenCaptions {

// Words from the timing of every character of the spoken text: a word runs from its first
// visible character's start to its last one's end, and punctuation stays with the word it follows.
// White space and line breaks only separate words. Nothing when the three lists differ in length:
// the alignment cannot be trusted then.
QList<WordTiming> words(const QStringList& characters, const QList<double>& starts, const QList<double>& ends);

// A sidecar larger than this is not one we wrote; it is refused rather than read into memory.
inline constexpr qint64 kMaxSidecarBytes = 16 * 1024 * 1024;

// "<audio path>.timings.json": the audio file's whole name, extension included, then the suffix.
QString sidecarPath(const QString& audioPath);

// None when the sidecar is missing, unreadable, not a regular file, too large or malformed. One
// bad word rejects the whole file: a partial list would put the remaining captions out of step.
std::optional<QList<WordTiming>> load(const QString& audioPath);

// Written atomically, so a reader never sees half a sidecar. A time that is not a finite number
// cannot be stored faithfully, so such a list writes nothing and leaves any older sidecar.
std::expected<void, FileError> save(const QList<WordTiming>& words, const QString& audioPath);

// Words in spoken order cut into phrases: at most maxWords words, a new phrase after a pause of
// more than pauseBreak seconds or after a sentence's end (or a comma, once the phrase holds two
// words); each phrase stays up to maxTail seconds after its last word, never past the next one's
// start. Same time base as the words.
QList<TimedTextSpan> chunk(const QList<WordTiming>& words, int maxWords, double pauseBreak, double maxTail);

// The caption phrases of a narration that starts `offset` seconds into the film: five words,
// 0.45 s pauses, 0.9 s tails.
QList<TimedTextSpan> spans(const QList<WordTiming>& words, double offset);

}  // namespace SpokenCaptions
