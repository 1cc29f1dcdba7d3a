/*
 * Filters the two built-in catalogs by a search text and composes the second line of each row.
 * Both filters run the text through normalized() first, so callers can pass raw input, and both
 * keep the catalog's own order. The functions share no state; results are new lists.
 */
#include "Features/Branding/Library/BrandCatalogSearch.h"

namespace {

// The category covers the no-break and ideographic spaces as well as the plain one. A tab is a
// control character in Unicode, so it needs its own test.
bool isCatalogQuerySpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString joinedCatalogParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(" \u00b7 "));
}

}  // namespace

namespace BrandCatalogSearch {

QString normalized(const QString& query)
{
    qsizetype begin = 0;
    qsizetype end = query.size();
    while (begin < end && isCatalogQuerySpace(query[begin]))
        ++begin;
    while (end > begin && isCatalogQuerySpace(query[end - 1]))
        --end;
    return query.mid(begin, end - begin).toLower();
}

QList<NationalBrand> brands(const QList<NationalBrand>& catalog, const QString& query)
{
    const QString q = normalized(query);
    if (q.isEmpty())
        return catalog;
    QList<NationalBrand> found;
    for (const NationalBrand& brand : catalog)
        if (brand.brandName.toLower().contains(q) || brand.parentCompany.toLower().contains(q))
            found.append(brand);
    return found;
}

QList<ComplianceBody> compliance(const QList<ComplianceBody>& catalog, const QString& query)
{
    const QString q = normalized(query);
    QList<ComplianceBody> found;
    for (const ComplianceBody& body : catalog) {
        // The state must equal the whole query: "tx" finds state "TX", but "t" can hit only
        // through a name. An empty state never matches, since this branch runs only for a
        // non-empty query.
        const bool hit = q.isEmpty() ? body.jurisdiction.level == JurisdictionLevel::national
                                     : body.orgName.toLower().contains(q) || body.shortName.toLower().contains(q) ||
                                           body.jurisdiction.state.toLower() == q;
        if (hit)
            found.append(body);
    }
    return found;
}

QString brandSubtitle(const NationalBrand& brand)
{
    return joinedCatalogParts({brand.brandType, brand.parentCompany, brand.founded});
}

QString complianceSubtitle(const ComplianceBody& body)
{
    const QString place = body.jurisdiction.level == JurisdictionLevel::national ? QStringLiteral("National")
                                                                                 : body.jurisdiction.state;
    return joinedCatalogParts({enumLabel(body.kind), place});
}

}  // namespace BrandCatalogSearch
