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
    if (!text.isEmpty() && text.at(0).isLower())
        text[0] = text.at(0).toUpper();
    return detail.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, detail);
}
