/*
 * Turns character timings into words, stores the words beside the audio, and groups them into
 * caption phrases. Words are built first and can be saved and loaded again; phrases are not stored
 * but worked out from the words on request. Times stay relative to the take until the last step
 * shifts them into the film.
 */
#include "Support/SpokenCaptions.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/RegularFile.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace SpokenCaptions {

QList<WordTiming> words(const QStringList& characters, const QList<double>& starts, const QList<double>& ends)
{
    QList<WordTiming> result;
    if (characters.size() != starts.size() || characters.size() != ends.size())
        return result;
    std::optional<WordTiming> pending;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i].trimmed().isEmpty()) {
            // Emptying the pending word here makes the next visible character open a new one with
            // its own start, and lets a run of several spaces close a word only once.
            if (pending)
                result.append(*std::exchange(pending, std::nullopt));
            continue;
        }
        if (!pending)
            pending = WordTiming{{}, starts[i], ends[i]};
        pending->text += characters[i];
        pending->end = ends[i];
    }
    // Text that ends without white space still has its last word open here.
    if (pending)
        result.append(*pending);
    return result;
}

QString sidecarPath(const QString& audioPath)
{
    return audioPath + QStringLiteral(".timings.json");
}

std::optional<QList<WordTiming>> load(const QString& audioPath)
{
    const auto bytes = RegularFile::readAll(sidecarPath(audioPath), kMaxSidecarBytes);
    if (!bytes)
        return std::nullopt;
    auto document = Json::parse(*bytes);
    if (!document || !document->isArray())
        return std::nullopt;
    // An empty array passes and returns an empty list, which callers can tell from none.
    auto words = Json::read<QList<WordTiming>>(document->array());
    if (!words)
        return std::nullopt;
    return *words;
}

std::expected<void, FileError> save(const QList<WordTiming>& words, const QString& audioPath)
{
    const QString path = sidecarPath(audioPath);
    for (const WordTiming& word : words)
        if (!std::isfinite(word.start) || !std::isfinite(word.end))
            return std::unexpected(FileError{QStringLiteral("write"), path,
                                             QStringLiteral("a word's time is not a finite number"), EINVAL});
    return AtomicFile::write(path, Json::serialize(Json::write(words), false));
}

namespace {

// Only the last character counts, so "3.5" does not end a sentence while "done." does.
bool endsSentence(const QString& word)
{
    static const QString enders = QStringLiteral(".!?\u2026:;");
    return !word.isEmpty() && enders.contains(word.back());
}

}  // namespace

QList<TimedTextSpan> chunk(const QList<WordTiming>& words, int maxWords, double pauseBreak, double maxTail)
{
    QList<TimedTextSpan> phrases;
    QList<WordTiming> group;
    const auto close = [&] {
        // Reached with nothing gathered when the last word already closed its phrase, or when
        // there are no words.
        if (group.isEmpty())
            return;
        QStringList texts;
        for (const WordTiming& word : group)
            texts.append(word.text);
        phrases.append({texts.join(QLatin1Char(' ')), group.front().start, group.back().end});
        group.clear();
    };
    for (const WordTiming& word : words) {
        // Checked before the word is added, so the word after the pause opens the next phrase.
        // With a limit of 0.45, a word ending at 1.0 and the next starting at 1.5 are split.
        if (!group.isEmpty() && word.start - group.back().end > pauseBreak)
            close();
        group.append(word);
        const bool sentence = endsSentence(word.text);
        const bool full = group.size() >= maxWords;
        // A lone leading word with a comma ("Granite,") reads better joined to what follows.
        const bool comma = word.text.endsWith(QLatin1Char(',')) && group.size() > 1;
        if (sentence || full || comma)
            close();
    }
    close();
    // Runs once all phrases exist, since each end depends on the next start. A phrase ending at
    // 2.0 with a 0.9 tail would stay until 2.9, but is cut to 2.3 if the next starts then; the
    // last one gets its full tail.
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        double end = phrases[i].end + maxTail;
        if (i + 1 < phrases.size())
            end = std::min(end, phrases[i + 1].start);
        phrases[i].end = end;
    }
    return phrases;
}

QList<TimedTextSpan> spans(const QList<WordTiming>& words, double offset)
{
    QList<TimedTextSpan> phrases = chunk(words, 5, 0.45, 0.9);
    // Start and end move by the same amount, so the pauses and tails already worked out keep their
    // lengths.
    for (TimedTextSpan& phrase : phrases) {
        phrase.start += offset;
        phrase.end += offset;
    }
    return phrases;
}

}  // namespace SpokenCaptions
