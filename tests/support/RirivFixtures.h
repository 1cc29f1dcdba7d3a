/*
 * Reduces style lists to their ids, so a test can compare them with the expected slate in one
 * assertion.
 */
#pragma once

#include "Models/Presets/RirivStyle.h"

#include <QList>
#include <QStringList>

namespace RirivFixtures {

// Order and duplicates are kept, so comparing the result with kSlateIds checks the sequence as
// well as the membership.
inline QStringList idsOf(const QList<RirivStyle>& styles)
{
    QStringList ids;
    for (const RirivStyle& style : styles)
        ids.append(style.id);
    return ids;
}

// The built-in slate's ids, in the picker's order.
inline const QStringList kSlateIds = {QStringLiteral("ririv"), QStringLiteral("teaser"), QStringLiteral("punch"),
                                      QStringLiteral("estate"), QStringLiteral("drift"), QStringLiteral("rush")};

}  // namespace RirivFixtures
