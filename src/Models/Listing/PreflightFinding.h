#pragma once

#include "Platform/EnumTable.h"

#include <QString>
#include <QUuid>

#include <optional>

// One thing the pre-flight review found in a listing before a render: from the review's own
// rules or from the hosted model's compliance read. Lives only while the review shows it; never
// stored.
struct PreflightFinding {
    enum class Severity { error, warning, info };
    // The tab of the listing's window where the suggestion is carried out, which the suggestion
    // names as the window does.
    enum class Tab { property, branding, inventory };

    QUuid id;  // fresh for every finding, so two runs never share one
    Severity severity = Severity::info;
    QString category;  // the chip beside the title
    QString title;
    QString detail;  // may be empty
    std::optional<QString> suggestion;
    std::optional<Tab> fixTab;  // none: the suggestion names no place to go

    static PreflightFinding make(Severity severity, const QString& category, const QString& title,
                                 const QString& detail, const std::optional<QString>& suggestion = std::nullopt,
                                 std::optional<Tab> fixTab = std::nullopt)
    {
        return {QUuid::createUuid(), severity, category, title, detail, suggestion, fixTab};
    }

    bool operator==(const PreflightFinding&) const = default;
};

template <>
struct EnumTraits<PreflightFinding::Severity> {
    static constexpr EnumEntry<PreflightFinding::Severity> entries[] = {
        {PreflightFinding::Severity::error, "error", "Error"},
        {PreflightFinding::Severity::warning, "warning", "Warning"},
        {PreflightFinding::Severity::info, "info", "Info"},
    };
};
