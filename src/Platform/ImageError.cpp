/*
 * Puts an ImageError into words in two forms. description() builds a full sentence around the path
 * and appends the detail, while reason() gives a phrase to set after a file's name and lets the
 * detail replace the general wording.
 */
#include "Platform/ImageError.h"

QString ImageError::description() const
{
    const QString name = path.isEmpty() ? QStringLiteral("the image") : QStringLiteral("“%1”").arg(path);
    QString text;
    switch (code) {
    case Code::openFailed: text = QStringLiteral("Could not open %1").arg(name); break;
    case Code::notAnImage: text = QStringLiteral("%1 is not an image").arg(name); break;
    case Code::tooLarge: text = QStringLiteral("%1 is too large to open").arg(name); break;
    case Code::decodeFailed: text = QStringLiteral("Could not decode %1").arg(name); break;
    case Code::encodeFailed: text = QStringLiteral("Could not encode %1").arg(name); break;
    case Code::invalidRequest: text = QStringLiteral("Cannot process %1").arg(name); break;
    case Code::notSelfContained:
        text = QStringLiteral("%1 refers to something outside itself and is not drawn").arg(name);
        break;
    }
    // Only the unnamed form needs this: "the image is not an image" gains its capital, while a
    // sentence that starts with a quoted path begins with the quote mark and stays as it is.
    if (!text.isEmpty() && text.at(0).isLower())
        text[0] = text.at(0).toUpper();
    // One arg call fills both places in a single pass, so a path containing "%2" is not
    // overwritten by the detail.
    return detail.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, detail);
}

QString ImageError::reason() const
{
    if (!detail.isEmpty())
        return detail;
    switch (code) {
    case Code::openFailed: return QStringLiteral("it could not be opened");
    case Code::notAnImage: return QStringLiteral("it is not an image");
    case Code::tooLarge: return QStringLiteral("it is too large to open");
    case Code::decodeFailed: return QStringLiteral("it could not be decoded");
    case Code::encodeFailed: return QStringLiteral("it could not be encoded");
    case Code::invalidRequest: return QStringLiteral("it cannot be processed");
    case Code::notSelfContained: return QStringLiteral("it refers to something outside itself");
    }
    // Reached only when code holds a value outside the enum, since each enumerator returns above.
    return {};
}
