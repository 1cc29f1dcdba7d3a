/*
 * Builds the texts shown after a store file could not be read in full, using only the values
 * passed in; choosing the case that applies is the caller's part. Three of the four listings texts
 * share one helper that words the kept file, while the general text takes its nouns from the file
 * kind.
 */
#include "Store/RecoveryNotice.h"

namespace RecoveryNotice {

namespace {

// The result follows "kept as" or "preserved as", so both forms must read as a noun there. The
// quotation marks come with the name, and callers add none.
QString keptFile(const std::optional<QString>& keptName)
{
    return keptName ? QStringLiteral("“%1”").arg(*keptName) : QStringLiteral("a copy");
}

}  // namespace

QString listingsUnreadable(const QString& errorDescription)
{
    // Joined with + rather than arg, so a percent sign in the error description stays plain text.
    return QStringLiteral("Your listings file couldn’t be opened (") + errorDescription + QStringLiteral("). ")
        + QStringLiteral("Quintara will not save over it, so changes made now may not persist. ")
        + QStringLiteral("Please quit and relaunch; contact support if this keeps happening.");
}

QString listingsPartlyRead(qsizetype decoded, qsizetype inFile, qsizetype dropped, const std::optional<QString>& keptName)
{
    // The file name goes in last: a name holding "%1" would otherwise be filled by a later arg.
    return QStringLiteral("Quintara loaded %1 of %2 listings; %3 couldn’t be read and the file was kept as %4 ")
               .arg(decoded)
               .arg(inFile)
               .arg(dropped)
               .arg(keptFile(keptName))
        + QStringLiteral("so nothing is overwritten. Please contact support before making changes.");
}

QString listingsRestoredFromBackup(qsizetype restored, const std::optional<QString>& keptName)
{
    // Each arg binds to its own literal before the + joins them, so numbering restarts at %1. A
    // count of 1 gives "1 listing", 0 gives "0 listings".
    return QStringLiteral("Your listings file was damaged, so Quintara restored your most ")
        + QStringLiteral("recent backup (%1 listing%2). ").arg(restored).arg(restored == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral("The damaged file was kept as %1.").arg(keptFile(keptName));
}

QString listingsWithoutBackup(const std::optional<QString>& keptName)
{
    return QStringLiteral("Your listings file couldn’t be read and no usable backup was found. ")
        + QStringLiteral("The damaged file was preserved as %1. Please contact support before ").arg(keptFile(keptName))
        + QStringLiteral("making changes so it isn’t overwritten.");
}

QString fileLeftUntouched(StoreFileKind kind)
{
    return QStringLiteral("Your %1 file “%2” couldn’t be read, so Quintara will not save over it and changes made "
                          "now to your %1 will not persist. Please quit and relaunch; contact support if this "
                          "keeps happening.")
        .arg(enumLabel(kind), enumStored(kind));
}

}  // namespace RecoveryNotice
