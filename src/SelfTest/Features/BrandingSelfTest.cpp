/*
 * Checks how a brokerage profile picks its logos, how it is stored as JSON and how brand voices
 * merge, then runs the full branding self-test. The helpers build profiles from fixed file
 * references and ask for one logo slot at a time, so each answer depends on the profile alone. The
 * runner calls the sections through a short-circuiting chain: the first to fail stops the rest and
 * decides the exit value.
 */
#include "SelfTest/Features/BrandingSelfTest.h"

#include "Models/Branding/BrandCascade.h"
#include "SelfTest/Features/BrandingSections.h"
#include "SelfTest/SelfTestFrame.h"

#include <QJsonDocument>

namespace SelfTest {

namespace BrandingSections {

namespace {

FileRef brandingRef(const char* path)
{
    return {QString::fromLatin1(path), std::nullopt, std::nullopt};
}

const FileRef kLandscape = brandingRef("/b/landscape.png");
const FileRef kSquare = brandingRef("/b/square.png");
const FileRef kReversed = brandingRef("/b/reversed.png");
const FileRef kCorrected = brandingRef("/b/corrected.png");
const FileRef kWrongScrape = brandingRef("/b/wrong-scrape.png");
// Kept without a scheme because it serves twice: the stored value is this with the scheme put in
// front, and the expected card line is this exact text.
const QString kBrandingInstagram = QStringLiteral("instagram.com/brealty.example");

// Comparing the optional answer with a plain reference is false when no logo is found, so callers
// need no separate test for an empty slot.
std::optional<FileRef> slotOf(const BrokerageProfile& brokerage, LogoSlot slot)
{
    return BrandCascade::logo(std::nullopt, brokerage, slot);
}

// An absent set and an empty set are different inputs: nullopt leaves the profile without a set,
// while a default LogoSet is present but holds no logos.
BrokerageProfile withLogos(std::optional<LogoSet> logos, std::optional<FileRef> logoRef = std::nullopt)
{
    BrokerageProfile brokerage = plainBrokerage(QStringLiteral("P"), QStringLiteral("P Realty"));
    brokerage.logos = logos;
    brokerage.logoRef = logoRef;
    return brokerage;
}

QByteArray brandingJson(const BrokerageProfile& brokerage)
{
    return QJsonDocument(toJson(brokerage)).toJson(QJsonDocument::Compact);
}

// Bytes that are not JSON become an empty object, which the profile's own decoder then judges. On
// a decoding error the failure line is printed here, with the fact as its prefix, so a caller that
// gets nothing back just returns false.
std::optional<BrokerageProfile> brandingDecoded(const QByteArray& bytes, const QString& fact)
{
    auto decoded = BrokerageProfile::fromJson(QJsonDocument::fromJson(bytes).object());
    if (!decoded) {
        fail(fact + QStringLiteral(": ") + decoded.error().description());
        return std::nullopt;
    }
    return *decoded;
}

}  // namespace

// Outside the unnamed namespace because the shared header declares it. Each call gives a new id,
// so the whole-profile comparisons below use copies or decoded forms of one profile, not two calls
// with equal names.
BrokerageProfile plainBrokerage(const QString& name, const QString& brokerageName)
{
    BrokerageProfile brokerage = BrokerageProfile::make(name);
    brokerage.brokerageName = brokerageName;
    return brokerage;
}

// Traces the fallbacks: vertical takes the square logo, else the landscape; watermark takes the
// square, else the reversed; and an empty set gives way to logoRef.
bool logoSlotsHold()
{
    const LogoSet full{kLandscape, kSquare, kReversed};
    const BrokerageProfile fullSet = withLogos(full);
    if (!check(slotOf(fullSet, LogoSlot::wide) == kLandscape, QStringLiteral("wide slot → landscape")) ||
        !check(slotOf(fullSet, LogoSlot::vertical) == kSquare, QStringLiteral("vertical slot → square")) ||
        !check(slotOf(fullSet, LogoSlot::watermark) == kSquare, QStringLiteral("watermark → square (preferred)")) ||
        !check(slotOf(withLogos(LogoSet{kLandscape, std::nullopt, std::nullopt}), LogoSlot::vertical) == kLandscape,
               QStringLiteral("vertical falls back to landscape when no square")) ||
        !check(slotOf(withLogos(LogoSet{std::nullopt, std::nullopt, kReversed}), LogoSlot::watermark) == kReversed,
               QStringLiteral("watermark falls back to reversed")) ||
        !check(slotOf(withLogos(LogoSet{}, kLandscape), LogoSlot::wide) == kLandscape,
               QStringLiteral("empty set uses the legacy logoRef fallback")))
        return false;

    BrokerageProfile healing = plainBrokerage(QStringLiteral("S"), QStringLiteral("S Realty"));
    healing.logoRef = kCorrected;
    healing.logos = LogoSet{kWrongScrape, std::nullopt, std::nullopt};
    const std::optional<FileRef> healed = slotOf(healing.healingLogoSlots(), LogoSlot::wide);
    if (!check(healed && healed->path == QStringLiteral("/b/corrected.png"),
               QStringLiteral("divergent scraped landscape heals to the user's corrected logo")))
        return false;
    // The copy keeps the corrected logoRef and now has the same file as landscape, so there is
    // nothing to heal and the whole profile, square logo included, must come back equal.
    BrokerageProfile lockstep = healing;
    lockstep.logos = LogoSet{kCorrected, kSquare, std::nullopt};
    return check(lockstep.healingLogoSlots() == lockstep, QStringLiteral("lockstep logo data is untouched by the heal"));
}

bool storedShapesHold()
{
    BrokerageProfile legacy = plainBrokerage(QStringLiteral("B"), QStringLiteral("B Realty"));
    legacy.logoRef = kLandscape;
    if (!check(!legacy.logos, QStringLiteral("old brokerage has no LogoSet")) ||
        !check(slotOf(legacy, LogoSlot::wide) == kLandscape && slotOf(legacy, LogoSlot::watermark) == kLandscape,
               QStringLiteral("logo(for:) falls back to legacy logoRef across slots")))
        return false;
    // Encoded before the same object gains its newer fields further down, so this order matters.
    // The key names are searched with their quotes, so a value that merely contains such a word
    // does not match.
    const QByteArray legacyJson = brandingJson(legacy);
    const QString legacyText = QString::fromUtf8(legacyJson);
    if (!check(!legacyText.contains(QStringLiteral("\"logos\"")) && !legacyText.contains(QStringLiteral("\"voice\"")) &&
                   !legacyText.contains(QStringLiteral("\"contacts\"")),
               QStringLiteral("nil substrate fields are omitted from JSON (old-file shape)")))
        return false;
    const QString decodedFact = QStringLiteral("old-shape JSON decodes; fallback intact");
    const std::optional<BrokerageProfile> legacyBack = brandingDecoded(legacyJson, decodedFact);
    if (!legacyBack || !check(!legacyBack->logos && slotOf(*legacyBack, LogoSlot::wide) == kLandscape, decodedFact))
        return false;

    legacy.logos = LogoSet{kLandscape, kSquare, kReversed};
    BrandVoice voice;
    voice.summary = QStringLiteral("Warm and local");
    voice.tagline = QStringLiteral("Help People");
    voice.toneAttributes = {QStringLiteral("warm"), QStringLiteral("local")};
    legacy.voice = voice;
    BrokerageContacts contacts;
    contacts.instagram = {QStringLiteral("https://") + kBrandingInstagram, true};
    legacy.contacts = contacts;
    const QString roundTrip = QStringLiteral("brokerage with logos/voice/contacts round-trips");
    const std::optional<BrokerageProfile> back = brandingDecoded(brandingJson(legacy), roundTrip);
    if (!back || !check(*back == legacy, roundTrip) ||
        !check(slotOf(*back, LogoSlot::vertical) == kSquare, QStringLiteral("populated LogoSet wins after round-trip")) ||
        !check(back->contacts && back->contacts->cardLines() == QList<QString>{kBrandingInstagram},
               QStringLiteral("brokerage contacts cardLines drops scheme")))
        return false;
    // The two voices fill different fields, so the merged one must draw on both; no field is
    // contested.
    BrandVoice a;
    a.summary = QStringLiteral("A");
    BrandVoice b;
    b.tagline = QStringLiteral("B");
    const BrandVoice merged = a.merging(b);
    return check(merged.summary == QStringLiteral("A") && merged.tagline == QStringLiteral("B"),
                 QStringLiteral("BrandVoice merge keeps A, adds B"));
}

}  // namespace BrandingSections

int runBranding()
{
    using namespace BrandingSections;
    if (!logoSlotsHold() || !storedShapesHold() || !siteScrapeHolds() || !rasterisingHolds() || !nationalCascadeHolds() ||
        !catalogHolds())
        return 1;
    print(QStringLiteral("Branding substrate self-test passed."));
    return 0;
}

}  // namespace SelfTest
