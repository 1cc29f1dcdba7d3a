#pragma once

#include "Models/Listing/Output.h"
#include "Models/Listing/Project.h"

#include <QString>

#include <optional>

// The Ping teaser's settings as the Ririv style tab shows them: its shot count, kept on the
// listing's first deliverable of id "ping", and how crisp the film would be under its file cap.
namespace PingReadout {

inline constexpr int standardShots = 6;
inline constexpr double standardCapMB = 12;

// The first deliverable whose id is exactly "ping"; none when the listing has none.
std::optional<Output> deliverable(const Project& project);
int shots(const Project& project);
// Stores the count in that deliverable; false (nothing changed) when the listing has none.
bool setShots(Project& project, int count);

QString explanation(int shots);

struct Quality {
    double seconds = 0;  // the estimate as it is, never raised to 1
    double mbps = 0;
    QString text;     // "≈10s · 8.8 Mbps — crisp"
    bool soft = false;  // 3.5 Mbps or less: shown in orange
};
// The bit rate the cap leaves for a film of that length: 88 % of the cap, less 96 kbit/s, over
// at least one second.
Quality quality(double estimatedSeconds, std::optional<double> capMB);
// The listing's Ping film, through its Ping deliverable or the standard one.
Quality quality(const Project& project);

}  // namespace PingReadout
