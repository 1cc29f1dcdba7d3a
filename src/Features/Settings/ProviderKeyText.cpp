/*
 * Trims first and then refuses what is left if a control character is in it: "ab" with a line
 * break after it becomes "ab", but a break between the letters is an error. Blank text passes as
 * an empty key, which the caller must handle.
 */
#include "Features/Settings/ProviderKeyText.h"

namespace ProviderKeyText {

std::expected<QString, QString> cleaned(const QString& typed)
{
    const QString key = typed.trimmed();
    for (const QChar c : key)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return std::unexpected(QStringLiteral("The key has a line break or another control character inside it. "
                                                  "Paste it again as one line."));
    return key;
}

}  // namespace ProviderKeyText
