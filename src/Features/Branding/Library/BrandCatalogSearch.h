#pragma once

#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/NationalBrand.h"

#include <QList>
#include <QString>

// What the built-in library picker lists for a search text, and how its rows read. A plain
// substring test on lower-cased texts: no folding of accents or width. Any thread.
namespace BrandCatalogSearch {
// Trimmed of Unicode spaces and tabs at both ends (not line breaks), then lower-cased.
QString normalized(const QString& query);
// Every brand for an empty query; else those whose brand name or parent company contains it.
QList<NationalBrand> brands(const QList<NationalBrand>& catalog, const QString& query);
// The national rows for an empty query; else those whose official or short name contains it,
// or whose state code equals it.
QList<ComplianceBody> compliance(const QList<ComplianceBody>& catalog, const QString& query);
// "volume · Anywhere Real Estate · 1906": type, parent company and year, the empty ones left out.
QString brandSubtitle(const NationalBrand& brand);
// "Regulator · TX", "Association · National".
QString complianceSubtitle(const ComplianceBody& body);
}  // namespace BrandCatalogSearch
