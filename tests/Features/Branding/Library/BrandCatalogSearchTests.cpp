/*
 * Runs the search functions over the built-in brand catalog and pins which entries come back and
 * how their subtitles read. Two helpers pass a query through the search and reduce the hits to
 * titles, so the tests can compare plain string lists. The expected titles and counts rest on the
 * catalog's own data, so adding or renaming an entry there can change them.
 */
#include "Features/Branding/Library/BrandCatalogSearch.h"
#include "Services/Branding/BrandCatalog.h"

#include <gtest/gtest.h>

namespace {

QStringList catalogComplianceTitles(const QString& query)
{
    QStringList titles;
    for (const ComplianceBody& body : BrandCatalogSearch::compliance(BrandCatalog::complianceBodies(), query))
        titles.append(body.displayName());
    return titles;
}

QStringList catalogBrandTitles(const QString& query)
{
    QStringList titles;
    for (const NationalBrand& brand : BrandCatalogSearch::brands(BrandCatalog::nationalBrands(), query))
        titles.append(brand.brandName);
    return titles;
}

}  // namespace

TEST(BrandCatalogSearchTest, queriesFindBodiesByNameShortNameOrExactStateCode)
{
    const QString nar = QStringLiteral("National Association of REALTORS\u00ae");
    const QStringList texas = {QStringLiteral("Texas Real Estate Commission"), QStringLiteral("Texas REALTORS\u00ae")};
    struct Case {
        QString query;
        QStringList titles;
    };
    // The lists are compared position by position, so order counts too: for "Virginia" both
    // regulators come before both associations. A blank query narrows the result to the single
    // national body instead of listing everything.
    const Case cases[] = {
        {QString(), {nar}},
        {QStringLiteral(" \t\u00a0"), {nar}},  // spaces of every kind are no query
        {QStringLiteral("Texas"), texas},
        {QStringLiteral(" TX "), texas},
        {QStringLiteral("tx"), texas},
        {QStringLiteral("Virginia"),
         {QStringLiteral("Virginia Real Estate Board (DPOR)"), QStringLiteral("West Virginia Real Estate Commission"),
          QStringLiteral("Virginia REALTORS\u00ae"), QStringLiteral("West Virginia Association of REALTORS\u00ae")}},
        {QStringLiteral("nar"), {nar}},
        {QStringLiteral("tx\n"), {}},  // line breaks are not trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(catalogComplianceTitles(c.query), c.titles) << c.query.toStdString();
    EXPECT_EQ(catalogComplianceTitles(QStringLiteral("va")).size(), 6);  // VA by code, Nevada and Pennsylvania by name
}

TEST(BrandCatalogSearchTest, brandQueriesSearchBrandAndParentNamesWithoutFoldingAccents)
{
    // Unlike the compliance search, an empty brand query is not narrowed to one default entry.
    EXPECT_EQ(catalogBrandTitles(QString()).size(), 23);
    EXPECT_EQ(catalogBrandTitles(QStringLiteral("anywhere")).size(), 6);
    // The letters "kw" do not occur in "Keller Williams", so this hit has to come from a searched
    // text other than the brand name.
    EXPECT_EQ(catalogBrandTitles(QStringLiteral("kw")), QStringList{QStringLiteral("Keller Williams")});
    EXPECT_TRUE(catalogBrandTitles(QStringLiteral("C21")).isEmpty());  // short names are not searched
    EXPECT_TRUE(catalogBrandTitles(QStringLiteral("BHHS")).isEmpty());
    EXPECT_TRUE(catalogBrandTitles(QStringLiteral("volkers")).isEmpty());
    EXPECT_EQ(catalogBrandTitles(QStringLiteral("V\u00f6lkers")), QStringList{QStringLiteral("Engel & V\u00f6lkers")});
    EXPECT_TRUE(catalogBrandTitles(QStringLiteral("TX")).isEmpty());
}

TEST(BrandCatalogSearchTest, subtitlesJoinTheNonEmptyParts)
{
    const auto& bodies = BrandCatalog::complianceBodies();
    EXPECT_EQ(BrandCatalogSearch::complianceSubtitle(bodies.first()), QStringLiteral("Association \u00b7 National"));
    EXPECT_EQ(BrandCatalogSearch::complianceSubtitle(BrandCatalogSearch::compliance(bodies, QStringLiteral("tx")).first()),
              QStringLiteral("Regulator \u00b7 TX"));
    // The state is left empty while the metro is set. The subtitle skips the metro, finds no
    // state, and drops the separator along with the empty part, which leaves "MLS" alone.
    ComplianceBody metro;
    metro.kind = ComplianceKind::mls;
    metro.jurisdiction = {JurisdictionLevel::metro, QString(), QStringLiteral("Austin")};
    EXPECT_EQ(BrandCatalogSearch::complianceSubtitle(metro), QStringLiteral("MLS"));  // a metro body shows its state

    EXPECT_EQ(BrandCatalogSearch::brandSubtitle(BrandCatalog::nationalBrands().first()),
              QStringLiteral("volume \u00b7 Anywhere Real Estate \u00b7 1906"));
    NationalBrand sparse;
    sparse.founded = QStringLiteral("1999");
    EXPECT_EQ(BrandCatalogSearch::brandSubtitle(sparse), QStringLiteral("1999"));
}
