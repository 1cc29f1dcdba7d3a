/*
 * Serves two read-only lists built from tables in the program: national brands, and the bodies
 * whose rules may bear on real-estate advertising. The text sits in two plain tables of C strings;
 * builder functions turn each row into a model object and ask BrandCatalogAddresses for its web
 * addresses. The brand table feeds one list, while each state row is read twice, once for its
 * regulator and once for its association. The lists are function-local statics, so none is built
 * until it is first asked for, and callers share one object by const reference.
 */
#include "Services/Branding/BrandCatalog.h"

#include "Services/Branding/BrandCatalogAddresses.h"

namespace {

// Which ownership sentence a brand carries. Rows hold this value instead of the sentence, so the
// wording stands once, in catalogDisclaimerText, and a change there reaches each row that uses it.
enum class CatalogDisclaimer { franchise, member, none };

// One brand as plain literals, turned into a NationalBrand by buildNationalBrands. Rows are filled
// by position, so the order of the fields here and of the values in the table must change
// together; two swapped strings would still compile.
struct CatalogBrandRow {
    const char* brandName;
    const char* shortName;
    const char* parentCompany;
    // Kept and copied as text, so nothing here checks that it is a year.
    const char* founded;
    // One of "volume", "luxury" or "tech-forward" in the rows below. As it is plain text, the
    // compiler does not notice a misspelling.
    const char* brandType;
    CatalogDisclaimer disclaimer;
    // The list does not own its words. They last as long as the table because the rows are
    // initialised in place with static storage; a copied row would still point at the table's
    // words.
    std::initializer_list<const char*> tone;
    const char* positioning;
};

using enum CatalogDisclaimer;

// Row order is the order nationalBrands returns. The 16 rows with a disclaimer come first, then
// the 7 marked none.
const CatalogBrandRow catalogBrandRows[] = {
    {"Coldwell Banker", "CB", "Anywhere Real Estate", "1906", "volume", franchise,
     {"established", "trusted", "full-service"}, "Long-established full-service national franchise."},
    {"Century 21", "C21", "Anywhere Real Estate", "1971", "volume", franchise,
     {"energetic", "broad-reach", "modern"}, "Large global franchise network, mass-market reach."},
    {"ERA Real Estate", "ERA", "Anywhere Real Estate", "1971", "volume", franchise,
     {"approachable", "collaborative"}, "Collaborative, tech-forward national franchise."},
    {"Sotheby's International Realty", "SIR", "Anywhere Real Estate", "1976", "luxury", franchise,
     {"refined", "elevated", "discreet"}, "Global luxury brand tied to the Sotheby's auction house heritage."},
    {"Corcoran", "Corcoran", "Anywhere Real Estate", "1973", "luxury", franchise,
     {"stylish", "confident", "urban"}, "Design-forward urban + resort luxury franchise."},
    {"Better Homes and Gardens Real Estate", "BHGRE", "Anywhere Real Estate", "2008", "volume", franchise,
     {"warm", "lifestyle", "welcoming"}, "Lifestyle-led franchise under the Better Homes & Gardens media brand."},
    {"RE/MAX", "RE/MAX", "RE/MAX Holdings", "1973", "volume", franchise,
     {"driven", "results-first", "global"}, "Agent-centric global franchise, high per-agent productivity."},
    {"Keller Williams", "KW", "KWx (Keller Williams Realty)", "1983", "volume", franchise,
     {"entrepreneurial", "training-led", "community"}, "Agent-owned, training- and tech-focused franchise."},
    {"Berkshire Hathaway HomeServices", "BHHS", "HomeServices of America (HSF Affiliates)", "2013", "luxury", member,
     {"stable", "trusted", "premium"}, "Trust- and stability-led brand backed by the Berkshire Hathaway name."},
    {"Realty ONE Group", "ROG", "Realty ONE Group", "2005", "volume", franchise,
     {"bold", "modern", "irreverent"}, "Lifestyle, coolture-branded fast-growing franchise."},
    {"Weichert, Realtors", "Weichert", "Weichert Companies", "1969", "volume", franchise,
     {"service-first", "local", "established"}, "Northeast-rooted franchise + company-owned offices."},
    {"EXIT Realty", "EXIT", "EXIT Realty Corp. International", "1996", "volume", franchise,
     {"approachable", "team-oriented"}, "Single-level residual franchise model."},
    {"Realty Executives", "RE", "Realty Executives International", "1965", "volume", franchise,
     {"professional", "independent"}, "One of the original 100%-commission franchise concepts."},
    {"HomeSmart", "HomeSmart", "HomeSmart International", "2000", "volume", franchise,
     {"efficient", "tech-forward"}, "Technology-and-efficiency franchise model."},
    {"United Real Estate", "United", "United Real Estate Group", "2011", "volume", franchise,
     {"value", "platform-led"}, "Flat-fee, tech-platform national franchise."},
    {"Engel & V\u00f6lkers", "E&V", "Engel & V\u00f6lkers AG", "1977", "luxury", franchise,
     {"refined", "international", "bespoke"}, "European-rooted global luxury franchise."},
    {"Compass", "Compass", "Compass, Inc.", "2012", "tech-forward", none,
     {"sleek", "modern", "premium"}, "Technology-led, design-forward company-owned brokerage."},
    {"eXp Realty", "eXp", "eXp World Holdings", "2009", "volume", none,
     {"innovative", "remote-first", "agent-equity"}, "Cloud-based, agent-equity national brokerage."},
    {"Douglas Elliman", "Elliman", "Douglas Elliman Inc.", "1911", "luxury", none,
     {"luxury", "metropolitan", "established"}, "Major U.S. luxury brokerage, NYC heritage."},
    {"@properties Christie's International Real Estate", "@properties", "@properties", "2000", "luxury", none,
     {"design-led", "luxury", "independent"}, "Independent brokerage + global Christie's luxury affiliate network."},
    {"Howard Hanna Real Estate Services", "Howard Hanna", "Howard Hanna", "1957", "volume", none,
     {"family-owned", "community", "service-first"}, "Large family-owned regional brokerage (Northeast/Midwest)."},
    {"Long & Foster", "Long & Foster", "HomeServices of America", "1968", "volume", none,
     {"regional", "full-service", "established"}, "Large Mid-Atlantic full-service brokerage."},
    {"The Real Brokerage", "Real", "The Real Brokerage Inc.", "2014", "tech-forward", none,
     {"fast-growing", "tech-forward"}, "Fast-growing technology + agent-equity brokerage."},
};

// One state as plain literals, read by both state builders: the regulator columns by one, the
// association column by the other, the code by both. A new row therefore adds two compliance
// bodies.
struct CatalogStateRow {
    // Goes into the jurisdiction and is the key for both address lookups.
    const char* code;
    const char* regulator;
    // Not unique: "KREC" stands for both Kansas and Kentucky, and "MREC" for both Maryland and
    // Missouri. Tell regulators apart by state code instead.
    const char* regulatorShort;
    const char* association;
};

// The 50 states by name, then the District of Columbia.
const CatalogStateRow catalogStateRows[] = {
    {"AL", "Alabama Real Estate Commission", "AREC", "Alabama Association of REALTORS\u00ae"},
    {"AK", "Alaska Real Estate Commission", "AK-REC", "Alaska REALTORS\u00ae"},
    {"AZ", "Arizona Department of Real Estate", "ADRE", "Arizona REALTORS\u00ae"},
    {"AR", "Arkansas Real Estate Commission", "AR-REC", "Arkansas REALTORS\u00ae Association"},
    {"CA", "California Department of Real Estate", "DRE", "California Association of REALTORS\u00ae"},
    {"CO", "Colorado Division of Real Estate", "CO-DRE", "Colorado Association of REALTORS\u00ae"},
    {"CT", "Connecticut Real Estate Commission", "CT-REC", "Connecticut REALTORS\u00ae"},
    {"DE", "Delaware Real Estate Commission", "DE-REC", "Delaware Association of REALTORS\u00ae"},
    {"FL", "Florida Real Estate Commission", "FREC", "Florida Realtors\u00ae"},
    {"GA", "Georgia Real Estate Commission", "GREC", "Georgia Association of REALTORS\u00ae"},
    {"HI", "Hawaii Real Estate Commission", "HI-REC", "Hawaii Association of REALTORS\u00ae"},
    {"ID", "Idaho Real Estate Commission", "IREC", "Idaho REALTORS\u00ae"},
    {"IL", "Illinois Division of Real Estate (IDFPR)", "IDFPR-DRE", "Illinois REALTORS\u00ae"},
    {"IN", "Indiana Real Estate Commission", "IN-REC", "Indiana Association of REALTORS\u00ae"},
    {"IA", "Iowa Real Estate Commission", "IA-REC", "Iowa Association of REALTORS\u00ae"},
    {"KS", "Kansas Real Estate Commission", "KREC", "Kansas Association of REALTORS\u00ae"},
    {"KY", "Kentucky Real Estate Commission", "KREC", "Kentucky REALTORS\u00ae"},
    {"LA", "Louisiana Real Estate Commission", "LREC", "Louisiana REALTORS\u00ae"},
    {"ME", "Maine Real Estate Commission", "ME-REC", "Maine Association of REALTORS\u00ae"},
    {"MD", "Maryland Real Estate Commission", "MREC", "Maryland REALTORS\u00ae"},
    {"MA", "Massachusetts Board of Registration of Real Estate Brokers and Salespersons", "MA-BRRES",
     "Massachusetts Association of REALTORS\u00ae"},
    {"MI", "Michigan Dept. of Licensing and Regulatory Affairs (LARA)", "LARA", "Michigan REALTORS\u00ae"},
    {"MN", "Minnesota Department of Commerce", "MN-Commerce", "Minnesota REALTORS\u00ae"},
    {"MS", "Mississippi Real Estate Commission", "MS-REC", "Mississippi REALTOR\u00ae Association"},
    {"MO", "Missouri Real Estate Commission", "MREC", "Missouri REALTORS\u00ae"},
    {"MT", "Montana Board of Realty Regulation", "MT-BRR", "Montana Association of REALTORS\u00ae"},
    {"NE", "Nebraska Real Estate Commission", "NREC", "Nebraska REALTORS\u00ae Association"},
    {"NV", "Nevada Real Estate Division", "NRED", "Nevada REALTORS\u00ae"},
    {"NH", "New Hampshire Real Estate Commission", "NH-REC", "New Hampshire REALTORS\u00ae"},
    {"NJ", "New Jersey Real Estate Commission", "NJREC", "New Jersey REALTORS\u00ae"},
    {"NM", "New Mexico Real Estate Commission", "NMREC", "REALTORS\u00ae Association of New Mexico"},
    {"NY", "New York Dept. of State, Division of Licensing Services", "NY-DOS",
     "New York State Association of REALTORS\u00ae"},
    {"NC", "North Carolina Real Estate Commission", "NCREC", "North Carolina Association of REALTORS\u00ae"},
    {"ND", "North Dakota Real Estate Commission", "NDREC", "North Dakota Association of REALTORS\u00ae"},
    {"OH", "Ohio Division of Real Estate & Professional Licensing", "OH-DREP", "Ohio REALTORS\u00ae"},
    {"OK", "Oklahoma Real Estate Commission", "OREC", "Oklahoma Association of REALTORS\u00ae"},
    {"OR", "Oregon Real Estate Agency", "OREA", "Oregon REALTORS\u00ae"},
    {"PA", "Pennsylvania State Real Estate Commission", "PA-REC", "Pennsylvania Association of REALTORS\u00ae"},
    {"RI", "Rhode Island Real Estate Commission", "RI-REC", "Rhode Island Association of REALTORS\u00ae"},
    {"SC", "South Carolina Real Estate Commission", "SCREC", "South Carolina REALTORS\u00ae"},
    {"SD", "South Dakota Real Estate Commission", "SDREC", "South Dakota REALTORS\u00ae"},
    {"TN", "Tennessee Real Estate Commission", "TN-TREC", "Tennessee REALTORS\u00ae"},
    {"TX", "Texas Real Estate Commission", "TREC", "Texas REALTORS\u00ae"},
    {"UT", "Utah Division of Real Estate", "UDRE", "Utah Association of REALTORS\u00ae"},
    {"VT", "Vermont Real Estate Commission", "VT-REC", "Vermont Association of REALTORS\u00ae"},
    {"VA", "Virginia Real Estate Board (DPOR)", "VREB", "Virginia REALTORS\u00ae"},
    {"WA", "Washington State Department of Licensing", "WA-DOL", "Washington REALTORS\u00ae"},
    {"WV", "West Virginia Real Estate Commission", "WVREC", "West Virginia Association of REALTORS\u00ae"},
    {"WI", "Wisconsin Dept. of Safety and Professional Services", "WI-DSPS", "Wisconsin REALTORS\u00ae Association"},
    {"WY", "Wyoming Real Estate Commission", "WREC", "Wyoming Association of REALTORS\u00ae"},
    {"DC", "District of Columbia Real Estate Commission", "DC-REC", "Greater Capital Area Association of REALTORS\u00ae"},
};

// The tables hold characters beyond ASCII, such as the registered sign, which is two bytes in
// UTF-8; reading them as Latin-1 would show two characters in place of one. This relies on narrow
// literals being stored as UTF-8.
QString catalogText(const char* text) { return QString::fromUtf8(text); }

// An empty result means that no sentence is set for the brand. The switch has no default, so a
// compiler that warns about unhandled enumerators can point here when one is added.
QString catalogDisclaimerText(CatalogDisclaimer disclaimer)
{
    switch (disclaimer) {
    case franchise:
        return QStringLiteral("Each office is independently owned and operated.");
    case member:
        return QStringLiteral("A member of the franchise system of BHH Affiliates, LLC.");
    case none:
        break;
    }
    return {};
}

// Makes one brand per table row, in table order. It builds anew on each call; nationalBrands calls
// it once and keeps the result.
QList<NationalBrand> buildNationalBrands()
{
    QList<NationalBrand> brands;
    // Sized up front so that the appends below do not regrow the list.
    brands.reserve(std::size(catalogBrandRows));
    for (const CatalogBrandRow& row : catalogBrandRows) {
        NationalBrand brand;  // a fresh id and the neutral theme
        brand.brandName = catalogText(row.brandName);
        // The model has two name fields, and both start with the full name.
        brand.name = brand.brandName;
        brand.shortName = catalogText(row.shortName);
        brand.parentCompany = catalogText(row.parentCompany);
        brand.founded = catalogText(row.founded);
        brand.brandType = catalogText(row.brandType);
        for (const char* word : row.tone)
            brand.voice.toneAttributes.append(catalogText(word));
        brand.voice.positioning = catalogText(row.positioning);
        brand.requiredDisclaimer = catalogDisclaimerText(row.disclaimer);
        // Set for all brands alike. The table has no column for it, so an exception would need
        // one.
        brand.equalHousing = true;
        // Looked up by the full name set above, not the short one, so renaming a row also changes
        // the key that is asked for.
        brand.sourceURLs = {BrandCatalogAddresses::brandHomePage(brand.brandName)};
        brands.append(std::move(brand));
    }
    return brands;
}

// The single national body, written out in full here because it carries notes on marks and on
// media rules that the state rows have no columns for. It is built on the first call and shared
// after that.
const ComplianceBody& catalogNar()
{
    static const ComplianceBody nar = [] {
        ComplianceBody body;
        body.name = QStringLiteral("National Association of REALTORS\u00ae");
        body.orgName = body.name;
        body.shortName = QStringLiteral("NAR");
        body.kind = ComplianceKind::association;
        // The national level leaves the other two parts empty; the state builders put the state
        // code in the second.
        body.jurisdiction = Jurisdiction{JurisdictionLevel::national, {}, {}};
        body.website = BrandCatalogAddresses::nationalAssociation();
        // QStringLiteral stores UTF-16, so the escapes here need no UTF-8 decoding, unlike the
        // table strings.
        body.requiredMarksNotes = QStringLiteral(
            "REALTOR\u00ae is a registered collective membership mark \u2014 use ALL CAPS with the \u00ae "
            "symbol, only for NAR members, and never to describe a non-member or a property.");
        body.mediaRulesNotes = QStringLiteral(
            "Code of Ethics Article 12: advertising must be truthful and present a true picture (no "
            "misleading edits). NAR's Clear Cooperation Policy governs how a listing \u2014 and its marketing "
            "media \u2014 is exposed via the MLS. Specific advertising disclaimers are set by your STATE "
            "regulator and LOCAL MLS; add those as their own Compliance bodies.");
        body.notes = QStringLiteral(
            "Reference only \u2014 NOT legal advice. NAR sets the Code of Ethics and the REALTOR\u00ae marks; "
            "mandated advertising disclosures come from state law and the local MLS. Verify with your local "
            "board, MLS, and state commission.");
        // Copies the website, so it has to come after the line that sets it.
        body.sourceURLs = {body.website};
        return body;
    }();
    return nar;
}

// One regulator per state row, in table order. The list is const and is copied into
// complianceBodies, so a change to an entry belongs in the table or in this builder.
const QList<ComplianceBody>& catalogStateRegulators()
{
    static const QList<ComplianceBody> regulators = [] {
        QList<ComplianceBody> rows;
        for (const CatalogStateRow& state : catalogStateRows) {
            ComplianceBody body;
            body.name = catalogText(state.regulator);
            body.orgName = body.name;
            body.shortName = catalogText(state.regulatorShort);
            body.kind = ComplianceKind::regulator;
            body.jurisdiction = Jurisdiction{JurisdictionLevel::state, catalogText(state.code), {}};
            // Reads the state code back from the jurisdiction, which therefore has to be filled
            // first.
            body.website = BrandCatalogAddresses::regulatorSite(body.jurisdiction.state);
            // When the lookup gives no site, website stays empty and the source becomes the
            // general list of agencies. The list of sources holds one entry either way, so a
            // reader still has a place to check.
            body.sourceURLs = {body.website.isEmpty() ? BrandCatalogAddresses::regulatoryAgencyList() : body.website};
            body.notes = QStringLiteral(
                "Reference scaffold \u2014 confirm this agency's current details and your state's MANDATED "
                "advertising disclosures (broker license # on ads, agency/IABS disclosure, etc.) from the "
                "official source. Not legal advice.");
            rows.append(std::move(body));
        }
        return rows;
    }();
    return regulators;
}

// Walks the same rows as catalogStateRegulators, so the two lists run in step. These bodies get no
// shortName, as the table has no column for one. A state's two bodies carry the same code, and
// kind is what tells them apart.
const QList<ComplianceBody>& catalogStateAssociations()
{
    static const QList<ComplianceBody> associations = [] {
        QList<ComplianceBody> rows;
        for (const CatalogStateRow& state : catalogStateRows) {
            ComplianceBody body;
            body.name = catalogText(state.association);
            body.orgName = body.name;
            body.kind = ComplianceKind::association;
            body.jurisdiction = Jurisdiction{JurisdictionLevel::state, catalogText(state.code), {}};
            body.website = BrandCatalogAddresses::associationSite(body.jurisdiction.state);
            // Falls back to the national association's address, where the regulators use the
            // agency list. website itself is left as it is, so an empty one still shows that the
            // lookup gave nothing for this state.
            body.sourceURLs = {body.website.isEmpty() ? BrandCatalogAddresses::nationalAssociation() : body.website};
            body.notes = QStringLiteral(
                "Reference scaffold \u2014 confirm the current name + site (several state associations have "
                "rebranded to \u201c[State] REALTORS\u00ae\u201d) and any REALTOR\u00ae advertising guidance. "
                "Not legal advice.");
            rows.append(std::move(body));
        }
        return rows;
    }();
    return associations;
}

}  // namespace

namespace BrandCatalog {

// Function-local statics: the language guarantees one build when first reads race.
const QList<NationalBrand>& nationalBrands()
{
    // buildNationalBrands must not call back into this function: entering a static's initialiser
    // again while it runs is undefined behaviour.
    static const QList<NationalBrand> brands = buildNationalBrands();
    return brands;
}

// Joins the groups into one list: the national body, then 51 regulators, then 51 associations, 103
// in all. California, fifth in the state table, is thus at index 5 and again at index 56. A new
// state row moves the associations along, so find a body by kind and jurisdiction and not by a
// stored index.
const QList<ComplianceBody>& complianceBodies()
{
    static const QList<ComplianceBody> bodies = [] {
        // The braces make a list of one element, a copy of the national body.
        QList<ComplianceBody> rows{catalogNar()};
        // Appending a list adds its elements, so the result stays flat. The group lists are copied
        // from, not emptied, and live on beside this one.
        rows.append(catalogStateRegulators());
        rows.append(catalogStateAssociations());
        return rows;
    }();
    // The reference stays valid until static objects are destroyed at program exit.
    return bodies;
}

}  // namespace BrandCatalog
