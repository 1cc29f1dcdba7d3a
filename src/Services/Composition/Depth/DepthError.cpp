/*
 * Turns a depth failure into text: a fixed sentence, the wrapped file error's own description or
 * the stored detail, empty without a file error.
 */
#include "Services/Composition/Depth/DepthError.h"

QString DepthError::description() const
{
    switch (kind) {
    case Kind::modelMissing:
        return QStringLiteral("The depth model isn't available in this build.");
    case Kind::noDepth:
        return QStringLiteral("Depth estimation returned no result.");
    case Kind::fileFailed:
        return file ? file->description() : QString();
    case Kind::modelFailed:
        return detail;
    }
    return {};
}
