/*
 * Checks how a brokerage takes over settings from its national brand, and which rules the shipped
 * brand and compliance lists keep. The cascade part works on a hand-built brand and franchise and
 * alters the franchise between lookups, so its steps depend on their order. The catalog part reads
 * the shared lists by reference and alters only a copy of one entry. Both answer false at the
 * first check that fails.
 */
#include "SelfTest/Features/BrandingSections.h"

#include "Models/Branding/BrandCascade.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Branding/BrandCatalog.h"

#include <QSet>

#include <algorithm>

namespace SelfTest::BrandingSections {

namespace {

NationalBrand cascadeNational()
{
    NationalBrand national;
    national.brandName = QStringLiteral("Ravelle International Realty");
    national.voice.summary = QStringLiteral("Refined and aspirational");
    // Set although the franchise has a tagline of its own: without a value here, the override
    // check would not show which side wins.
    national.voice.tagline = QStringLiteral("Quietly Remarkable");
    // Only the first of the three logo places is filled, and the LogoSlot::wide lookup in
    // nationalCascadeHolds expects to find this one.
    national.logos = LogoSet{FileRef{QStringLiteral("/n/national-wide.png"), std::nullopt, std::nullopt}, std::nullopt,
                             std::nullopt};
    national.requiredDisclaimer = QStringLiteral("Each Office Is Independently Owned and Operated");
    return national;
}

// True for an empty list, so a row built on it does not show that there are entries. The size and
// count rows in catalogHolds cover that.
template <class Row, class Test>
bool catalogAll(const QList<Row>& rows, Test test)
{
    return std::all_of(rows.begin(), rows.end(), test);
}

// False for an empty list, so a row that searches the result of named also fails when no brand
// bears the name. If several do, one match is enough.
template <class Row, class Test>
bool catalogAny(const QList<Row>& rows, Test test)
{
    return std::any_of(rows.begin(), rows.end(), test);
}

}  // namespace

bool nationalCascadeHolds()
{
    const NationalBrand national = cascadeNational();
    BrokerageProfile franchise = plainBrokerage(QStringLiteral("Quill"), QStringLiteral("Quill Ravelle"));
    franchise.nationalBrandID = national.id;
    // Only the tagline is set, so the summary has to come from the national brand. The cascade
    // must merge field by field and give "Refined and aspirational" together with "Local luxury,
    // global reach"; taking one voice whole would fail one of the two checks.
    BrandVoice own;
    own.tagline = QStringLiteral("Local luxury, global reach");
    franchise.voice = own;
    const BrandVoice voice = BrandCascade::voice(national, franchise);
    // Looked up while the franchise has no logo, so this holds the fallback. It must stay ahead of
    // the assignment to logoRef below.
    const std::optional<FileRef> lockup = BrandCascade::logo(national, franchise, LogoSlot::wide);
    if (!check(voice.summary == QStringLiteral("Refined and aspirational"), QStringLiteral("voice inherits national summary")) ||
        !check(voice.tagline == QStringLiteral("Local luxury, global reach"), QStringLiteral("brokerage tagline overrides national")) ||
        !check(BrandCascade::requiredDisclaimer(national, franchise).contains(QStringLiteral("Independently Owned")),
               QStringLiteral("national required disclaimer flows through the cascade")) ||
        !check(lockup.has_value(), QStringLiteral("franchise w/o local logo falls back to national lockup")) ||
        !check(lockup == FileRef{QStringLiteral("/n/national-wide.png"), std::nullopt, std::nullopt},
               QStringLiteral("national lockup used when brokerage has no logo")))
        return false;
    const FileRef local{QStringLiteral("/b/local-wide.png"), std::nullopt, std::nullopt};
    // The same franchise now gets its own file, and the repeated lookup must prefer it to the
    // national one.
    franchise.logoRef = local;
    return check(BrandCascade::logo(national, franchise, LogoSlot::wide) == local,
                 QStringLiteral("local logo overrides the national lockup"));
}

bool catalogHolds()
{
    const QList<NationalBrand>& brands = BrandCatalog::nationalBrands();
    const QList<ComplianceBody>& bodies = BrandCatalog::complianceBodies();
    QList<ComplianceBody> regulators;
    qsizetype stateAssociations = 0;
    // A set counts a repeated state once. The last row compares its size with 51, as the regulator
    // row does with the list: 51 regulators of which two share a state would give 50 here and
    // fail.
    QSet<QString> regulatorStates;
    for (const ComplianceBody& body : bodies) {
        if (body.kind == ComplianceKind::regulator) {
            regulators.append(body);
            regulatorStates.insert(body.jurisdiction.state);
        }
        // The level is tested as well as the kind, so an association that is not at state level
        // does not add to the 51.
        if (body.kind == ComplianceKind::association && body.jurisdiction.level == JurisdictionLevel::state)
            ++stateAssociations;
    }
    // Compares the whole name, case included, and returns copies of the matching rows. The name is
    // read as Latin-1, so a name with characters outside that set cannot be looked up this way.
    const auto named = [&](const char* name) {
        QList<NationalBrand> rows;
        for (const NationalBrand& brand : brands)
            if (brand.brandName == QString::fromLatin1(name))
                rows.append(brand);
        return rows;
    };
    // The two count rows put the number found into their text, so a failure tells how far the list
    // is from 51.
    const QList<std::pair<bool, QString>> cases{
        {brands.size() > 14, QStringLiteral("catalog ships the major national brands")},
        {catalogAll(brands, [](const NationalBrand& b) { return !b.logos; }),
         QStringLiteral("catalog ships NO logos (licensed — user supplies authorized assets)")},
        {catalogAll(brands, [](const NationalBrand& b) { return b.displayFontName.isEmpty() && b.bodyFontName.isEmpty(); }),
         QStringLiteral("catalog ships NO font files/names (licensed)")},
        {catalogAll(brands, [](const NationalBrand& b) { return !b.sourceURLs.isEmpty(); }),
         QStringLiteral("every catalog brand carries a source URL for verification")},
        {catalogAny(named("RE/MAX"),
                    [](const NationalBrand& b) { return b.requiredDisclaimer.contains(QStringLiteral("independently owned")); }),
         QStringLiteral("franchised brand carries the standard affiliation disclaimer")},
        {catalogAny(named("Compass"), [](const NationalBrand& b) { return b.requiredDisclaimer.isEmpty(); }),
         QStringLiteral("company-owned brokerage has no franchise disclaimer")},
        {catalogAny(bodies,
                    [](const ComplianceBody& b) { return b.shortName == QStringLiteral("NAR") && b.kind == ComplianceKind::association; }),
         QStringLiteral("catalog ships NAR as a national association")},
        {regulators.size() == 51,
         QStringLiteral("catalog ships a regulator for all 50 states + DC (%1)").arg(regulators.size())},
        {stateAssociations == 51,
         QStringLiteral("catalog ships a state REALTOR® association for all 50 + DC (%1)").arg(stateAssociations)},
        {catalogAll(bodies,
                    [](const ComplianceBody& b) {
                        // Reads as "if state level, then a code": a body at another level passes
                        // without one, and a state body with an empty code fails.
                        return b.jurisdiction.level != JurisdictionLevel::state || !b.jurisdiction.state.isEmpty();
                    }),
         QStringLiteral("every state body carries a state code")},
        {catalogAll(bodies, [](const ComplianceBody& b) { return b.disclosures.isEmpty(); }),
         QStringLiteral("shipped compliance bodies carry NO mandated-disclosure text (user confirms from source)")},
        {catalogAny(regulators,
                    [](const ComplianceBody& b) {
                        return b.jurisdiction.state == QStringLiteral("TX") && b.shortName == QStringLiteral("TREC");
                    }),
         QStringLiteral("Texas Real Estate Commission (TREC) is present")},
        {regulatorStates.size() == 51, QStringLiteral("no duplicate-state regulators")},
    };
    for (const auto& [holds, fact] : cases)
        if (!check(holds, fact))
            return false;
    // first() needs a list with entries; the size row has already returned false for an empty one.
    // The copy is a separate value, so its new id leaves the catalog entry as it was.
    NationalBrand copy = brands.first();
    copy.id = QUuid::createUuid();
    return check(copy.id != brands.first().id && copy.brandName == brands.first().brandName,
                 QStringLiteral("catalog entry copies to a fresh id, keeping its data"));
}

}  // namespace SelfTest::BrandingSections
