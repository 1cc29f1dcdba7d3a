/*
 * Checks how BrandCascade combines an optional national brand with an optional brokerage into one
 * logo per slot, one voice and one disclaimer. The logo test is a table of inputs and expected
 * paths, and the /b/ or /n/ prefix of a path tells which side supplied it. The voice is merged
 * field by field with the brokerage on top, while the disclaimer is taken from the national side
 * alone. Each test builds its own brands, so the tests can run in any order.
 */
#include "Models/Branding/BrandCascade.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

namespace {

const FileRef kMain = ref("/b/main.png");
const FileRef kLand = ref("/b/land.png");
const FileRef kSquare = ref("/b/square.png");
const FileRef kReversed = ref("/b/reversed.png");
const FileRef kNatLand = ref("/n/land.png");
const FileRef kNatSquare = ref("/n/square.png");
const FileRef kNatReversed = ref("/n/reversed.png");

BrokerageProfile brokerage(std::optional<FileRef> main, std::optional<LogoSet> logos)
{
    BrokerageProfile b = BrokerageProfile::make("B");
    b.logoRef = std::move(main);
    b.logos = std::move(logos);
    return b;
}

NationalBrand national(std::optional<LogoSet> logos)
{
    NationalBrand n;
    n.logos = std::move(logos);
    return n;
}

// Maps an absent reference to "none", which keeps it distinct from a chosen reference whose path
// is empty; the last logo row depends on that difference.
QString pathOf(const std::optional<FileRef>& ref) { return ref ? ref->path : QStringLiteral("none"); }

}  // namespace

TEST(BrandCascadeTest, logoPerSlot)
{
    const NationalBrand fullNational = national(LogoSet{kNatLand, kNatSquare, kNatReversed});
    // A LogoSet lists landscape, square and reversed in that order. The rows pin that any usable
    // brokerage logo wins before the national set is tried. With a main logo and a square, wide
    // gives /b/main.png while vertical and watermark give /b/square.png. A reversed logo counts
    // for the watermark alone, so a brokerage that has nothing else still gets the national
    // landscape in the other two slots.
    const struct {
        const char* name;
        std::optional<NationalBrand> national;
        std::optional<BrokerageProfile> brokerage;
        const char* wide;
        const char* vertical;
        const char* watermark;
    } cases[] = {
        {"nothing at all", std::nullopt, std::nullopt, "none", "none", "none"},
        {"only a main logo beats the national set", fullNational, brokerage(kMain, std::nullopt), "/b/main.png",
         "/b/main.png", "/b/main.png"},
        {"only a landscape serves every slot", fullNational, brokerage(std::nullopt, LogoSet{kLand, {}, {}}),
         "/b/land.png", "/b/land.png", "/b/land.png"},
        {"main logo before square only on wide", std::nullopt, brokerage(kMain, LogoSet{{}, kSquare, {}}),
         "/b/main.png", "/b/square.png", "/b/square.png"},
        {"reversed serves only the watermark", national(LogoSet{kNatLand, {}, {}}),
         brokerage(std::nullopt, LogoSet{{}, {}, kReversed}), "/n/land.png", "/n/land.png", "/b/reversed.png"},
        {"franchise without logos takes the national landscape", national(LogoSet{kNatLand, {}, {}}),
         brokerage(std::nullopt, std::nullopt), "/n/land.png", "/n/land.png", "/n/land.png"},
        {"national square and landscape", national(LogoSet{kNatLand, kNatSquare, {}}),
         brokerage(std::nullopt, LogoSet{}), "/n/land.png", "/n/square.png", "/n/square.png"},
        {"national reversed only for the watermark", national(LogoSet{{}, {}, kNatReversed}), std::nullopt, "none",
         "none", "/n/reversed.png"},
        {"national without a set", national(std::nullopt), std::nullopt, "none", "none", "none"},
        {"an empty path is still chosen", std::nullopt, brokerage(ref(""), std::nullopt), "", "", ""},
    };
    // All three slots are asked with the same inputs, so a change in one slot's fallback order
    // shows up beside the two that should stay put.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathOf(BrandCascade::logo(c.national, c.brokerage, LogoSlot::wide)), c.wide);
        EXPECT_EQ(pathOf(BrandCascade::logo(c.national, c.brokerage, LogoSlot::vertical)), c.vertical);
        EXPECT_EQ(pathOf(BrandCascade::logo(c.national, c.brokerage, LogoSlot::watermark)), c.watermark);
    }
}

TEST(BrandCascadeTest, brokerageVoiceIsLaidOverTheNationalVoice)
{
    NationalBrand n;
    n.voice.summary = "National summary";
    n.voice.tagline = "National tagline";
    n.voice.toneAttributes = {"bold", "warm"};
    n.voice.keyPhrases = {"home"};

    EXPECT_EQ(BrandCascade::voice(std::nullopt, std::nullopt), BrandVoice{});
    // A brokerage without a voice must leave the national one unchanged in all its fields.
    EXPECT_EQ(BrandCascade::voice(n, BrokerageProfile::make("no voice")), n.voice);

    BrokerageProfile b = BrokerageProfile::make("B");
    b.voice = BrandVoice{};
    // Whitespace alone counts as blank, so this summary must not hide the national one.
    b.voice->summary = "  \n";
    b.voice->tagline = "Local tagline";
    // Lists are replaced, not joined: the result holds "neighbourhood" without "home". The tone
    // list stays empty here, so the national pair survives.
    b.voice->keyPhrases = {"neighbourhood"};
    const BrandVoice merged = BrandCascade::voice(n, b);
    EXPECT_EQ(merged.summary, "National summary");
    EXPECT_EQ(merged.tagline, "Local tagline");
    EXPECT_EQ(merged.toneAttributes, QList<QString>({"bold", "warm"}));
    EXPECT_EQ(merged.keyPhrases, QList<QString>({"neighbourhood"}));

    EXPECT_EQ(BrandCascade::voice(std::nullopt, b).tagline, "Local tagline");
}

TEST(BrandCascadeTest, theRequiredDisclaimerIsTheNationalBrands)
{
    NationalBrand n;
    n.requiredDisclaimer = "Each Office Is Independently Owned and Operated";
    BrokerageProfile franchise = BrokerageProfile::make("F");
    // Set so that a fallback to the brokerage's own text would be noticed: without a national
    // brand the required disclaimer is empty, not this line.
    franchise.disclaimerText = "Own line";
    EXPECT_EQ(BrandCascade::requiredDisclaimer(n, franchise), n.requiredDisclaimer);
    EXPECT_EQ(BrandCascade::requiredDisclaimer(n, std::nullopt), n.requiredDisclaimer);
    EXPECT_EQ(BrandCascade::requiredDisclaimer(std::nullopt, franchise), "");
}
