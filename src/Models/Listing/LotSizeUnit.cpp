/*
 * Words a land area by its unit: "0.5 acres", or "a 7500 square-foot lot".
 */
#include "Models/Listing/LotSizeUnit.h"

QString aiPhrase(LotSizeUnit unit, const QString& value)
{
    switch (unit) {
    case LotSizeUnit::acres: return value + QStringLiteral(" acres");
    case LotSizeUnit::lotSqft: return QStringLiteral("a ") + value + QStringLiteral(" square-foot lot");
    }
    return value;
}
