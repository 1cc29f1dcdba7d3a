/*
 * Builds the disclosure text and writes it as UTF-8 into an export folder. The shared fileName
 * names both the file and the failure message, so the two cannot disagree.
 */
#include "Services/Composition/ClipPromotion/DisclosureNote.h"

#include "Platform/Files/AtomicFile.h"

#include <QDir>
#include <QStringList>

namespace DisclosureNote {

QString text(Kind kind, const QString& listingName)
{
    const QString lastLine = QStringLiteral("Disclose AI-generated media as your MLS, board, or platform requires.");
    // The kinds break their first sentence at different places, yet both come to three lines
    // joined by newlines, with none after the last.
    if (kind == Kind::clips)
        return QStringList{QStringLiteral("These clips were generated with AI camera motion (Kling) by Quintara"),
                           QStringLiteral("from photos/footage of: ") + listingName, lastLine}
            .join(u'\n');
    return QStringList{QStringLiteral("Some of these stills were captured from AI-generated clips (Kling) by"),
                       QStringLiteral("Quintara, from photos/footage of: ") + listingName, lastLine}
        .join(u'\n');
}

std::expected<void, FileError> write(Kind kind, const QString& listingName, const QString& folder)
{
    return AtomicFile::write(QDir(folder).filePath(fileName), text(kind, listingName).toUtf8());
}

QString failureText()
{
    return QStringLiteral("“%1” couldn’t be written").arg(fileName);
}

}  // namespace DisclosureNote
