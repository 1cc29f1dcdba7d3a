#pragma once

#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/NationalBrand.h"

#include <QList>

// The built-in reference library of outside organisations: national brands and compliance
// bodies. Read-only, built once per process on the first read (safe when first reads race, then
// readable from any thread), never saved. Its ids are fresh each run, so a row may reach the
// store only as a copy under an id of its own.
namespace BrandCatalog {
const QList<NationalBrand>& nationalBrands();
const QList<ComplianceBody>& complianceBodies();
}  // namespace BrandCatalog
