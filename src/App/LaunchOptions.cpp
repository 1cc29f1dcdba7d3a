/*
 * Reads the two launch flags out of the argument list and finds the listing that the search text
 * names.
 */
#include "App/LaunchOptions.h"

LaunchOptions LaunchOptions::parse(const QStringList& arguments)
{
    static const QString openFlag = QStringLiteral("--open-listing");
    LaunchOptions options;
    const qsizetype open = arguments.indexOf(openFlag);
    // A flag in last place has no text after it: with one argument, 0 + 1 < 1 fails and
    // openListing stays unset.
    if (open >= 0 && open + 1 < arguments.size())
        options.openListing = arguments[open + 1];
    options.demoTrim = arguments.contains(QStringLiteral("--demo-trim"));
    return options;
}

std::optional<QUuid> LaunchOptions::listingToOpen(const QList<Project>& listings) const
{
    if (!openListing)
        return std::nullopt;
    for (const Project& listing : listings)
        if (listing.name.contains(*openListing, Qt::CaseInsensitive))
            return listing.id;
    return std::nullopt;
}
