#pragma once

#include "Platform/EnumTable.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"
#include "Services/BrandDiscovery/ManualBrokerageDiscovery.h"

#include <QString>
#include <QUuid>

#include <optional>

// How much of a brand one site gave up: full (identity, logo and contact), partial, blocked by
// a bot challenge, or failed.
enum class SweepStatus { full, partial, blocked, failed };

template <>
struct EnumTraits<SweepStatus> {
    static constexpr EnumEntry<SweepStatus> entries[] = {
        {SweepStatus::full, "full", "Full"},
        {SweepStatus::partial, "partial", "Partial"},
        {SweepStatus::blocked, "blocked", "Blocked"},
        {SweepStatus::failed, "failed", "Failed"},
    };
};

struct SweepOutcome {
    QUuid id;
    DiscoveredBrokerage brokerage;
    SweepStatus status = SweepStatus::failed;
    std::optional<BrandScrapeResult> scrape;
    std::optional<QString> message;
    bool added = false;
};
