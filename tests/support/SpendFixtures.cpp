/*
 * Supplies the spend tests with dates, entries and access to files in a temporary home.
 */
#include "support/SpendFixtures.h"

#include "Platform/Files/RegularFile.h"
#include "Support/AppPaths.h"

namespace SpendFixtures {

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Each call makes a new id, so two entries built from the same arguments still differ; copy one
// entry when a test needs equal ones.
SpendEntry entry(const QUuid& projectID, double amountUSD, const QDateTime& date)
{
    SpendEntry e;
    e.id = QUuid::createUuid();
    e.projectID = projectID;
    e.provider = SpendProvider::anthropic;
    e.detail = QStringLiteral("Room analysis");
    e.amountUSD = amountUSD;
    e.date = date;
    return e;
}

// An empty file gives an empty byte array, which is distinct from no value.
std::optional<QByteArray> fileBytes(const QString& path)
{
    auto bytes = RegularFile::readAll(path);
    return bytes ? std::optional<QByteArray>(*bytes) : std::nullopt;
}

QString LedgerFixture::file(const QString& name) const
{
    return AppPaths::applicationFolder() + u'/' + name;
}

// The path is given relative to the temporary home and has to lead to the same folder as
// applicationFolder(), or file() would name a different place from the one written here.
QString LedgerFixture::write(const QString& name, const QByteArray& bytes) const
{
    return root.writeFile(QStringLiteral(".local/share/Quintara/") + name, bytes);
}

}  // namespace SpendFixtures
