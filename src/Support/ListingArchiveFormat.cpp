/*
 * Composes the names and short texts of a bundle as strings; nothing here creates a file or
 * folder. audioPath and assetPath take their endings from extensionOr, while sourcePath keeps the
 * whole file name. stagingFolderName and assetPath draw a fresh UUID on each call, so a caller
 * must keep the result to find the same place again.
 */
#include "Support/ListingArchiveFormat.h"

#include "Platform/TextForms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUuid>

namespace ListingArchive {

QString stagingFolderName()
{
    return QLatin1Char('.') + TextForms::uuidText(QUuid::createUuid()) + QLatin1Char('.') + kStagingExtension;
}

QString sourcePath(qsizetype position, const QString& sourceFile)
{
    // The position keeps sources of the same name apart: "/a/front.jpg" at 0 and "/b/front.jpg" at
    // 1 become "0/front.jpg" and "1/front.jpg".
    return QString::number(position) + QLatin1Char('/') + QFileInfo(sourceFile).fileName();
}

QString extensionOr(const QString& path, const QString& fallback)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end counts as no extension: "voice." gives the fallback, while
    // "tour.final.MOV" gives "MOV", its letter case kept.
    if (dot < 0 || dot == name.size() - 1)
        return fallback;
    return name.mid(dot + 1);
}

QString audioPath(const QString& stem, const QString& sourceFile)
{
    return kAudioPrefix + stem + QLatin1Char('.') + extensionOr(sourceFile, QStringLiteral("m4a"));
}

QString sectionStem(const QString& lane, qsizetype position, const QString& role)
{
    // A role is stored text from the listing; one holding a slash would reach into another
    // folder, so it is made a plain name component first.
    QString safeRole = role;
    safeRole.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QStringLiteral("voiceover-%1-%2-%3").arg(lane).arg(position).arg(safeRole);
}

QString assetPath(const QString& sourceFile)
{
    return kAssetsFolder + QLatin1Char('/') + TextForms::uuidText(QUuid::createUuid()) + QLatin1Char('.')
           + extensionOr(sourceFile, QStringLiteral("img"));
}

bool hasBundleExtension(const QString& name)
{
    // The whole suffix has to match, so a staging folder ending in ".quintara-build" is not taken
    // for a bundle.
    return QFileInfo(name).suffix().compare(kExtension, Qt::CaseInsensitive) == 0;
}

QString missingSourcesNote(const QStringList& fileNames, const QDateTime& when, const QLocale& locale)
{
    const QDateTime local = when.toLocalTime();
    const QString stamp = locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ")
                          + locale.toString(local.time(), QLocale::ShortFormat);
    QString note = QStringLiteral("%1 source file(s) were missing at export time (%2) and are not in this bundle:\n")
                       .arg(fileNames.size())
                       .arg(stamp);
    // With no names the note is still the count line, showing 0.
    for (const QString& name : fileNames)
        note += name + QLatin1Char('\n');
    return note;
}

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("dev") : version;
}

}  // namespace ListingArchive
