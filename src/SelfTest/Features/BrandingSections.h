#pragma once

#include "Models/Branding/BrokerageProfile.h"

// The sections of the branding self-test, in the order it runs them. Each answers whether all
// of its checks held; the first that fails has printed its "FAILED: " line.
namespace SelfTest::BrandingSections {

// The neutral theme and a fresh id, nothing else.
BrokerageProfile plainBrokerage(const QString& name, const QString& brokerageName);

bool logoSlotsHold();
bool storedShapesHold();
bool siteScrapeHolds();
bool rasterisingHolds();
bool nationalCascadeHolds();
bool catalogHolds();

}  // namespace SelfTest::BrandingSections
