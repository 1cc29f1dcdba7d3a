/*
 * Stores typed settings in memory and mirrors them to one JSON file. Loading happens once, when
 * the store is created for a path; after that reads are served from memory, and each store() or
 * successful removal rewrites the whole file. The public getters and setters are thin layers over
 * entry() and store(), which take the store's mutex, while the methods ending in Locked rely on
 * the caller holding it. A separate mutex guards the process-wide standard store.
 */
#include "Platform/Defaults.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/EnumTable.h"
#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

template <>
struct EnumTraits<Defaults::Type> {
    static constexpr EnumEntry<Defaults::Type> entries[] = {
        {Defaults::Type::Bool, "bool", "Boolean"},
        {Defaults::Type::Int, "int", "Integer"},
        {Defaults::Type::Double, "double", "Number"},
        {Defaults::Type::String, "string", "Text"},
        {Defaults::Type::Data, "data", "Data"},
        {Defaults::Type::StringList, "stringList", "List of texts"},
    };
};

namespace {

std::mutex g_standardMutex;
std::shared_ptr<Defaults> g_standard;

// On disk every entry is {"type": <type>, "value": <value>}, so the type survives a round trip
// even where JSON alone could not tell it (whole and fractional numbers, text and data).
QJsonValue encodeValue(Defaults::Type type, const QVariant& value)
{
    switch (type) {
    case Defaults::Type::Bool: return value.toBool();
    case Defaults::Type::Int: return value.toLongLong();
    case Defaults::Type::Double: return value.toDouble();
    case Defaults::Type::String: return value.toString();
    // Bytes have no JSON type of their own, so they go through Json::write, and decodeValue reads
    // them back with the matching Json::read.
    case Defaults::Type::Data: return Json::write(value.toByteArray());
    case Defaults::Type::StringList: return Json::write(QList<QString>(value.toStringList()));
    }
    return {};
}

// Answers nullopt when the JSON does not fit the declared type; loadLocked then drops that entry
// alone.
std::optional<QVariant> decodeValue(Defaults::Type type, const QJsonValue& json)
{
    // The reads yield different result types; this turns each into the same optional QVariant and
    // discards the reason for a failure.
    auto wrap = [](auto read) -> std::optional<QVariant> {
        if (!read)
            return std::nullopt;
        return QVariant::fromValue(*read);
    };
    switch (type) {
    case Defaults::Type::Bool: return wrap(Json::read<bool>(json));
    case Defaults::Type::Int: return wrap(Json::read<qint64>(json));
    case Defaults::Type::Double: return wrap(Json::read<double>(json));
    case Defaults::Type::String: return wrap(Json::read<QString>(json));
    case Defaults::Type::Data: return wrap(Json::read<QByteArray>(json));
    case Defaults::Type::StringList: {
        auto list = Json::read<QList<QString>>(json);
        if (!list)
            return std::nullopt;
        return QVariant(QStringList(*list));
    }
    }
    return std::nullopt;
}

}  // namespace

Defaults& Defaults::standard()
{
    // Held during the first load too, so two threads asking at once cannot create two stores.
    std::lock_guard lock(g_standardMutex);
    if (!g_standard)
        g_standard = atFile(StandardFolders::configFolder() + QStringLiteral("/defaults.json"));
    return *g_standard;
}

// Later standard() calls answer with this store. Passing null makes the next call load the
// settings file again.
void Defaults::setStandard(std::shared_ptr<Defaults> defaults)
{
    std::lock_guard lock(g_standardMutex);
    g_standard = std::move(defaults);
}

// The empty path is what marks a store as memory only: saveLocked returns early on it.
std::shared_ptr<Defaults> Defaults::inMemory()
{
    return std::shared_ptr<Defaults>(new Defaults(QString()));
}

std::shared_ptr<Defaults> Defaults::atFile(const QString& path)
{
    auto defaults = std::shared_ptr<Defaults>(new Defaults(path));
    std::lock_guard lock(defaults->m_mutex);
    defaults->loadLocked();
    return defaults;
}

Defaults::Defaults(QString path)
    : m_path(std::move(path))
{
}

Defaults::~Defaults() = default;

// A missing file is normal and passes silently, while an unreadable or damaged one is logged. In
// all three cases the store starts empty.
void Defaults::loadLocked()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("Quintara: settings file %1 could not be read: %2").arg(m_path, file.errorString()));
        return;
    }
    auto document = Json::parse(file.readAll());
    if (!document || !document->isObject()) {
        Log::warning(QStringLiteral("Quintara: settings file %1 is damaged; starting from defaults").arg(m_path));
        return;
    }
    const QJsonObject root = document->object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        JsonObjectReader reader(it.value());
        Type type{};
        reader.required(QStringLiteral("type"), type);
        // One entry with a missing or unknown type is skipped without giving up the rest of the
        // file.
        if (!reader.ok())
            continue;
        if (auto value = decodeValue(type, reader.object().value(QStringLiteral("value"))))
            m_entries.insert(it.key(), Entry{type, *value});
    }
}

void Defaults::saveLocked() const
{
    if (m_path.isEmpty())
        return;
    QJsonObject root;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("type"), Json::write(it->type));
        entry.insert(QStringLiteral("value"), encodeValue(it->type, it->value));
        root.insert(it.key(), entry);
    }
    // The folder may not exist yet at the first save.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // A failed save is only logged. The new value stays in memory, and the next change writes all
    // entries again.
    if (auto saved = AtomicFile::write(m_path, Json::serialize(root)); !saved)
        Log::warning(QStringLiteral("Quintara: settings could not be saved to %1: %2").arg(m_path, saved.error().reason));
}

// Hands out a copy, so the getters can inspect type and value after the lock is released.
std::optional<Defaults::Entry> Defaults::entry(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

// Replaces the type along with the value: after setString and then setInt on one key, stringValue
// answers nullopt. Saving under the same lock keeps the file in step with the order of changes.
void Defaults::store(const QString& key, Type type, QVariant value)
{
    std::lock_guard lock(m_mutex);
    m_entries.insert(key, Entry{type, std::move(value)});
    saveLocked();
}

bool Defaults::contains(const QString& key) const
{
    return entry(key).has_value();
}

// Lets a caller tell a missing key from one of another type, since the typed getters answer
// nullopt for both.
std::optional<Defaults::Type> Defaults::typeOf(const QString& key) const
{
    if (auto e = entry(key))
        return e->type;
    return std::nullopt;
}

// The stored type must match and nothing is converted: a key set with setInt to 1 gives nullopt
// here, not true.
std::optional<bool> Defaults::boolValue(const QString& key) const
{
    auto e = entry(key);
    if (!e || e->type != Type::Bool)
        return std::nullopt;
    return e->value.toBool();
}

std::optional<qint64> Defaults::intValue(const QString& key) const
{
    auto e = entry(key);
    if (!e || e->type != Type::Int)
        return std::nullopt;
    return e->value.toLongLong();
}

std::optional<double> Defaults::doubleValue(const QString& key) const
{
    auto e = entry(key);
    // Whole numbers are accepted as well, so setInt with 3 reads back as 3.0. The reverse does not
    // hold: intValue refuses a stored 3.0.
    if (!e || (e->type != Type::Double && e->type != Type::Int))
        return std::nullopt;
    return e->value.toDouble();
}

std::optional<QString> Defaults::stringValue(const QString& key) const
{
    auto e = entry(key);
    if (!e || e->type != Type::String)
        return std::nullopt;
    return e->value.toString();
}

std::optional<QByteArray> Defaults::dataValue(const QString& key) const
{
    auto e = entry(key);
    if (!e || e->type != Type::Data)
        return std::nullopt;
    return e->value.toByteArray();
}

std::optional<QStringList> Defaults::stringListValue(const QString& key) const
{
    auto e = entry(key);
    if (!e || e->type != Type::StringList)
        return std::nullopt;
    return e->value.toStringList();
}

void Defaults::setBool(const QString& key, bool value) { store(key, Type::Bool, value); }
void Defaults::setInt(const QString& key, qint64 value) { store(key, Type::Int, value); }
void Defaults::setDouble(const QString& key, double value) { store(key, Type::Double, value); }
void Defaults::setString(const QString& key, const QString& value) { store(key, Type::String, value); }
void Defaults::setData(const QString& key, const QByteArray& value) { store(key, Type::Data, value); }
void Defaults::setStringList(const QString& key, const QStringList& value) { store(key, Type::StringList, value); }

void Defaults::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    // Removing an unknown key leaves the file untouched.
    if (m_entries.remove(key) > 0)
        saveLocked();
}

QStringList Defaults::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.keys();
}
