#pragma once

#include <QString>

namespace ClipPromoter {

// The plural ending of a counted noun in an outcome's summary ("1 clip", "2 clips").
inline QString plural(int count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

}  // namespace ClipPromoter
