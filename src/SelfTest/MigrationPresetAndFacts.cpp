/*
 * Checks how a legacy preset and a legacy listing fill the current fields, and how the listing
 * facts read on the card and in the language model's list. The entry point takes the two default
 * styles once, then runs the preset, fresh listing, folder and facts sections until one fails. The
 * last two each decode the caller's legacy bytes for themselves. The facts section is one long
 * sequence on a single listing, so its steps depend on the values set before them.
 */
#include "SelfTest/MigrationPresetAndFacts.h"

#include "Models/Listing/Project.h"
#include "Models/Listing/PropertyField.h"
#include "Models/Presets/Preset.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/LanguageModel/ScriptInputs.h"

namespace SelfTest::Migration {

namespace {

// Takes the same route from listing to text as the script inputs do, so the checks read the
// model's wording and not the card's.
QString factListOf(const Project& project)
{
    return ScriptInputs::fromProject(project).factList();
}

// The quotes make an empty line, or spaces at its ends, visible in a failure message.
QString quotedLine(const Project& project)
{
    return u'"' + project.statsLine() + u'"';
}

// The old preset has one flat set of style members. They must land in the horizontal style, while
// the vertical style takes the default passed in.
int presetSection(const FormatStyle& reel)
{
    const QString prefix = QStringLiteral("legacy preset decode: ");
    const auto preset = decodeText<Preset>(withFreshID(
        "\"name\":\"Old Preset\",\"clipDuration\":3.0,\n \"transitionDuration\":0.2,\"transitionStyle\":\"crossfade\","
        "\"animationEngine\":\"kenBurns\",\n \"renderFormats\":[\"horizontal16x9\",\"vertical9x16\"]"));
    if (!preset)
        return fail(prefix + preset.error());
    // The number 3.0 has an exact binary form, so the direct comparison is sound here. The whole
    // vertical style is compared, so one flat member leaking into it fails the check.
    if (preset->horizontalStyle.clipDuration != 3.0 || preset->verticalStyle != reel)
        return fail(QStringLiteral("legacy preset migrated wrong: ") + styleDump(preset->horizontalStyle));
    // This asks only that the migrated preset can be written and read again; its fields are not
    // compared a second time.
    if (const auto again = roundTrip(*preset); !again)
        return fail(prefix + again.error());
    print(QStringLiteral("OK: legacy preset \u2192 horizontal=%1s, vertical=Reel").arg(decimal(preset->horizontalStyle.clipDuration)));
    return 0;
}

// Compares after the round trip, so a default lost in coding fails just as a wrong default would.
int freshSection(const FormatStyle& cinematic, const FormatStyle& reel)
{
    const auto fresh = roundTrip(Project::make(QStringLiteral("Fresh"), QString()));
    if (!fresh)
        return fail(QStringLiteral("fresh project round-trip: ") + fresh.error());
    if (fresh->horizontalStyle != cinematic || fresh->verticalStyle != reel)
        return fail(QStringLiteral("fresh project defaults wrong: ") + styleDump(fresh->horizontalStyle) + QStringLiteral(" / ")
                    + styleDump(fresh->verticalStyle));
    print(QStringLiteral("OK: fresh project defaults Cinematic + Reel and round-trips"));
    return 0;
}

int foldersSection(const QByteArray& legacyText)
{
    const QString prefix = QStringLiteral("multi-folder decode: ");
    const auto legacy = decodeText<Project>(legacyText);
    if (!legacy)
        return fail(prefix + legacy.error());
    // Both the extra list and the combined list must be empty, so a blank main folder can't slip
    // in as an entry.
    if (!legacy->extraFolderRefs.isEmpty() || !legacy->allFolderRefs().isEmpty())
        return fail(QStringLiteral("legacy project should have no source folders, got %1").arg(legacy->allFolderRefs().size()));
    Project multi = Project::make(QStringLiteral("Multi"), QString());
    // One main folder and two extras: the combined list must count 3 and the extra list 2.
    multi.folderRef = FileRef{QStringLiteral("/tmp/interior"), std::nullopt, std::nullopt};
    multi.extraFolderRefs = {FileRef{QStringLiteral("/tmp/exterior"), std::nullopt, std::nullopt},
                             FileRef{QStringLiteral("/tmp/drone"), std::nullopt, std::nullopt}};
    const auto again = roundTrip(multi);
    if (!again)
        return fail(prefix + again.error());
    // The main reference is tested as well as the two counts, so a main folder moved among the
    // extras is caught.
    if (again->allFolderRefs().size() != 3 || again->extraFolderRefs.size() != 2 || !again->folderRef)
        return fail(QStringLiteral("multi-folder round-trip lost refs: all=%1 extra=%2")
                        .arg(again->allFolderRefs().size())
                        .arg(again->extraFolderRefs.size()));
    print(QStringLiteral("OK: multi-folder \u2014 legacy migrates to 0 source folders; 3 refs round-trip intact"));
    return 0;
}

// Works on two listings: the decoded legacy one, read only for its defaults, and one built here
// whose facts grow from step to step.
int factsSection(const QByteArray& legacyText)
{
    const QString prefix = QStringLiteral("listing facts: ");
    const auto legacy = decodeText<Project>(legacyText);
    if (!legacy)
        return fail(prefix + legacy.error());
    if (legacy->cardFacts != defaultCardFacts() || !legacy->acreage.isEmpty() || !legacy->garages.isEmpty()
        || !legacy->yearBuilt.isEmpty()) {
        QStringList names(legacy->cardFacts.begin(), legacy->cardFacts.end());
        // Sorted so that the message doesn't depend on the order in which the facts are held.
        names.sort();
        return fail(QStringLiteral("legacy listing-facts defaults wrong: [") + names.join(QStringLiteral(", ")) + u']');
    }

    Project facts = Project::make(QStringLiteral("Facts"), QString());
    facts.beds = QStringLiteral("4");
    facts.baths = QStringLiteral("3");
    facts.sqft = QStringLiteral("2,480");
    facts.yearBuilt = QStringLiteral("1998");
    // The year built has a value but is left out of the card's facts, which the next two checks
    // rely on.
    facts.cardFacts = {QStringLiteral("beds"), QStringLiteral("baths"), QStringLiteral("sqft")};
    // Compares the whole line: the order of the stats, two spaces on both sides of each dot, and
    // the comma in 2,480 kept as entered.
    if (facts.statsLine() != QString::fromUtf8("4 BD  \u00b7  3 BA  \u00b7  2,480 SF"))
        return fail(QStringLiteral("statsLine wrong: ") + quotedLine(facts));
    // The model's list must not follow the card's choice, so 1998 appears although the card hides
    // it.
    if (!factListOf(facts).contains(QStringLiteral("year built: 1998")))
        return fail(QStringLiteral("AI factList should include a card-hidden fact"));
    // Only the card's choice changes here, not the value, and that alone must bring the year onto
    // the line.
    facts.cardFacts.insert(QStringLiteral("yearBuilt"));
    if (!facts.statsLine().contains(QStringLiteral("Built 1998")))
        return fail(QStringLiteral("yearBuilt not on card after toggle: ") + quotedLine(facts));

    // Lot size: one value, its unit decides the card's stat and the model's label.
    if (legacy->lotUnit() != LotSizeUnit::acres)
        return fail(QStringLiteral("legacy project should default to acres"));
    // The unit hasn't been touched yet, so 0.34 must read as acres in both texts.
    facts.acreage = QStringLiteral("0.34");
    facts.cardFacts.insert(QStringLiteral("acreage"));
    if (!facts.statsLine().contains(QStringLiteral("0.34 Acres")) || !factListOf(facts).contains(QStringLiteral("acreage: 0.34")))
        return fail(QStringLiteral("acres presentation wrong: ") + facts.statsLine());
    facts.acreage = QStringLiteral("9,500");
    // The value stays in the acreage member whatever the unit. Changing the stored unit turns
    // 9,500 into "9,500 SF Lot" on the card and "lot square footage: 9,500" for the model.
    facts.lotSizeUnit = enumStored(LotSizeUnit::lotSqft);
    if (!facts.statsLine().contains(QStringLiteral("9,500 SF Lot"))
        || !factListOf(facts).contains(QStringLiteral("lot square footage: 9,500")))
        return fail(QStringLiteral("sq-ft presentation wrong: ") + facts.statsLine() + QStringLiteral(" / ") + factListOf(facts));
    const auto lotAgain = roundTrip(facts);
    if (!lotAgain)
        return fail(prefix + lotAgain.error());
    if (lotAgain->lotUnit() != LotSizeUnit::lotSqft)
        return fail(QStringLiteral("lot unit did not round-trip"));
    print(QStringLiteral("OK: lot size \u2014 one value, unit drives card stat + AI label, round-trips, legacy = acres"));

    // Half baths: a count of their own.
    facts.halfBaths = QStringLiteral("2");
    facts.cardFacts.insert(QStringLiteral("halfBaths"));
    // The two counts stay apart: 3 full and 2 half baths give two stats. The text "2 HALF BA"
    // doesn't contain "3 BA", so neither check can pass on the other's behalf.
    if (!facts.statsLine().contains(QStringLiteral("3 BA")) || !facts.statsLine().contains(QStringLiteral("2 HALF BA")))
        return fail(QStringLiteral("half baths missing from the card line: ") + facts.statsLine());
    if (!factListOf(facts).contains(QStringLiteral("half baths: 2")))
        return fail(QStringLiteral("AI factList should carry half baths"));
    // The wording follows the count: 1 gives "half bath" and 2 gives "half baths".
    if (aiPhrase(PropertyField::halfBaths, QStringLiteral("1"), LotSizeUnit::acres) != QStringLiteral("1 half bath")
        || aiPhrase(PropertyField::halfBaths, QStringLiteral("2"), LotSizeUnit::acres) != QStringLiteral("2 half baths"))
        return fail(QStringLiteral("half-bath AI phrasing wrong"));
    // The fact stays chosen for the card while its value is emptied, so the empty value itself has
    // to hide the stat.
    facts.halfBaths.clear();
    if (facts.statsLine().contains(QStringLiteral("HALF")))
        return fail(QStringLiteral("an empty half-bath count must render nothing"));
    if (!legacy->halfBaths.isEmpty())
        return fail(QStringLiteral("legacy project should decode halfBaths empty"));
    // Put back so that the round trip has a count to lose.
    facts.halfBaths = QStringLiteral("2");
    const auto halfAgain = roundTrip(facts);
    if (!halfAgain)
        return fail(prefix + halfAgain.error());
    if (halfAgain->halfBaths != QStringLiteral("2"))
        return fail(QStringLiteral("halfBaths did not round-trip"));
    print(QStringLiteral("OK: half baths \u2014 own count on card + AI, empty hides, legacy empty, round-trips"));

    const auto factsAgain = roundTrip(facts);
    if (!factsAgain)
        return fail(prefix + factsAgain.error());
    // The card now holds six facts, the three chosen at first and the three inserted since. The
    // whole set is compared, so a dropped or added one fails.
    if (factsAgain->yearBuilt != QStringLiteral("1998") || factsAgain->cardFacts != facts.cardFacts)
        return fail(QStringLiteral("listing-facts round-trip lost data"));
    print(QStringLiteral("OK: listing facts \u2014 legacy defaults, statsLine honors cardFacts, AI sees hidden facts, round-trips"));
    return 0;
}

}  // namespace

// The vertical default serves two sections: the old preset must fall back to it, and a fresh
// listing must start with it.
int runPresetAndFacts(const QByteArray& legacyListing)
{
    const FormatStyle cinematic = FormatStyle::defaultFor(RenderFormat::horizontal16x9);
    const FormatStyle reel = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    if (const int status = presetSection(reel))
        return status;
    if (const int status = freshSection(cinematic, reel))
        return status;
    if (const int status = foldersSection(legacyListing))
        return status;
    return factsSection(legacyListing);
}

}  // namespace SelfTest::Migration
