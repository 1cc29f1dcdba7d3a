/*
 * Keeps one file of JSON lines per project, written by recordProposal and markRender and read back
 * by events. Both recorders build an event from the project's lanes, with one digest per clip, and
 * hand it to a shared append, which reads the stored bytes, adds a line and writes the whole file
 * again under a mutex. The newline is the only separator between events, so each must be
 * serialized without line breaks.
 */
#include "Support/StyleMemory.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Defaults.h"
#include "Platform/Log.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <mutex>

namespace StyleMemory {

namespace {

// Two appends to one file must not both read the old lines and drop each other's.
std::mutex g_appendMutex;

void logFailure(const QString& reason)
{
    Log::error(QStringLiteral("Quintara: StyleMemory append failed: ") + reason);
}

// Every file write goes through the atomic writer, so an append rewrites the file with the new
// line added. Lines already stored are never lost: a file that exists but cannot be read is
// left alone.
void append(const StyleMemoryEvent& event, const QUuid& projectID, const QString& folder)
{
    // Held from before the read until the write is done: released in between, a second append
    // could start from bytes that lack this event.
    std::lock_guard lock(g_appendMutex);
    if (!QDir().mkpath(folder)) {
        logFailure(QStringLiteral("could not create the folder “%1”").arg(folder));
        return;
    }
    const QString path = filePath(projectID, folder);
    QByteArray bytes;
    // With no file yet the bytes stay empty, and the write below creates it with this event as its
    // first line.
    if (QFileInfo::exists(path)) {
        auto stored = RegularFile::readAll(path);
        if (!stored) {
            logFailure(stored.error().description());
            return;
        }
        bytes = std::move(*stored);
        // A last line cut short keeps its own line, so the new event still reads.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append('\n');
    }
    // Line breaks inside a string value are escaped by JSON, so a name that holds one cannot split
    // the event in two.
    bytes += Json::serialize(toJson(event), false);
    bytes.append('\n');
    if (auto written = AtomicFile::write(path, bytes); !written)
        logFailure(written.error().description());
}

}  // namespace

QString settingKey() { return QStringLiteral("Quintara.styleMemory"); }

bool isEnabled() { return Defaults::standard().boolValue(settingKey()).value_or(false); }

QString folder() { return AppPaths::applicationFolder() + QStringLiteral("/StyleMemory"); }

QString filePath(const QUuid& projectID, const QString& folder)
{
    return folder + u'/' + TextForms::uuidText(projectID) + QStringLiteral(".jsonl");
}

void recordProposal(const Project& project, RenderFormat format, const BuildBlueprint* blueprint, const QString& folder,
                    bool enabled, const Clock& clock)
{
    // The switch comes from the caller and is not looked up here, so whoever calls has to pass the
    // current setting.
    if (!enabled)
        return;
    const QList<ProjectPhoto> items = project.media(format);
    StyleMemoryEvent event;
    event.kind = StyleMemoryEvent::Kind::proposal;
    event.date = clock.now();
    event.format = format;
    if (blueprint) {
        event.blueprintID = blueprint->id;
        event.blueprintName = blueprint->name;
    }
    // Order and clips are built from the same list, so the clip at index 2 describes the item at
    // index 2 of the order.
    event.order = ProjectPhoto::ids(items);
    for (const ProjectPhoto& item : items)
        event.clips.append(StyleClipDigest::of(item, format));
    append(event, project.id, folder);
}

void markRender(const Project& project, const QString& folder, bool enabled, const Clock& clock)
{
    if (!enabled)
        return;
    StyleMemoryEvent event;
    event.kind = StyleMemoryEvent::Kind::render;
    event.date = clock.now();
    QMap<QString, QList<QUuid>> laneOrders;
    // Shared by all lanes. With lanes [a, b] and [b, c] the clips come out as a, b, c, and b is
    // digested with the first lane's format, which also picks its caption.
    QSet<QUuid> seen;
    for (RenderFormat format : Project::allLaneFormats) {
        const QList<ProjectPhoto> items = project.media(format);
        // Stored before duplicates are skipped, so an item found in several lanes still appears in
        // each lane's order.
        laneOrders.insert(enumStored(format), ProjectPhoto::ids(items));
        for (const ProjectPhoto& item : items) {
            if (seen.contains(item.id))
                continue;
            seen.insert(item.id);
            event.clips.append(StyleClipDigest::of(item, format));
        }
    }
    event.laneOrders = laneOrders;
    append(event, project.id, folder);
}

QList<StyleMemoryEvent> events(const QUuid& projectID, const QString& folder)
{
    const auto bytes = RegularFile::readAll(filePath(projectID, folder));
    if (!bytes)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding happens on the conversion to QString, so the text has to be a real QString before
    // hasError is asked; held as auto, it would not have been decoded yet.
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return {};
    QList<StyleMemoryEvent> out;
    // The newline that ends the last event would otherwise yield an empty last part.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const auto document = Json::parse(line.toUtf8());
        if (!document || !document->isObject())
            continue;
        if (auto event = StyleMemoryEvent::fromJson(document->object()))
            out.append(std::move(*event));
    }
    return out;
}

}  // namespace StyleMemory
