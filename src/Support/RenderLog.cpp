#include "Support/RenderLog.h"

#include "Platform/Defaults.h"
#include "Platform/Json.h"
#include "Platform/KeyRedaction.h"
#include "Platform/Log.h"

#include <QStringList>

#include <algorithm>
#include <mutex>

namespace RenderLog {

namespace {

// Clip workers record generation times in parallel; without one lock around each read, append
// and write, two of them could read the same list and the later write would drop the other's
// record.
std::mutex g_appendMutex;

template <class T>
QList<T> readList(const QString& key)
{
    const std::optional<QByteArray> data = Defaults::standard().dataValue(key);
    if (!data)
        return {};
    const auto document = Json::parse(*data);
    if (!document || !document->isArray())
        return {};
    auto list = Json::read<QList<T>>(document->array());
    return list ? *list : QList<T>();
}

template <class T>
void append(const QString& key, qsizetype cap, T record)
{
    std::lock_guard lock(g_appendMutex);
    QList<T> list = readList<T>(key);
    list.append(std::move(record));
    if (list.size() > cap)
        list.remove(0, list.size() - cap);
    Defaults::standard().setData(key, Json::serialize(Json::write(list), false));
}

// No generation takes longer than this; any stored number beyond it (a damaged or hostile
// value such as 1e19, past the range of a whole number) reads as it, and one below zero as zero,
// so the conversion is always defined.
constexpr double kLongestWallSeconds = 1e9;

qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))  // negative, zero or not a number
        return 0;
    return qint64(std::min(seconds, kLongestWallSeconds));
}

QString generationLine(const QString& label, QList<double> walls)
{
    std::sort(walls.begin(), walls.end());
    const qint64 median = wholeSeconds(walls.at(walls.size() / 2));
    const qsizetype count = walls.size();
    return QStringLiteral("%1: %2 clip%3, median %4m %5s (min %6s, max %7s)")
        .arg(label)
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(median / 60)
        .arg(median % 60)
        .arg(wholeSeconds(walls.front()))
        .arg(wholeSeconds(walls.back()));
}

}  // namespace

QString failureKey() { return QStringLiteral("renderFailureLog"); }
QString generationKey() { return QStringLiteral("generationTimeLog"); }

QString formatsLabel(const QList<RenderFormat>& formats)
{
    QStringList labels;
    for (RenderFormat format : formats)
        labels.append(formatTag(format));
    return labels.join(u'+');
}

void recordFailure(const RenderFailure& failure, const QString& format, const Clock& clock)
{
    // The factories redact already; a failure made any other way must not store a key either.
    const QString category = KeyRedaction::redact(failure.category);
    const QString detail = KeyRedaction::redact(failure.detail);
    Log::error(QStringLiteral("Quintara: Render failed [%1]: %2 \u2014 %3").arg(format, category, detail));
    append(failureKey(), failureCap, RenderFailureEntry{clock.now(), category, detail});
}

void recordGeneration(double wallSeconds, qint64 clipSeconds, const Clock& clock)
{
    Log::info(QStringLiteral("Quintara: Kling generation: %1s wall for a %2s clip").arg(wholeSeconds(wallSeconds)).arg(clipSeconds));
    append(generationKey(), generationCap, GenerationTime{clock.now(), wallSeconds, clipSeconds});
}

QList<RenderFailureEntry> recentEntries() { return readList<RenderFailureEntry>(failureKey()); }
QList<GenerationTime> recentGenerationTimes() { return readList<GenerationTime>(generationKey()); }

std::optional<QString> recentSummary(qsizetype limit)
{
    const QList<RenderFailureEntry> entries = recentEntries();
    if (entries.isEmpty() || limit <= 0)
        return std::nullopt;
    QStringList lines;
    for (qsizetype i = entries.size() - 1; i >= 0 && i >= entries.size() - limit; --i) {
        const RenderFailureEntry& entry = entries.at(i);
        QString line = entry.date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" \u2014 ") + entry.category;
        if (!entry.reason.isEmpty())
            line += QStringLiteral(": ") + entry.reason;
        lines.append(line);
    }
    return lines.join(u'\n');
}

std::optional<QString> generationSummary(const Clock& clock, const QTimeZone& zone)
{
    const QList<GenerationTime> times = recentGenerationTimes();
    if (times.isEmpty())
        return std::nullopt;
    const QDate today = clock.now().toTimeZone(zone).date();
    QList<double> todays;
    QList<double> earlier;
    for (const GenerationTime& time : times)
        (time.date.toTimeZone(zone).date() == today ? todays : earlier).append(time.wallSeconds);
    QStringList lines;
    if (!todays.isEmpty())
        lines.append(generationLine(QStringLiteral("Kling today"), todays));
    if (!earlier.isEmpty())
        lines.append(generationLine(QStringLiteral("Kling earlier"), earlier));
    return lines.join(u'\n');
}

}  // namespace RenderLog
