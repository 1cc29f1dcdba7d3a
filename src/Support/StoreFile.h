#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/Json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Reading and writing the store's JSON files: whole files in, atomic files out, lists read
// element by element, and the elements that did not read kept as they were, so that writing
// the list back loses nothing.

// A store file that could not be read or written: the platform's error, described by the
// system's text alone, as logs and the listings notice quote it.
struct StoreFileError : FileError {
    QString description() const { return reason; }
};

// One record of a stored list that did not read, with its place in the list as it is written
// back (elements that are no records do not count) and its own bytes, without the white space
// between their tokens: written back as they are, so a record that no reader understands is
// never re-indented, which would make a deeply nested one grow with the square of its depth.
struct KeptElement {
    qsizetype index = 0;
    QByteArray bytes;

    bool operator==(const KeptElement&) const = default;
};

template <class T>
struct DecodedArray {
    QList<T> values;          // the elements that read, in file order
    QList<KeptElement> kept;  // the objects that did not, in file order
    qsizetype dropped = 0;    // elements that are no objects, so no records at all: never written back

    qsizetype total() const { return values.size() + unread(); }
    qsizetype unread() const { return kept.size() + dropped; }
};

// How one store file loaded.
enum class StoreLoadOutcome {
    missing,             // no file: nothing read, and nothing to protect
    unreadable,          // present but could not be read
    corrupt,             // not valid JSON of the right shape, and no usable backup
    restoredFromBackup,  // the file was damaged and its backup read instead
    partial,             // some elements of a list did not read
    complete,
};

template <class V>
struct StoreLoad {
    StoreLoadOutcome outcome = StoreLoadOutcome::missing;
    std::optional<V> value;   // none when nothing usable came back
    QList<KeptElement> kept;  // the elements of a list that did not read

    // The file may be replaced by what was read: nothing of it was lost on the way in.
    bool trusted() const
    {
        return outcome == StoreLoadOutcome::missing || outcome == StoreLoadOutcome::restoredFromBackup
            || outcome == StoreLoadOutcome::complete;
    }
};

// How a file with a backup beside it loaded, before its caller says what that means.
enum class BackedOutcome {
    missing,     // no file: nothing read
    unreadable,  // present but could not be read
    read,        // the file decoded
    restored,    // the file did not decode and its backup did
    lost,        // neither the file nor its backup decoded
};

template <class V>
struct BackedLoad {
    BackedOutcome outcome = BackedOutcome::missing;
    std::optional<V> value;   // the file's, else the backup's
    StoreFileError error;     // why the file could not be read (unreadable)
    QByteArray bytes;         // the file's own bytes, whenever they were read
    QByteArray backupBytes;   // the backup's bytes (restored)
};

namespace StoreFile {

std::expected<QByteArray, StoreFileError> read(const QString& path);

// Atomic: the bytes go to a temporary file that then replaces the target, so a crash at any
// moment leaves either the old file or the new one.
std::expected<void, StoreFileError> write(const QString& path, const QByteArray& bytes);

// Copies the live file over its backup before a write. Never fails: a backup that cannot be
// made leaves the old one in place, and the write goes ahead without a fresh one. The copy
// is atomic too, so a crash never leaves a torn backup.
void rotateBackup(const QString& live, const QString& backup);

// Whether a read failed only because the file does not exist (permission errors do not count).
bool isFileMissing(const StoreFileError& error);

// The file's name without its folder, as the logs quote it.
QString fileName(const QString& path);

// How the records of a list are read: one after another, or parsed and decoded on the worker
// pool as well as the calling thread (for the one list that grows large, the listings; its
// records must read without touching anything shared).
enum class Decoding { serial, parallel };

// Runs work(begin, end) over [0, count) in slices of `slice`, on the calling thread and on the
// shared worker pool at once, at most maxThreads of them, and returns when every slice is done.
// The calling thread takes slices too, so the call ends even when no worker is free.
void forEachSlice(qsizetype count, qsizetype slice, const std::function<void(qsizetype, qsizetype)>& work,
                  int maxThreads = std::numeric_limits<int>::max());

// How many threads decode a list at once, the calling one among them. Parsing and decoding a
// record is mostly allocation from the few arenas the process shares (ProcessMemory): past about
// three threads they only queue on the arenas' locks, and a launch on eight took longer.
inline constexpr int kDecodingThreads = 3;

namespace detail {
// Where one element of a JSON array lies in the file's bytes.
struct ElementSpan {
    qsizetype begin = 0;
    qsizetype length = 0;
};
// The spans of the elements of a document that is one array of objects, found by their brackets
// alone; none for anything else (or anything unusual: the whole parse then decides).
std::optional<QList<ElementSpan>> objectSpans(const QByteArray& bytes);

// The bytes of the elements at these places of a document that parsed as one array, compacted;
// where they cannot be found, the compact form of the parsed values instead.
QList<QByteArray> ownBytes(const QByteArray& bytes, const QList<qsizetype>& places, const QList<QJsonValue>& values);

// The elements of an array of objects, each parsed from its own span and decoded on every core;
// none when an element does not parse, so that the whole document's parse names the error.
template <class T>
std::optional<DecodedArray<T>> decodeSpans(const QByteArray& bytes, const QList<ElementSpan>& spans)
{
    struct Slot {
        std::optional<T> value;
        QByteArray unread;  // the element that did not read as a record, compacted
    };
    std::vector<Slot> decoded(size_t(spans.size()));
    std::atomic<bool> malformed{false};
    const auto decodeSlice = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end && !malformed.load(std::memory_order_relaxed); ++i) {
            QJsonParseError error;
            const QJsonDocument element = QJsonDocument::fromJson(
                QByteArray::fromRawData(bytes.constData() + spans[i].begin, spans[i].length), &error);
            if (error.error != QJsonParseError::NoError || !element.isObject()) {
                malformed = true;
                return;
            }
            if (auto record = JsonCodec<T>::read(element.object()))
                decoded[size_t(i)].value = std::move(*record);
            else
                decoded[size_t(i)].unread = Json::compacted(QByteArrayView(bytes).sliced(spans[i].begin, spans[i].length));
        }
    };
    forEachSlice(spans.size(), 8, decodeSlice, kDecodingThreads);
    if (malformed)
        return std::nullopt;
    DecodedArray<T> out;
    out.values.reserve(spans.size());
    for (Slot& slot : decoded) {
        if (slot.value)
            out.values.append(std::move(*slot.value));
        else
            out.kept.append(KeptElement{out.values.size() + out.kept.size(), std::move(slot.unread)});
    }
    return out;
}
}  // namespace detail

// Whole-file failures: not JSON, or not an array.
template <class T>
std::expected<DecodedArray<T>, JsonError> decodeArray(const QByteArray& bytes, Decoding decoding = Decoding::serial)
{
    // Parsed element by element on every core: the single parse of a large file would leave all
    // but one of them idle. Exactly what the whole parse reads, or left to it.
    if (decoding == Decoding::parallel)
        if (const auto spans = detail::objectSpans(bytes))
            if (auto decoded = detail::decodeSpans<T>(bytes, *spans))
                return std::move(*decoded);

    auto document = Json::parse(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isArray())
        return std::unexpected(JsonError{QStringLiteral("the top level is not an array"), {}});
    DecodedArray<T> out;
    QList<qsizetype> keptPlaces;  // in the file's array
    QList<QJsonValue> keptValues;
    qsizetype place = 0;
    for (const QJsonValue& value : document->array()) {
        // A null, a number, a text or a list was never a record, so nothing is lost with it;
        // kept, it would mark the file damaged at every launch.
        if (!value.isObject()) {
            ++out.dropped;
        } else if (auto element = JsonCodec<T>::read(value)) {
            out.values.append(std::move(*element));
        } else {
            out.kept.append(KeptElement{out.values.size() + out.kept.size(), {}});
            keptPlaces.append(place);
            keptValues.append(value);
        }
        ++place;
    }
    if (!out.kept.isEmpty()) {
        const QList<QByteArray> own = detail::ownBytes(bytes, keptPlaces, keptValues);
        for (qsizetype i = 0; i < out.kept.size(); ++i)
            out.kept[i].bytes = own[i];
    }
    return out;
}

template <class T>
std::expected<T, JsonError> decodeRecord(const QByteArray& bytes)
{
    auto document = Json::parse(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isObject())
        return std::unexpected(JsonError{QStringLiteral("the top level is not an object"), {}});
    return JsonCodec<T>::read(document->object());
}

template <class T>
QJsonArray encodeArray(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(JsonCodec<T>::write(element));
    return array;
}

// The list as a store file holds it: pretty-printed with sorted keys, and the kept elements
// back at their old places (as far as the list is long enough), each on one line as it was read.
QByteArray encodeWithKept(const QJsonArray& array, const QList<KeptElement>& kept);

// Logs a list that read in part: what came back, and what a save does to the file: rewrites it
// with the unread records in place and without the elements that are no records, unless
// rewritten is false because the file is left as it is.
void logRecoveredElementWise(const QString& path, qsizetype decoded, qsizetype kept, qsizetype dropped, bool rewritten);

QString backupPath(const QString& path);

// Load or restore: reads the file and decodes it, and when its bytes do not decode, decodes
// its backup instead. A file that cannot be read is never replaced by its backup: it may be
// whole, and a save must not go over it. Logs and tells nothing; each caller does, in its own
// words. Decode takes the bytes and answers std::expected of the value.
template <class Decode>
auto load(const QString& path, Decode decode)
    -> BackedLoad<typename std::invoke_result_t<Decode, const QByteArray&>::value_type>
{
    BackedLoad<typename std::invoke_result_t<Decode, const QByteArray&>::value_type> out;
    auto bytes = read(path);
    if (!bytes) {
        if (!isFileMissing(bytes.error())) {
            out.outcome = BackedOutcome::unreadable;
            out.error = bytes.error();
        }
        return out;
    }
    out.bytes = std::move(*bytes);
    if (auto decoded = decode(std::as_const(out.bytes))) {
        out.outcome = BackedOutcome::read;
        out.value = std::move(*decoded);
        return out;
    }
    out.outcome = BackedOutcome::lost;
    if (auto backupBytes = read(backupPath(path))) {
        if (auto backup = decode(std::as_const(*backupBytes))) {
            out.outcome = BackedOutcome::restored;
            out.value = std::move(*backup);
            out.backupBytes = std::move(*backupBytes);
        }
    }
    return out;
}

namespace detail {
// Logs what a backed load came to and answers it as a store load's outcome; a file that read is
// `complete`, which a list may still lower to `partial`.
StoreLoadOutcome reported(const QString& path, BackedOutcome outcome, const StoreFileError& error);
}  // namespace detail

// One list file: lossy reading, the backup when the whole file is damaged, and the logs.
template <class T>
StoreLoad<QList<T>> loadArray(const QString& path)
{
    StoreLoad<QList<T>> out;
    auto file = load(path, [](const QByteArray& bytes) { return decodeArray<T>(bytes); });
    out.outcome = detail::reported(path, file.outcome, file.error);
    if (!file.value)
        return out;
    if (file.outcome == BackedOutcome::read && file.value->unread() != 0) {
        logRecoveredElementWise(path, file.value->values.size(), file.value->kept.size(), file.value->dropped, true);
        out.outcome = StoreLoadOutcome::partial;
    }
    out.value = std::move(file.value->values);
    out.kept = std::move(file.value->kept);
    return out;
}

// One record file: as a list file, with no element-wise step.
template <class T>
StoreLoad<T> loadRecord(const QString& path)
{
    StoreLoad<T> out;
    auto file = load(path, [](const QByteArray& bytes) { return decodeRecord<T>(bytes); });
    out.outcome = detail::reported(path, file.outcome, file.error);
    out.value = std::move(file.value);
    return out;
}

}  // namespace StoreFile
