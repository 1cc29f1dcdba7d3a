#include "Support/AppPaths.h"

#include "Platform/Files/FileName.h"
#include "Platform/StandardFolders.h"
#include "Platform/TextForms.h"
#include "Support/OutputSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace AppPaths {

namespace {

const QString kProductFolder = QStringLiteral("Quintara");

// Where an application folder begins inside an absolute path: the original platform's and ours.
const QStringList kHealingMarkers = {
    QStringLiteral("/Application Support/Quintara/"),
    QStringLiteral("/.local/share/Quintara/"),
};

bool isTrimmedSpace(QChar c)
{
    // Spaces, tabs and the other space separators, but not line breaks.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}  // namespace

QString applicationFolder()
{
    return StandardFolders::applicationSupport() + u'/' + kProductFolder;
}

QString musicLibrary() { return applicationFolder() + QStringLiteral("/Music"); }
QString renderCache() { return applicationFolder() + QStringLiteral("/RenderCache"); }
QString brandAssets() { return applicationFolder() + QStringLiteral("/BrandAssets"); }
QString importedMedia() { return applicationFolder() + QStringLiteral("/ImportedMedia"); }

QString temporaryFolder()
{
    const QString folder = StandardFolders::caches() + u'/' + kProductFolder + QStringLiteral("/Temporary");
    if (!QDir().mkpath(folder))
        return QString();
    // Only a real folder of this user's, closed to everyone else, is trusted with render files.
    struct stat info {};
    const QByteArray native = QFile::encodeName(folder);
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return folder;
}

QString temporaryFile(const QString& prefix, const QString& extension)
{
    const QString folder = temporaryFolder();
    if (folder.isEmpty())
        return QString();
    return folder + u'/' + prefix + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u'.' + extension;
}

QString libraryMedia(const QUuid& listingID)
{
    return importedMedia() + u'/' + TextForms::uuidText(listingID);
}

QString moviesFolder()
{
    return StandardFolders::movies() + u'/' + kProductFolder;
}

QString outputFolder(const QString& address)
{
    QString name = address.isEmpty() ? QString() : safeFileComponent(address);
    if (name.isEmpty())
        name = QStringLiteral("Untitled Listing");
    return OutputSettings::baseURL() + u'/' + name;
}

void ensureStandardFolders()
{
    for (const QString& folder : {applicationFolder(), musicLibrary(), renderCache(), brandAssets(), moviesFolder()})
        QDir().mkpath(folder);
}

void ensureStoreFolder(const QString& folder)
{
    if (folder == applicationFolder())
        ensureStandardFolders();
    QDir().mkpath(folder);
}

QString safeFileComponent(const QString& text)
{
    static const QString kReplaced = QStringLiteral("/:\\|<>\"?*");
    QString out = text;
    // NUL would cut the name short wherever the system reads it, and no control character
    // belongs in a name at all: they go before anything else is judged.
    out.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    for (QChar& c : out)
        if (kReplaced.contains(c))
            c = u'-';

    const auto trimmed = [](const QString& name, bool front) {
        qsizetype begin = 0;
        qsizetype end = name.size();
        while (front && begin < end && isTrimmedSpace(name[begin]))
            ++begin;
        while (end > begin && isTrimmedSpace(name[end - 1]))
            --end;
        return name.mid(begin, end - begin);
    };
    out = trimmed(out, true);
    // A name made only of dots climbs out of its folder, or stands for it: its dots become "-".
    // One that begins with a dot is hidden, where nobody finds what is put in it: those go.
    if (!out.isEmpty() && out.count(u'.') == out.size()) {
        out.fill(u'-');
    } else {
        // With the spaces between them, or ". .." would stand for a folder again.
        qsizetype begin = 0;
        while (begin < out.size() && (out[begin] == u'.' || isTrimmedSpace(out[begin])))
            ++begin;
        out = out.sliced(begin);
    }
    return trimmed(FileName::cutToBytes(out, FileName::kMaxBytes), false);
}

QString fittedName(const QString& stem, const QString& end)
{
    const qsizetype room = FileName::kMaxBytes - FileName::bytes(end);
    if (room < 0)
        return FileName::cutToBytes(stem + end, FileName::kMaxBytes);
    QString cut = FileName::cutToBytes(stem, room);
    // A stem cut short ends where its text does, not on the space before the next word.
    if (cut.size() < stem.size())
        while (!cut.isEmpty() && isTrimmedSpace(cut.back()))
            cut.chop(1);
    return cut + end;
}

std::optional<QString> healingCandidate(const QString& path, const QString& root)
{
    if (path.isEmpty())
        return std::nullopt;
    qsizetype markerAt = -1;
    qsizetype markerLength = 0;
    for (const QString& marker : kHealingMarkers) {
        const qsizetype at = path.lastIndexOf(marker);
        if (at > markerAt) {
            markerAt = at;
            markerLength = marker.size();
        }
    }
    if (markerAt < 0)
        return std::nullopt;

    const QStringView tail = QStringView(path).mid(markerAt + markerLength);
    if (tail.isEmpty())
        return std::nullopt;
    // A stored path is outside input: a tail that climbs with ".." could leave the folder.
    for (const QStringView component : tail.split(u'/'))
        if (component == u"..")
            return std::nullopt;

    const QString base = QDir::cleanPath(root);
    QString candidate = QDir::cleanPath(base + u'/' + tail.toString());
    if (!candidate.startsWith(base + u'/') || candidate == path)
        return std::nullopt;
    return candidate;
}

std::optional<QString> healedPath(const QString& path, const std::optional<QString>& root, const FileExists& fileExists)
{
    // The spelling first: most stored paths point into no application folder, or into the current
    // one, and cost no look at the disk.
    auto candidate = healingCandidate(path, root.value_or(applicationFolder()));
    if (!candidate)
        return std::nullopt;
    const FileExists exists = fileExists ? fileExists : [](const QString& p) { return QFileInfo::exists(p); };
    if (exists(path) || !exists(*candidate))
        return std::nullopt;
    return candidate;
}

}  // namespace AppPaths
