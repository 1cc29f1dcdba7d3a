#include "Support/StoreFile.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Tasks.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <mutex>

namespace StoreFile {

std::expected<QByteArray, StoreFileError> read(const QString& path)
{
    // Only the system's error number tells a missing file from one that exists but cannot be
    // read, and only the second must be protected from a save.
    auto bytes = RegularFile::readAll(path);
    if (!bytes)
        return std::unexpected(StoreFileError{bytes.error()});
    return std::move(*bytes);
}

std::expected<void, StoreFileError> write(const QString& path, const QByteArray& bytes)
{
    if (auto written = AtomicFile::write(path, bytes); !written)
        return std::unexpected(StoreFileError{written.error()});
    return {};
}

void rotateBackup(const QString& live, const QString& backup)
{
    if (!QFileInfo::exists(live))
        return;
    (void)AtomicFile::copy(live, backup);
}

void forEachSlice(qsizetype count, qsizetype slice, const std::function<void(qsizetype, qsizetype)>& work, int maxThreads)
{
    if (count <= 0)
        return;
    struct Shared {
        std::atomic<qsizetype> next{0};
        std::atomic<int> busy{0};  // threads between taking a slice and finishing it
        std::mutex mutex;
        std::condition_variable idle;
    };
    auto shared = std::make_shared<Shared>();
    // A helper that starts after the last slice was taken finds none and never touches `work`,
    // so the caller need wait only for the helpers still busy with one.
    const auto takeSlices = [shared, count, slice, work = &work] {
        for (;;) {
            shared->busy.fetch_add(1);
            const qsizetype begin = shared->next.fetch_add(slice);
            if (begin < count)
                (*work)(begin, std::min(count, begin + slice));
            if (shared->busy.fetch_sub(1) == 1) {
                { const std::lock_guard lock(shared->mutex); }
                shared->idle.notify_all();
            }
            if (begin >= count)
                return;
        }
    };
    const qsizetype slices = (count + slice - 1) / slice;
    // The caller takes slices too, so one worker fewer than the pool runs at once is enough.
    const int threads = std::min(Tasks::shared().maxThreads(), maxThreads);
    const int helpers = int(std::min<qsizetype>(slices - 1, std::max(0, threads - 1)));
    for (int i = 0; i < helpers; ++i)
        Tasks::shared().run([takeSlices](std::stop_token) { takeSlices(); });
    takeSlices();
    std::unique_lock lock(shared->mutex);
    shared->idle.wait(lock, [&] { return shared->busy.load() == 0; });
}

bool isFileMissing(const StoreFileError& error)
{
    return error.code == ENOENT;
}

QString backupPath(const QString& path)
{
    return AtomicFile::backupPath(path);
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QByteArray encodeWithKept(const QJsonArray& array, const QList<KeptElement>& kept)
{
    if (kept.isEmpty())
        return Json::serialize(array);
    // Each record as the indented writer puts it one level in; the kept ones as they are.
    const QByteArray indent(4, ' ');
    QList<QByteArray> lines;
    lines.reserve(array.size() + kept.size());
    for (const QJsonValue& value : array) {
        QByteArray record = Json::serialize(value);
        if (record.endsWith('\n'))
            record.chop(1);
        lines.append(indent + record.replace('\n', "\n" + indent));
    }
    for (const KeptElement& element : kept)
        lines.insert(std::min(element.index, lines.size()), indent + element.bytes);
    return "[\n" + lines.join(",\n") + "\n]\n";
}

void logRecoveredElementWise(const QString& path, qsizetype decoded, qsizetype kept, qsizetype dropped, bool rewritten)
{
    auto plural = [](qsizetype count) { return count == 1 ? QString() : QStringLiteral("s"); };
    QString fate = QStringLiteral("leaving the file untouched");
    if (rewritten) {
        QStringList changes;
        if (kept > 0)
            changes.append(QStringLiteral("keeping %1 unreadable record%2 in place").arg(kept).arg(plural(kept)));
        if (dropped > 0)
            changes.append(QStringLiteral("dropping %1 non-record element%2").arg(dropped).arg(plural(dropped)));
        fate = QStringLiteral("saving rewrites it, ") + changes.join(QStringLiteral(" and "));
    }
    Log::warning(QStringLiteral("Quintara: recovered %1/%2 from %3 element-wise; %4.")
                     .arg(decoded)
                     .arg(decoded + kept + dropped)
                     .arg(fileName(path), fate));
}

namespace detail {

namespace {

// The bytes the scan of an element stops at; everything else is skipped in one look-up.
constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'"', '{', '[', '}', ']'})
        table[c] = true;
    return table;
}();

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Just past the quote that closes the text opened before `at`, or none when the bytes end first.
// A run of text is skipped with memchr up to its next quote: only a backslash before that quote
// can make it part of the text.
std::optional<qsizetype> pastText(const char* text, qsizetype size, qsizetype at)
{
    for (;;) {
        const auto* quote = static_cast<const char*>(std::memchr(text + at, '"', size_t(size - at)));
        if (!quote)
            return std::nullopt;
        const qsizetype close = quote - text;
        const auto* escape = static_cast<const char*>(std::memchr(text + at, '\\', size_t(close - at)));
        if (!escape)
            return close + 1;
        // The escaped character is skipped whatever it is, the quote included.
        at = (escape - text) + 2;
        if (at >= size)
            return std::nullopt;
    }
}

}  // namespace

std::optional<QList<ElementSpan>> objectSpans(const QByteArray& bytes)
{
    // An element nested as deep as the whole document may not be is left to the whole parse,
    // which refuses it by name; alone it would be one level short of that.
    constexpr int kDeepest = Json::kDeepestNesting - 1;
    const char* text = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    const auto skipSpace = [&] {
        while (at < size && isSpaceByte(text[at]))
            ++at;
    };
    skipSpace();
    if (at >= size || text[at] != '[')
        return std::nullopt;
    ++at;
    skipSpace();
    QList<ElementSpan> spans;
    if (at < size && text[at] == ']') {
        ++at;
        skipSpace();
        return at == size ? std::optional(spans) : std::nullopt;
    }
    for (;;) {
        if (at >= size || text[at] != '{')
            return std::nullopt;
        const qsizetype begin = at;
        int depth = 0;
        // A local index, not `at`: the lambda above holds that one by reference, which would keep
        // it in memory for every byte.
        qsizetype i = at;
        for (; i < size; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (!kStructural[c])
                continue;
            if (c == '"') {
                const auto past = pastText(text, size, i + 1);
                if (!past)
                    return std::nullopt;
                i = *past - 1;
            } else if (c == '{' || c == '[') {
                if (++depth > kDeepest)
                    return std::nullopt;
            } else if (--depth == 0) {
                ++i;
                break;
            }
        }
        at = i;
        if (depth != 0)
            return std::nullopt;
        spans.append(ElementSpan{begin, at - begin});
        skipSpace();
        if (at >= size)
            return std::nullopt;
        if (text[at] == ',') {
            ++at;
            skipSpace();
            continue;
        }
        if (text[at] != ']')
            return std::nullopt;
        ++at;
        skipSpace();
        return at == size ? std::optional(spans) : std::nullopt;
    }
}

namespace {

// The spans of every element of a document that parsed as one array, whatever each holds: the
// parse vouches for the text, so brackets, quotes and commas alone find them.
std::optional<QList<ElementSpan>> elementSpans(const QByteArray& bytes)
{
    const char* text = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const auto skipSpace = [&] {
        while (at < size && isSpaceByte(text[at]))
            ++at;
    };
    skipSpace();
    if (at >= size || text[at] != '[')
        return std::nullopt;
    ++at;
    QList<ElementSpan> spans;
    int depth = 0;
    qsizetype begin = -1;
    for (; at < size; ++at) {
        const char c = text[at];
        if (begin < 0 && depth == 0) {
            if (isSpaceByte(c) || c == ',')
                continue;
            if (c == ']')
                return spans;
            begin = at;
        }
        if (c == '"') {
            const auto past = pastText(text, size, at + 1);
            if (!past)
                return std::nullopt;
            at = *past - 1;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        // An element ends where its last bracket closes, or a scalar's last byte is.
        const bool ends = depth == 0
            && (c == ']' || c == '}' || c == '"' || at + 1 >= size || text[at + 1] == ',' || text[at + 1] == ']'
                || isSpaceByte(text[at + 1]));
        if (ends) {
            spans.append(ElementSpan{begin, at + 1 - begin});
            begin = -1;
        }
    }
    return std::nullopt;
}

}  // namespace

QList<QByteArray> ownBytes(const QByteArray& bytes, const QList<qsizetype>& places, const QList<QJsonValue>& values)
{
    const auto spans = elementSpans(bytes);
    QList<QByteArray> out;
    out.reserve(places.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (spans && places[i] < spans->size())
            out.append(Json::compacted(QByteArrayView(bytes).sliced((*spans)[places[i]].begin, (*spans)[places[i]].length)));
        else
            out.append(Json::serialize(values[i], false));
    }
    return out;
}

StoreLoadOutcome reported(const QString& path, BackedOutcome outcome, const StoreFileError& error)
{
    switch (outcome) {
    case BackedOutcome::missing:
        return StoreLoadOutcome::missing;
    case BackedOutcome::unreadable:
        Log::warning(QStringLiteral("Quintara: couldn't read %1 (%2) — leaving it untouched.")
                         .arg(fileName(path), error.description()));
        return StoreLoadOutcome::unreadable;
    case BackedOutcome::lost:
        Log::warning(
            QStringLiteral("Quintara: %1 is corrupt with no usable backup — leaving it untouched.").arg(fileName(path)));
        return StoreLoadOutcome::corrupt;
    case BackedOutcome::restored:
        Log::warning(QStringLiteral("Quintara: recovered %1 from backup after a corrupt load.").arg(fileName(path)));
        return StoreLoadOutcome::restoredFromBackup;
    case BackedOutcome::read:
        break;
    }
    return StoreLoadOutcome::complete;
}

}  // namespace detail

}  // namespace StoreFile
