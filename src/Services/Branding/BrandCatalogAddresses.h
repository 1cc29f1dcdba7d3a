#pragma once

#include <QString>

// Every web address the built-in catalog ships, in one place so they can be checked and kept
// current together. All are https.
namespace BrandCatalogAddresses {
// The brand's own public home page, by the brand's name; empty for a name not in the table.
QString brandHomePage(const QString& brandName);
// The state regulator's own site, by the two-letter code; empty when none is known.
QString regulatorSite(const QString& stateCode);
// The state association's own site, for the few that the catalog names one; else empty.
QString associationSite(const QString& stateCode);
QString nationalAssociation();
// ARELLO's public list of regulatory agencies: the fallback source of a regulator without a site.
QString regulatoryAgencyList();
}  // namespace BrandCatalogAddresses
