#pragma once

#include "Support/ListingArchiveShelf.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The sentences and names of the archive actions: the outcomes shown in the "Import" alert, a
// bundle's free name in a folder and the second line of an archive browser row. Pure text; any
// thread.
namespace ArchiveTexts {

// "<N> <noun>", the noun taking "s" unless the count is exactly 1.
QString counted(int count, const QString& noun);

// Empty without missing names; otherwise the sentence, led by a space, that says how many source
// files were left out of the bundle.
QString missingNote(const QStringList& missing);

// After "Export Archive…", by the paid AI clips that went in and the sources left out.
QString exported(const QString& name, int clips, const QStringList& missing);
// After "Archive & Close", with the archive folder as the user reads it.
QString saved(const QString& name, const QString& folder, int clips, const QStringList& missing);
// After a bundle came back as a listing.
QString reopened(const QString& name, int restoredClips);

// The path with ".quintara" added unless its extension is exactly that (letter case counts).
QString withBundleExtension(const QString& path);
// The bundle name a listing name gives: "/" turned to "-", control characters dropped, "Listing"
// when nothing is left, and cut short (never inside a character) so that the name with a
// number and the extension still fits a file name.
QString bundleBase(const QString& name);
// The first of "<base>.quintara", "<base> 2.quintara", "<base> 3.quintara", … in folder at
// which nothing lies yet.
QString uniqueBundlePath(const QString& folder, const QString& name);

// "Archived <date>", then the asset count when known and the paid AI clips when there are any,
// joined by " · ".
QString subtitle(const ArchivedListing& archive, const QLocale& locale = QLocale());

}  // namespace ArchiveTexts
