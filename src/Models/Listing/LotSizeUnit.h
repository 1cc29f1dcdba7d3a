#pragma once

#include "Platform/EnumTable.h"

#include <QString>

// The unit a listing's land-area text is typed in. The number itself is never converted.
enum class LotSizeUnit { acres, lotSqft };

template <>
struct EnumTraits<LotSizeUnit> {
    static constexpr EnumEntry<LotSizeUnit> entries[] = {
        {LotSizeUnit::acres, "acres", "Acres"},
        {LotSizeUnit::lotSqft, "lotSqft", "Lot Sq Ft"},
    };
};

// The land area worded for language-model prompts, the value kept as typed.
QString aiPhrase(LotSizeUnit unit, const QString& value);
