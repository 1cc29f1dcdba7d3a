#include "Support/RirivStylePacks.h"

#include "Models/Presets/RirivStyles.h"
#include "Platform/Files/RegularFile.h"
#include "Support/AppPaths.h"

#include <QDirIterator>
#include <QSet>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr qint64 kMaxPackBytes = 1024 * 1024;
constexpr int kMaxListedPacks = 4096;  // ".json" entries gathered from the folder
constexpr int kMaxReadPacks = 256;     // of those, the first in path order that are read

std::optional<RirivStyle> readPack(const QString& path)
{
    // Only regular files: a pipe or device named "*.json" would block or never end.
    const auto bytes = RegularFile::readAll(path, kMaxPackBytes);
    if (!bytes)
        return std::nullopt;
    return RirivStyles::fromPack(*bytes);
}

}  // namespace

namespace RirivStylePacks {

QString stylesFolder()
{
    return AppPaths::applicationFolder() + QStringLiteral("/RirivStyles");
}

QList<RirivStyle> installed(const QString& folder)
{
    QList<RirivStyle> result = RirivStyles::builtIn();
    QSet<QString> taken;
    for (const RirivStyle& style : result)
        taken.insert(style.id);

    // Of packs sharing an id the first by path wins, so the order must not depend on how the
    // folder happens to list: paths sort by code point (UTF-16 order differs past U+FFFF).
    QList<std::pair<std::u32string, QString>> paths;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext() && paths.size() < kMaxListedPacks) {
        const QString path = entries.next();
        if (entries.fileInfo().suffix().toLower() == QStringLiteral("json"))
            paths.append({path.toStdU32String(), path});
    }
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (paths.size() > kMaxReadPacks)
        paths.resize(kMaxReadPacks);

    for (const auto& [key, path] : paths) {
        auto style = readPack(path);
        if (!style || taken.contains(style->id))
            continue;
        taken.insert(style->id);
        result.append(std::move(*style));
    }
    return result;
}

RirivStyle resolve(const std::optional<QString>& id, const QString& folder)
{
    if (!id)
        return RirivStyle::builtInRiriv();
    // Built-in ids can never be shadowed, so they need no look at the folder.
    if (auto style = RirivStyles::builtInStyle(*id))
        return *style;
    const QString wanted = RirivStyles::legacyAliases().value(*id, *id);
    for (const RirivStyle& style : installed(folder))
        if (style.id == wanted)
            return style;
    return RirivStyle::builtInRiriv();
}

}  // namespace RirivStylePacks
