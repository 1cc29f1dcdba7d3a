/*
 * Builds the alert sentences, the row subtitle and the file names of bundles. The sentences for a
 * written bundle are chosen by whether clips went in and end with missingNote, which adds nothing
 * when no source is missing. uniqueBundlePath takes its base from bundleBase, which leaves room
 * for the number and extension added afterwards. No state is kept between calls.
 */
#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"

#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchivePaths.h"

#include <QDir>

namespace {

QString archiveQuoted(const QString& name) { return u'\u201C' + name + u'\u201D'; }

// The longest a file name may be, in bytes, as the file systems of the desktop count it.
constexpr qsizetype kNameLimit = 255;
// Room kept for " <number of up to 8 digits>" and ".quintara".
constexpr qsizetype kSuffixRoom = 1 + 8 + 9;

}  // namespace

namespace ArchiveTexts {

QString counted(int count, const QString& noun)
{
    // Zero takes the plural too: "0 assets", "1 asset", "2 assets".
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString missingNote(const QStringList& missing)
{
    if (missing.isEmpty())
        return {};
    const bool one = missing.size() == 1;
    return QStringLiteral(" Note: ") + QString::number(missing.size()) + QStringLiteral(" source file") +
           (one ? QStringLiteral(" was") : QStringLiteral("s were")) + QStringLiteral(" missing on disk and ") +
           (one ? QStringLiteral("is") : QStringLiteral("are")) +
           QStringLiteral(" not in the bundle (listed in missing-sources.txt inside it).");
}

QString exported(const QString& name, int clips, const QStringList& missing)
{
    if (clips < 1)
        return QStringLiteral("Exported ") + archiveQuoted(name) +
               QStringLiteral(" with all its source assets. No cached AI clips were bundled — this listing either "
                              "uses the local motion engine (free to re-render anyway) or hasn\u2019t been rendered "
                              "with its current settings yet, so re-rendering may bill for AI video.") +
               missingNote(missing);
    return QStringLiteral("Exported ") + archiveQuoted(name) + QStringLiteral(" as a library — it carries your assets plus ") +
           counted(clips, QStringLiteral("paid AI clip")) + QStringLiteral(", so re-rendering those costs nothing.") +
           missingNote(missing);
}

QString saved(const QString& name, const QString& folder, int clips, const QStringList& missing)
{
    if (clips < 1)
        return QStringLiteral("Saved ") + archiveQuoted(name) + QStringLiteral(" to ") + folder +
               QStringLiteral(". Re-open it anytime to re-render.") + missingNote(missing);
    return QStringLiteral("Saved ") + archiveQuoted(name) + QStringLiteral(" to ") + folder + QStringLiteral(" with ") +
           counted(clips, QStringLiteral("paid AI clip")) + QStringLiteral(" — re-open it anytime to re-render free.") +
           missingNote(missing);
}

QString reopened(const QString& name, int restoredClips)
{
    if (restoredClips < 1)
        return QStringLiteral("Opened ") + archiveQuoted(name) +
               QStringLiteral(". No cached AI clips were bundled, so re-rendering may bill for AI video.");
    return QStringLiteral("Opened ") + archiveQuoted(name) + QStringLiteral(". Restored ") +
           counted(restoredClips, QStringLiteral("cached AI clip")) + QStringLiteral(" — re-rendering those is free.");
}

QString withBundleExtension(const QString& path)
{
    const QString suffix = u'.' + ListingArchive::kExtension;
    // cleanPath drops trailing slashes, so the last section is the name itself and not an empty
    // string.
    const QString fileName = QDir::cleanPath(path).section(u'/', -1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in first place starts a hidden file's name and is no extension, hence the test for
    // more than 0. Another extension is kept and added to: "House.zip" becomes
    // "House.zip.quintara".
    if (dot > 0 && fileName.mid(dot + 1) == ListingArchive::kExtension)
        return path;
    QString out = path;
    // Otherwise "/a/House/" would become "/a/House/.quintara", a nameless file inside the folder.
    // The size test stops at a lone "/".
    while (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    return out + suffix;
}

QString bundleBase(const QString& name)
{
    QString base;
    base.reserve(name.size());
    for (QChar c : name) {
        // Control characters are skipped before the slash is replaced, so "12/4 Elm" gives "12-4
        // Elm", and a name made only of control characters ends up empty.
        if (c.category() == QChar::Other_Control)
            continue;
        base.append(c == u'/' ? u'-' : c);
    }
    if (base.isEmpty())
        return QStringLiteral("Listing");
    // Whole characters only: a surrogate pair is kept or dropped together.
    while (base.toUtf8().size() > kNameLimit - kSuffixRoom) {
        // The limit counts UTF-8 bytes, 255 - 18 = 237, while chop removes UTF-16 units, so the
        // size is measured anew each time. A name of 120 "é" takes 240 bytes and loses two
        // characters, which leaves 236.
        base.chop(1);
        // The chop above may have taken the low half of a pair, as with an emoji; the high half
        // left at the end is no character by itself.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base;
}

QString uniqueBundlePath(const QString& folder, const QString& name)
{
    const QString base = QDir(folder).filePath(bundleBase(name));
    const QString suffix = u'.' + ListingArchive::kExtension;
    QString candidate = base + suffix;
    // The unnumbered name counts as the first, so numbering starts at 2. With "Elm.quintara" and
    // "Elm 2.quintara" present the result is "Elm 3.quintara".
    for (int number = 2; ListingArchivePaths::exists(candidate); ++number)
        candidate = base + u' ' + QString::number(number) + suffix;
    return candidate;
}

QString subtitle(const ArchivedListing& archive, const QLocale& locale)
{
    // Converted before date and time are taken apart, so that an archive made near midnight shows
    // the user's own day.
    const QDateTime local = archive.archivedAt.toLocalTime();
    QStringList parts{QStringLiteral("Archived ") + locale.toString(local.date(), QLocale::ShortFormat) +
                      QStringLiteral(", ") + locale.toString(local.time(), QLocale::ShortFormat)};
    // An unknown count is left out, but a known 0 is shown as "0 assets"; for clips, 0 is left out
    // as well.
    if (archive.photoCount)
        parts.append(counted(*archive.photoCount, QStringLiteral("asset")));
    if (archive.clipCount && *archive.clipCount > 0)
        parts.append(counted(*archive.clipCount, QStringLiteral("paid AI clip")));
    return parts.join(QStringLiteral(" · "));
}

}  // namespace ArchiveTexts
