#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What the command line asks of the application once its window is up. A holiday preview
// ("--holiday=<key>") is read by the holiday themes themselves.
struct LaunchOptions {
    std::optional<QString> openListing;  // the text after the first "--open-listing", whatever it looks like
    bool demoTrim = false;               // "--demo-trim"

    // Arguments after the program's name.
    static LaunchOptions parse(const QStringList& arguments);

    // The first listing, in the store's order, whose name holds the search text in any case;
    // addresses are not searched. None without a search text or a match.
    std::optional<QUuid> listingToOpen(const QList<Project>& listings) const;

    bool operator==(const LaunchOptions&) const = default;
};
