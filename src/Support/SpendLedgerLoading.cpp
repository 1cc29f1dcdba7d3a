#include "Support/SpendLedger.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Support/StoreFile.h"

#include <QDir>

// Loading the spend file at launch. A file that does not read whole is never lost: its bytes
// are copied aside before anything else happens, the last good backup is kept until a good file
// has been written again, and the user is told what happened to their history.

namespace {

QString entriesText(qsizetype count)
{
    return QStringLiteral("%1 entr%2").arg(count).arg(count == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}

// What became of the damaged file, and so of the spending recorded from now on.
QString damagedFileFate(const std::optional<QString>& keptName)
{
    if (keptName)
        return QStringLiteral("The damaged file was set aside as “%1”.").arg(*keptName);
    return QStringLiteral("The damaged file could not be set aside, so Quintara will not save over it: spending "
                          "from this session is kept in memory only.");
}

}  // namespace

void SpendLedger::load()
{
    const QString path = filePath();
    auto loaded = StoreFile::load(path, [](const QByteArray& bytes) { return Json::readLossyDocument<SpendEntry>(bytes); });
    switch (loaded.outcome) {
    case BackedOutcome::missing:
        // No file yet: the first launch, and the first save makes it.
        return;
    case BackedOutcome::unreadable: {
        m_storeReadable = false;
        const QString error = loaded.error.description();
        Log::warning(QStringLiteral("Quintara: spend.json unreadable (%1) — recording in memory only this session.").arg(error));
        const auto keptName = preserveUnreadable();
        setRecoveryNotice(QStringLiteral("Your spending history could not be read (%1). Spending from this session is "
                                         "kept in memory only, and the file is left as it is.")
                              .arg(error)
                          + (keptName ? QStringLiteral(" A copy was set aside as “%1”.").arg(*keptName) : QString()));
        return;
    }
    case BackedOutcome::restored:
    case BackedOutcome::lost: {
        m_storeTrustworthy = false;
        const auto keptName = preserveCorrupt(loaded.bytes);
        restoreFromBackup(keptName, loaded.outcome == BackedOutcome::restored ? std::move(loaded.value) : std::nullopt);
        leaveAloneUnlessKept(keptName);
        return;
    }
    case BackedOutcome::read:
        break;
    }

    m_entries = std::move(loaded.value->values);
    if (loaded.value->dropped == 0)
        return;
    m_storeTrustworthy = false;
    const auto keptName = preserveCorrupt(loaded.bytes);
    const qsizetype kept = m_entries.size();
    const qsizetype total = kept + loaded.value->dropped;
    Log::warning(QStringLiteral("Quintara: recovered %1/%2 spend entries element-wise; damaged file preserved aside.")
                     .arg(kept)
                     .arg(total));
    setRecoveryNotice(QStringLiteral("Only %1 of the %2 in your spending history could be read. ")
                          .arg(kept)
                          .arg(entriesText(total))
                      + damagedFileFate(keptName));
    leaveAloneUnlessKept(keptName);
}

void SpendLedger::restoreFromBackup(const std::optional<QString>& keptName, std::optional<LossyList<SpendEntry>> backup)
{
    if (!backup) {
        Log::warning(QStringLiteral("Quintara: spend.json corrupt with no usable backup — damaged file preserved aside."));
        setRecoveryNotice(QStringLiteral("Your spending history could not be read and no usable backup was found; "
                                         "spending from this session is kept. ")
                          + damagedFileFate(keptName));
        return;
    }
    m_entries = std::move(backup->values);
    Log::warning(QStringLiteral("Quintara: spend.json corrupt — recovered %1 entries from backup; damaged file preserved aside.")
                     .arg(m_entries.size()));
    setRecoveryNotice(QStringLiteral("Your spending history was damaged, so Quintara restored its most recent backup (%1). ")
                          .arg(entriesText(m_entries.size()))
                      + damagedFileFate(keptName));
}

void SpendLedger::leaveAloneUnlessKept(const std::optional<QString>& keptName)
{
    if (keptName)
        return;
    m_storeReadable = false;
    Log::warning(QStringLiteral("Quintara: the damaged spend.json could not be copied aside — recording in memory only this session."));
}

QString SpendLedger::corruptCopyName() const
{
    // A second copy within the same second replaces the first.
    return QStringLiteral("spend-corrupt-%1.json").arg(m_clock->now().toSecsSinceEpoch());
}

std::optional<QString> SpendLedger::preserveCorrupt(const QByteArray& bytes) const
{
    const QString name = corruptCopyName();
    if (!AtomicFile::write(QDir(m_folder).filePath(name), bytes))
        return std::nullopt;
    return name;
}

std::optional<QString> SpendLedger::preserveUnreadable() const
{
    // Nothing came into memory, so the file itself is copied: a passing error may let the copy
    // through where the read failed.
    const QString name = corruptCopyName();
    if (!AtomicFile::copy(filePath(), QDir(m_folder).filePath(name)))
        return std::nullopt;
    return name;
}
