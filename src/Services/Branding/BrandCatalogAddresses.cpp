/*
 * Answers address questions for the catalog from three constant tables built into the program, one
 * keyed by brand name and two by state code. The public functions for brands, regulators and
 * associations each hand their own table and the caller's key to one shared search, which returns
 * the first exact match or an empty string. The two national addresses are plain literals and skip
 * the search. Nothing here is changed after compilation, so calls may come in any order and from
 * any thread.
 */
#include "Services/Branding/BrandCatalogAddresses.h"

#include <QHash>

namespace {

// One row of a table. Both pointers refer to string literals, which live as long as the program,
// so rows own nothing and need no cleanup. What `key` holds depends on the table: a brand name or
// a two-letter code.
struct CatalogAddress {
    const char* key;
    const char* url;
};

// Brands by name, regulators and associations by state code.
constexpr CatalogAddress catalogBrandSites[] = {
    {"Coldwell Banker", "https://www.coldwellbanker.com"},
    {"Century 21", "https://www.century21.com"},
    {"ERA Real Estate", "https://www.era.com"},
    {"Sotheby's International Realty", "https://www.sothebysrealty.com"},
    {"Corcoran", "https://www.corcoran.com"},
    {"Better Homes and Gardens Real Estate", "https://www.bhgre.com"},
    {"RE/MAX", "https://www.remax.com"},
    {"Keller Williams", "https://www.kw.com"},
    {"Berkshire Hathaway HomeServices", "https://www.bhhs.com"},
    {"Realty ONE Group", "https://www.realtyonegroup.com"},
    {"Weichert, Realtors", "https://www.weichert.com"},
    {"EXIT Realty", "https://www.exitrealty.com"},
    {"Realty Executives", "https://www.realtyexecutives.com"},
    {"HomeSmart", "https://homesmart.com"},
    {"United Real Estate", "https://www.unitedrealestate.com"},
    {"Engel & V\u00f6lkers", "https://www.engelvoelkers.com"},
    {"Compass", "https://www.compass.com"},
    {"eXp Realty", "https://www.exprealty.com"},
    {"Douglas Elliman", "https://www.elliman.com"},
    {"@properties Christie's International Real Estate", "https://www.atproperties.com"},
    {"Howard Hanna Real Estate Services", "https://www.howardhanna.com"},
    {"Long & Foster", "https://www.longandfoster.com"},
    {"The Real Brokerage", "https://www.onereal.com"},
};

// Covers the fifty states and DC; another code, such as "PR", finds nothing. Rows follow the
// states' full names with DC last, but the search doesn't rely on that order.
constexpr CatalogAddress catalogRegulatorSites[] = {
    {"AL", "https://arec.alabama.gov"},
    {"AK", "https://www.commerce.alaska.gov/web/cbpl/ProfessionalLicensing/RealEstateCommission.aspx"},
    {"AZ", "https://azre.gov"},
    {"AR", "https://arec.arkansas.gov"},
    {"CA", "https://www.dre.ca.gov"},
    {"CO", "https://dre.colorado.gov"},
    {"CT", "https://portal.ct.gov/dcp"},
    {"DE", "https://dpr.delaware.gov/boards/realestate/"},
    {"FL", "https://www.myfloridalicense.com/DBPR/real-estate-commission/"},
    {"GA", "https://grec.state.ga.us"},
    {"HI", "https://cca.hawaii.gov/reb/"},
    {"ID", "https://irec.idaho.gov"},
    {"IL", "https://idfpr.illinois.gov"},
    {"IN", "https://www.in.gov/pla/professions/real-estate-commission/"},
    {"IA", "https://plb.iowa.gov"},
    {"KS", "https://krec.ks.gov"},
    {"KY", "https://krec.ky.gov"},
    {"LA", "https://lrec.gov"},
    {"ME", "https://www.maine.gov/pfr/professionallicensing/professions/real-estate-commission"},
    {"MD", "https://labor.maryland.gov/license/mrec/"},
    {"MA", "https://www.mass.gov/orgs/board-of-registration-of-real-estate-brokers-and-salespersons"},
    {"MI", "https://www.michigan.gov/lara"},
    {"MN", "https://mn.gov/commerce/"},
    {"MS", "https://www.mrec.ms.gov"},
    {"MO", "https://pr.mo.gov/realestate.asp"},
    {"MT", "https://boards.bsd.dli.mt.gov/realty-regulation"},
    {"NE", "https://nrec.nebraska.gov"},
    {"NV", "https://red.nv.gov"},
    {"NH", "https://www.oplc.nh.gov/real-estate-commission"},
    {"NJ", "https://www.nj.gov/dobi/division_rec/"},
    {"NM", "https://www.rld.nm.gov/boards-and-commissions/individual-boards-and-commissions/real-estate-commission/"},
    {"NY", "https://dos.ny.gov/licensing-services"},
    {"NC", "https://www.ncrec.gov"},
    {"ND", "https://www.realestatend.org"},
    {"OH", "https://com.ohio.gov/divisions-and-programs/real-estate-and-professional-licensing"},
    {"OK", "https://oklahoma.gov/orec.html"},
    {"OR", "https://www.oregon.gov/rea/"},
    {"PA", "https://www.dos.pa.gov/ProfessionalLicensing/BoardsCommissions/RealEstateCommission/"},
    {"RI", "https://dbr.ri.gov/divisions/commercial-licensing/real-estate"},
    {"SC", "https://llr.sc.gov/re/"},
    {"SD", "https://dlr.sd.gov/realestate/"},
    {"TN", "https://www.tn.gov/commerce/regboards/trec.html"},
    {"TX", "https://www.trec.texas.gov"},
    {"UT", "https://realestate.utah.gov"},
    {"VT", "https://sos.vermont.gov/real-estate-commission/"},
    {"VA", "https://www.dpor.virginia.gov/Boards/Real-Estate"},
    {"WA", "https://dol.wa.gov"},
    {"WV", "https://www.wvrec.org"},
    {"WI", "https://dsps.wi.gov"},
    {"WY", "https://realestate.wyo.gov"},
    {"DC", "https://dlcp.dc.gov"},
};

// Far shorter than the regulator table on purpose of its callers' contract: "NY" has a regulator
// row but none here, so it gives an empty association site.
constexpr CatalogAddress catalogAssociationSites[] = {
    {"CA", "https://www.car.org"},
    {"FL", "https://www.floridarealtors.org"},
    {"TX", "https://www.texasrealtors.com"},
};

// Taking the array by reference lets the compiler deduce `N`, so a new row needs no count updated
// elsewhere.
template <size_t N>
QString catalogLookup(const CatalogAddress (&table)[N], const QString& key)
{
    // The comparison is exact, with no trimming or case folding: "CA" matches and "ca" does not.
    // Keys are decoded as UTF-8 so that a name with an accented letter compares correctly. If a
    // key were listed twice, the earlier row would win.
    for (const CatalogAddress& entry : table)
        if (QString::fromUtf8(entry.key) == key)
            return QString::fromUtf8(entry.url);
    // A null QString, for which isEmpty() is true.
    return {};
}

}  // namespace

namespace BrandCatalogAddresses {

// The name must be spelled as in the table, punctuation included, so renaming a brand means
// changing both places.
QString brandHomePage(const QString& brandName) { return catalogLookup(catalogBrandSites, brandName); }
QString regulatorSite(const QString& stateCode) { return catalogLookup(catalogRegulatorSites, stateCode); }
QString associationSite(const QString& stateCode) { return catalogLookup(catalogAssociationSites, stateCode); }
QString nationalAssociation() { return QStringLiteral("https://www.nar.realtor"); }
// Never substituted by regulatorSite() itself, which just returns empty; falling back to this list
// is left to the caller.
QString regulatoryAgencyList() { return QStringLiteral("https://www.arello.org/resources/regulatory-agencies/"); }

}  // namespace BrandCatalogAddresses
