/*
 * Turns the outcome of an import into text for the user. The counts per extension become a
 * one-paragraph summary, the files a scan passed over become named refusals, and the refusals are
 * appended to the summary line by line. The functions hold no state and touch no files, so they
 * can be called in any order; the wording of a refusal hangs on its byKind flag.
 */
#include "Services/Library/ImportReport.h"

#include "Support/ImageLoader.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>

std::optional<QString> ImportReport::describe(int added, const QMap<QString, int>& skipped)
{
    // QMap iterates in key order, so through this overload equal counts come out alphabetically:
    // one pdf and one txt read "1 .pdf, 1 .txt".
    QList<std::pair<QString, int>> entries;
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        entries.append({it.key(), it.value()});
    return describe(added, entries);
}

std::optional<QString> ImportReport::describe(int added, const QList<std::pair<QString, int>>& skipped)
{
    int total = 0;
    for (const auto& entry : skipped)
        total += entry.second;
    // An import that added nothing still gets a text, even with nothing skipped: 0 and 0 give
    // "Added 0 items."
    if (added != 0 && total == 0)
        return std::nullopt;

    QString text = addedText(added);
    if (total > 0) {
        QList<std::pair<QString, int>> entries = skipped;
        // Largest count first; the stable sort keeps ties in the order given. With 3 added, txt 1
        // and unreadable 2 this ends as "Added 3 items. Skipped 3: 2 unreadable, 1 .txt."
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList parts;
        for (const auto& [key, count] : entries)
            parts.append(key == ImageLoader::kUnreadable ? QStringLiteral("%1 unreadable").arg(count)
                                                        : QStringLiteral("%1 .%2").arg(count).arg(key));
        text += QStringLiteral(" Skipped %1: %2.").arg(total).arg(parts.join(QStringLiteral(", ")));
    }
    return text;
}

QString ImportReport::addedText(int added)
{
    return QStringLiteral("Added %1 item%2.").arg(added).arg(added == 1 ? QString() : QStringLiteral("s"));
}

QString ImportReport::withRefusals(const QString& summary, const QList<ImportRefusal>& refused)
{
    // An alert that lists a whole folder of broken files no longer fits the screen.
    constexpr qsizetype kNamed = 8;
    if (refused.isEmpty())
        return summary;
    QStringList lines{summary, QString()};
    for (qsizetype i = 0; i < refused.size() && i < kNamed; ++i) {
        // Trimmed first so that the full stop check below sees the last real character. A reason
        // starting with two capitals, such as "EOF reached", keeps them.
        QString reason = refused[i].reason.trimmed();
        // A reader's sentence continues this one: "Invalid data found" reads "invalid data found".
        if (reason.size() > 1 && reason.at(0).isUpper() && reason.at(1).isLower())
            reason[0] = reason.at(0).toLower();
        if (!reason.endsWith(u'.'))
            reason += u'.';
        // Both values go into one arg call below, so a "%2" inside a file name is not taken for a
        // placeholder.
        const QString line = refused[i].byKind ? QStringLiteral("%1 is left out: %2") : QStringLiteral("%1 cannot be read: %2");
        lines.append(line.arg(refused[i].fileName, reason));
    }
    if (const qsizetype more = refused.size() - kNamed; more > 0) {
        // Only the files past the named ones decide this wording: with 10 refused, the last 2 are
        // looked at, and one left out by kind is enough for "are left out".
        const bool unreadable = std::all_of(refused.cbegin() + kNamed, refused.cend(),
                                            [](const ImportRefusal& refusal) { return !refusal.byKind; });
        const QString files = more == 1 ? QStringLiteral("%1 more file").arg(more) : QStringLiteral("%1 more files").arg(more);
        if (unreadable)
            lines.append(files + QStringLiteral(" cannot be read."));
        else
            lines.append(files + (more == 1 ? QStringLiteral(" is left out.") : QStringLiteral(" are left out.")));
    }
    return lines.join(u'\n');
}

QList<ImportRefusal> ImportReport::passedOver(const QList<ImageLoader::PassedOver>& files)
{
    QList<ImportRefusal> named;
    named.reserve(files.size());
    // A stated reason wins over the key, and only the empty file is worded as unreadable; the
    // others count as left out by kind.
    for (const ImageLoader::PassedOver& file : files) {
        const QString name = QFileInfo(file.path).fileName();
        if (!file.why.isEmpty())
            named.append({name, file.why, true});
        else if (file.key == ImageLoader::kUnreadable)
            named.append({name, QStringLiteral("it is empty"), false});
        else
            named.append({name, QStringLiteral("a .%1 file is neither a photo nor a clip").arg(file.key), true});
    }
    return named;
}
