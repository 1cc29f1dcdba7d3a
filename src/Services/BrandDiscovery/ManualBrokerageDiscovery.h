#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A brokerage found for a sweep, before anything of it is fetched.
struct DiscoveredBrokerage {
    QUuid id;
    QString name;
    QString website;  // an absolute https (or http) address
    std::optional<QString> address;
    std::optional<double> distanceMiles;

    bool operator==(const DiscoveredBrokerage&) const = default;
};

// Turns a pasted list of sites into sweep candidates. Pure.
namespace ManualBrokerageDiscovery {

// Longer text is cut here, so a huge paste cannot stall the sheet.
inline constexpr qsizetype maxPasteChars = 256 * 1024;

// One candidate per usable line, in order: "Name, url" splits at the first comma, else the line
// is the address. Lines that are no address are skipped, and so is a line whose host
// (lower case, without "www.") came before; an empty name becomes that host.
QList<DiscoveredBrokerage> parse(const QString& text);

// The host a sweep compares: lower case, without a leading "www.".
QString hostKey(const QString& host);

}  // namespace ManualBrokerageDiscovery
