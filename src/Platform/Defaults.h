#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

// The user's settings: a typed key-value store kept in one JSON file. Each value keeps its
// type (a stored Bool stays a Bool, and a string stored under a key read as a Bool reads as
// "not a Bool"), and every read goes to the store, so a change made anywhere is seen by the
// next read everywhere. Safe to use from any thread.
class Defaults {
public:
    enum class Type { Bool, Int, Double, String, Data, StringList };

    // The process-wide store the application reads; tests replace it with an in-memory one.
    static Defaults& standard();
    static void setStandard(std::shared_ptr<Defaults> defaults);

    static std::shared_ptr<Defaults> inMemory();
    // Loads the file when it exists; a damaged file starts empty and is replaced on first write.
    static std::shared_ptr<Defaults> atFile(const QString& path);

    bool contains(const QString& key) const;
    std::optional<Type> typeOf(const QString& key) const;

    // Each read answers none when the key is absent or holds another type. Whole numbers
    // read as doubles too, as a stored 1 is a valid 1.0.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInt(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);

    QStringList keys() const;

    // Where the store lives; empty for an in-memory store.
    QString filePath() const { return m_path; }

    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;
    ~Defaults();

private:
    explicit Defaults(QString path);

    struct Entry {
        Type type;
        QVariant value;
    };

    std::optional<Entry> entry(const QString& key) const;
    void store(const QString& key, Type type, QVariant value);
    void loadLocked();
    void saveLocked() const;

    QString m_path;
    mutable std::mutex m_mutex;
    QMap<QString, Entry> m_entries;
};
