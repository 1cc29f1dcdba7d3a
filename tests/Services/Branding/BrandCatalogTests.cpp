/*
 * Pins the built-in brand and compliance tables to exact counts, positions and texts, so that a
 * lost, edited or reordered row fails here. Two tests walk the lists from nationalBrands() and
 * complianceBodies() row by row, gather sets to prove uniqueness, then spot-check single rows. The
 * last test reads both lists from several threads at once and compares the row ids, which must be
 * the same for each reader. Adding or moving a row means updating the counts and the fixed indexes
 * together.
 */
#include "Services/Branding/BrandCatalog.h"

#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {

// count_if returns a signed difference type; the cast gives a plain int to compare with the
// literals.
int countWhere(const auto& list, auto predicate)
{
    return int(std::count_if(list.begin(), list.end(), predicate));
}

// Returns the first row that matches both kind and state, or null. The pointer leads into the
// catalog's own list, not to a copy, so it relies on that list outliving the call.
const ComplianceBody* catalogBody(ComplianceKind kind, const QString& state)
{
    for (const ComplianceBody& body : BrandCatalog::complianceBodies())
        if (body.kind == kind && body.jurisdiction.state == state)
            return &body;
    return nullptr;
}

}  // namespace

TEST(BrandCatalogTest, nationalBrandsKeepTheirOrderSharedValuesAndDisclaimers)
{
    const QList<NationalBrand>& brands = BrandCatalog::nationalBrands();
    // Fatal on a wrong size, since the fixed indexes further down reach up to 21.
    ASSERT_EQ(brands.size(), 23);
    EXPECT_EQ(brands.first().brandName, QStringLiteral("Coldwell Banker"));
    EXPECT_EQ(brands.last().brandName, QStringLiteral("The Real Brokerage"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(brands[i].parentCompany, QStringLiteral("Anywhere Real Estate")) << i;

    QSet<QString> names;
    for (const NationalBrand& brand : brands) {
        SCOPED_TRACE(brand.brandName.toStdString());
        names.insert(brand.brandName);
        EXPECT_EQ(brand.name, brand.brandName);
        EXPECT_TRUE(brand.equalHousing);
        EXPECT_FALSE(brand.logos.has_value());
        EXPECT_FALSE(brand.lastEnriched.has_value());
        EXPECT_TRUE(brand.displayFontName.isEmpty() && brand.bodyFontName.isEmpty());
        EXPECT_EQ(brand.theme, BrandingTheme{});
        EXPECT_TRUE(brand.voice.summary.isEmpty() && brand.voice.keyPhrases.isEmpty());
        EXPECT_GE(brand.voice.toneAttributes.size(), 2);
        // Fatal because first() on the next line needs a non-empty list.
        ASSERT_EQ(brand.sourceURLs.size(), 1);
        EXPECT_EQ(QUrl(brand.sourceURLs.first()).scheme(), QStringLiteral("https"));
        EXPECT_EQ(brand.founded.size(), 4);
    }
    EXPECT_EQ(names.size(), 23);

    auto disclaimed = [](const QString& text) {
        return [text](const NationalBrand& brand) { return brand.requiredDisclaimer == text; };
    };
    // The three counts add up to the whole list, 15 + 1 + 7 = 23, so no brand can carry a fourth
    // wording.
    EXPECT_EQ(countWhere(brands, disclaimed(QStringLiteral("Each office is independently owned and operated."))), 15);
    EXPECT_EQ(countWhere(brands, disclaimed(QStringLiteral("A member of the franchise system of BHH Affiliates, LLC."))), 1);
    EXPECT_EQ(countWhere(brands, disclaimed(QString())), 7);
    EXPECT_EQ(brands[7].shortName, QStringLiteral("KW"));
    EXPECT_EQ(brands[7].parentCompany, QStringLiteral("KWx (Keller Williams Realty)"));
    // QString equality compares code units, so an o followed by a combining diaeresis would not
    // match.
    EXPECT_EQ(brands[15].brandName, QString::fromUtf8("Engel & V\xc3\xb6lkers"));  // precomposed
    EXPECT_EQ(brands[21].shortName, QStringLiteral("Long & Foster"));
    EXPECT_TRUE(brands[16].requiredDisclaimer.isEmpty());  // Compass
}

TEST(BrandCatalogTest, complianceBodiesAreNationalThenRegulatorsThenAssociations)
{
    const QList<ComplianceBody>& bodies = BrandCatalog::complianceBodies();
    // 103 is one national row, 51 regulators at indexes 1 to 51 and 51 state associations at 52 to
    // 102. The 51 are the fifty states and DC.
    ASSERT_EQ(bodies.size(), 103);
    EXPECT_EQ(bodies[0].name, QStringLiteral("National Association of REALTORS\u00ae"));
    EXPECT_EQ(bodies[0].shortName, QStringLiteral("NAR"));
    EXPECT_EQ(bodies[1].jurisdiction.state, QStringLiteral("AL"));
    EXPECT_EQ(bodies[1].kind, ComplianceKind::regulator);
    EXPECT_EQ(bodies[51].jurisdiction.state, QStringLiteral("DC"));
    EXPECT_EQ(bodies[52].kind, ComplianceKind::association);
    EXPECT_EQ(bodies[52].jurisdiction.state, QStringLiteral("AL"));
    EXPECT_EQ(bodies[102].name, QStringLiteral("Greater Capital Area Association of REALTORS\u00ae"));

    QSet<QString> regulatorCodes, associationCodes;
    for (const ComplianceBody& body : bodies) {
        SCOPED_TRACE(body.name.toStdString());
        EXPECT_EQ(body.name, body.orgName);
        EXPECT_TRUE(body.disclosures.isEmpty());
        EXPECT_FALSE(body.requiresUnbranded);
        EXPECT_FALSE(body.lastReviewed.has_value());
        ASSERT_EQ(body.sourceURLs.size(), 1);
        EXPECT_EQ(QUrl(body.sourceURLs.first()).scheme(), QStringLiteral("https"));
        if (!body.website.isEmpty()) {
            EXPECT_EQ(body.sourceURLs.first(), body.website);
        }
        // The national row stays out of both sets, which therefore hold state codes alone.
        if (body.jurisdiction.level == JurisdictionLevel::state) {
            EXPECT_EQ(body.jurisdiction.state.size(), 2);
            (body.kind == ComplianceKind::regulator ? regulatorCodes : associationCodes).insert(body.jurisdiction.state);
        }
        if (body.kind == ComplianceKind::regulator) {
            EXPECT_FALSE(body.website.isEmpty());
        }
        if (body.kind == ComplianceKind::association && body.jurisdiction.level == JurisdictionLevel::state) {
            EXPECT_TRUE(body.shortName.isEmpty());
        }
    }
    EXPECT_EQ(regulatorCodes.size(), 51);
    // With 51 distinct codes per set and 103 rows in all, equal sets mean that each code has
    // exactly one regulator and one association.
    EXPECT_EQ(associationCodes, regulatorCodes);
    EXPECT_EQ(countWhere(bodies, [](const ComplianceBody& b) { return b.jurisdiction.level == JurisdictionLevel::national; }), 1);
    // The 51 state associations plus the national one.
    EXPECT_EQ(countWhere(bodies, [](const ComplianceBody& b) { return b.kind == ComplianceKind::association; }), 52);

    EXPECT_EQ(catalogBody(ComplianceKind::regulator, QStringLiteral("TX"))->shortName, QStringLiteral("TREC"));
    // Two states share a short name, so it cannot serve as a key.
    EXPECT_EQ(catalogBody(ComplianceKind::regulator, QStringLiteral("KS"))->shortName,
              catalogBody(ComplianceKind::regulator, QStringLiteral("KY"))->shortName);
    EXPECT_EQ(catalogBody(ComplianceKind::association, QStringLiteral("FL"))->name, QStringLiteral("Florida Realtors\u00ae"));
    // Associations without a site of their own fall back to the national association's.
    const ComplianceBody* ohio = catalogBody(ComplianceKind::association, QStringLiteral("OH"));
    EXPECT_TRUE(ohio->website.isEmpty());
    EXPECT_EQ(ohio->sourceURLs, bodies[0].sourceURLs);
    EXPECT_EQ(countWhere(bodies, [](const ComplianceBody& b) {
                  return b.kind == ComplianceKind::association && !b.website.isEmpty() &&
                         b.jurisdiction.level == JurisdictionLevel::state;
              }), 3);
}

TEST(BrandCatalogTest, everyReadGivesTheSameRowsAndIdsEvenWhenFirstReadsRace)
{
    // Each thread appends only to its own list, so the lists need no lock.
    QList<QUuid> seen[4];
    std::vector<std::jthread> readers;  // racing first reads is the point of this test
    for (auto& ids : seen)
        readers.emplace_back([&ids] {
            for (const ComplianceBody& body : BrandCatalog::complianceBodies())
                ids.append(body.id);
            for (const NationalBrand& brand : BrandCatalog::nationalBrands())
                ids.append(brand.id);
        });
    // Destroying a jthread joins it. The lists may be read only after this, when no reader is
    // still appending.
    readers.clear();
    for (const auto& ids : seen)
        EXPECT_EQ(ids, seen[0]);
    // 103 bodies and 23 brands give 126, so an id is unique across both tables, not just within
    // one.
    EXPECT_EQ(QSet<QUuid>(seen[0].begin(), seen[0].end()).size(), 126);
}
