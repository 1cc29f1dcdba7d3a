#pragma once

#include "Features/Shell/Holidays.h"

#include <QDate>
#include <QString>

#include <optional>

// For UI tests: shows one holiday's theme, or none, for the scope's life, whatever today is.
class HolidayScope {
public:
    // A preview key, or none for a plain day.
    explicit HolidayScope(std::optional<QString> previewKey)
    {
        Holidays::setPreviewKeyForTesting(previewKey.value_or(QString()));  // an empty key names no holiday
        Holidays::setTodayForTesting(QDate(2026, 9, 9));  // no holiday
    }
    ~HolidayScope()
    {
        Holidays::setPreviewKeyForTesting(std::nullopt);
        Holidays::setTodayForTesting(std::nullopt);
    }
    HolidayScope(const HolidayScope&) = delete;
    HolidayScope& operator=(const HolidayScope&) = delete;
};
