/*
 * Checks the plain functions behind the branding editors, without a widget or a store. They turn
 * typed text into stored values and back, decide when a profile name follows a brand name, keep
 * the main logo and its variants in step, and order logos and menu choices. Most cases are tables
 * or small values passed straight in. Several rules hinge on the difference between no value and
 * an empty one, so the expected results spell out std::nullopt.
 */
#include "Features/Branding/BrandEditorRules.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <gtest/gtest.h>

namespace BrandEditorRulesTestsCases {

using namespace BrandEditorRules;

// Leaves the two optional members empty, so references made here differ by path alone.
FileRef ref(const QString& path) { return FileRef{path, std::nullopt, std::nullopt}; }

QStringList labels(const QList<Choice>& choices)
{
    QStringList out;
    for (const Choice& choice : choices)
        out.append(choice.label);
    return out;
}

TEST(BrandEditorRules, CommaListsTrimSpacesAndTabsDropEmptyItemsAndReadBackJoined)
{
    // The first row splits at the commas into " ABR ", "", " CRS" and "\tGRI\t"; trimming and
    // dropping the empty piece leaves three items. When no item is left the result is no list at
    // all, not an empty one.
    const struct {
        QString typed;
        std::optional<QList<QString>> stored;
    } cases[] = {
        {" ABR ,, CRS,\tGRI\t", QList<QString>{"ABR", "CRS", "GRI"}},
        {"", std::nullopt},
        {" , ,,\t,", std::nullopt},
        {"b, a, b", QList<QString>{"b", "a", "b"}},  // order and duplicates kept
        {"one\n, two", QList<QString>{"one\n", "two"}},  // line breaks are not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(commaListFrom(c.typed), c.stored) << c.typed.toStdString();
    // No list and an empty list both read back as empty text, so the field looks the same for
    // either.
    EXPECT_EQ(commaListText(QList<QString>{"ABR", "CRS"}), "ABR, CRS");
    EXPECT_EQ(commaListText(std::nullopt), "");
    EXPECT_EQ(commaListText(QList<QString>{}), "");
}

TEST(BrandEditorRules, ColoursReadAnyCaseWithOrWithoutHashShowBlackWhenUnreadableAndWriteUpperCase)
{
    // Outer white space and a missing hash are accepted, but there must be six hex digits. "#FFF"
    // therefore gives black, although QColor itself would read that short form as white.
    const struct {
        QString stored;
        QColor shown;
    } cases[] = {
        {"#c9a227", QColor(0xC9, 0xA2, 0x27)},
        {"C9A227", QColor(0xC9, 0xA2, 0x27)},
        {"  #FFFFFF\n", QColor(255, 255, 255)},
        {"", QColor(0, 0, 0)},
        {"#FFF", QColor(0, 0, 0)},
        {"#GG0000", QColor(0, 0, 0)},
    };
    // Comparing rgb() leaves out the alpha and the colour model, which QColor's own equality takes
    // into account.
    for (const auto& c : cases)
        EXPECT_EQ(colorOf(c.stored).rgb(), c.shown.rgb()) << c.stored.toStdString();
    // The alpha of 40 is dropped, a CMYK colour is converted to RGB first, and an invalid colour
    // is written as black.
    EXPECT_EQ(hexOf(QColor(0xc9, 0xa2, 0x27, 40)), "#C9A227");
    EXPECT_EQ(hexOf(QColor::fromCmykF(0, 0, 0, 1)), "#000000");
    EXPECT_EQ(hexOf(QColor()), "#000000");
}

TEST(BrandEditorRules, TheProfileNameFollowsTheBrandedNameOnlyWhileItWasBlankOrTheSame)
{
    // The name is replaced when it is blank, equals the default "New Brokerage", or equals the
    // branded name before the edit. "Hilltop" thus becomes "Hilltop Realty", while "My shop" was
    // chosen separately and stays. The last two rows show that one different letter case or a
    // trailing space is enough to count as a separate name.
    const struct {
        QString name, before, after, expected;
    } cases[] = {
        {"New Brokerage", "", "H", "H"},
        {"", "Old", "New", "New"},
        {"Hilltop", "Hilltop", "Hilltop Realty", "Hilltop Realty"},
        {"My shop", "Hilltop", "Hilltop Realty", "My shop"},
        {"new brokerage", "x", "y", "new brokerage"},  // exact, case-sensitive
        {"Hilltop ", "Hilltop", "Hill", "Hilltop "},   // untrimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(followedName(c.name, c.before, c.after, "New Brokerage"), c.expected) << c.name.toStdString();
}

TEST(BrandEditorRules, TheMainLogoKeepsTheLandscapeSlotAndVariantsMakeASet)
{
    std::optional<FileRef> logoRef;
    std::optional<LogoSet> logos;
    setMainLogo(logoRef, logos, std::nullopt);
    EXPECT_FALSE(logos) << "clearing without a set makes none";

    // Setting the main logo writes the same file into the landscape slot and creates the set if
    // there was none.
    setMainLogo(logoRef, logos, ref("/a.png"));
    ASSERT_TRUE(logos);
    EXPECT_EQ(logoRef, ref("/a.png"));
    EXPECT_EQ(logos->landscape, ref("/a.png"));
    EXPECT_FALSE(logos->square);

    setLogoVariant(logos, LogoVariant::square, ref("/sq.png"));
    // Clearing the main logo empties the landscape slot with it but must leave the other variants,
    // here the square one, in place.
    setMainLogo(logoRef, logos, std::nullopt);
    EXPECT_FALSE(logoRef);
    EXPECT_EQ(logos, (LogoSet{std::nullopt, ref("/sq.png"), std::nullopt}));

    std::optional<LogoSet> none;
    // Unlike the main logo, a variant creates the set even when it is being cleared.
    setLogoVariant(none, LogoVariant::reversed, std::nullopt);
    EXPECT_EQ(none, LogoSet{}) << "clearing a variant of no set makes an empty one";
}

TEST(BrandEditorRules, PackagesKeepTheTickOrderDropUntickedIdsAndAreNoneWhenEmpty)
{
    // Ticking "ririv" a second time neither duplicates it nor moves it behind "youtube".
    std::optional<QList<QString>> package;
    package = packageWith(package, "ririv", true);
    package = packageWith(package, "youtube", true);
    package = packageWith(package, "ririv", true);
    EXPECT_EQ(package, (QList<QString>{"ririv", "youtube"}));
    // Unticking removes every copy of the id, including a repeat already in the list, and keeps
    // the rest in order.
    EXPECT_EQ(packageWith(QList<QString>{"x", "mls", "y", "mls"}, "mls", false), (QList<QString>{"x", "y"}));
    package = packageWith(package, "ririv", false);
    package = packageWith(package, "youtube", false);
    EXPECT_FALSE(package);
}

TEST(BrandEditorRules, CustomTrimStartsAtTheTrimTheCardsShow)
{
    BrandingTheme theme;
    theme.accentColorHex = "#123456";
    theme.primaryColorHex = "#F0F0F0";
    // Switching the custom trim on starts from the colour the cards already resolve for this
    // theme, so the switch by itself changes nothing on the card. Switching it off gives empty
    // text.
    const QString on = customTrim(theme, true);
    EXPECT_TRUE(on.startsWith('#'));
    EXPECT_EQ(on.size(), 7);
    EXPECT_EQ(on, hexOf(BrandedCards::resolvedTrim(theme)));
    EXPECT_EQ(customTrim(theme, false), "");
    EXPECT_EQ(fontRows().first().token, std::nullopt);
    EXPECT_EQ(fontRows().last().token, "Optima-Regular");
}

TEST(BrandEditorRules, LogoCandidatesTryTheDarkCardLogoFirstOnDarkCardsAndTheKeyNamesEveryFile)
{
    const LogoSet set{ref("/wide.png"), ref("/square.png"), ref("/dark.png")};
    const auto paths = [](const QList<FileRef>& refs) {
        QStringList out;
        for (const FileRef& r : refs)
            out.append(r.path);
        return out;
    };
    // The dark-card logo is put in front of the usual order, not moved within it, so "/dark.png"
    // appears twice. Without a set there is nothing to put in front, and the main logo stands
    // alone even on a dark card.
    EXPECT_EQ(paths(logoCandidates(ref("/main.png"), set, true)),
              (QStringList{"/dark.png", "/main.png", "/wide.png", "/square.png", "/dark.png"}));
    EXPECT_EQ(paths(logoCandidates(ref("/main.png"), set, false)),
              (QStringList{"/main.png", "/wide.png", "/square.png", "/dark.png"}));
    EXPECT_EQ(paths(logoCandidates(ref("/main.png"), std::nullopt, true)), (QStringList{"/main.png"}));
    EXPECT_TRUE(logoCandidates(std::nullopt, std::nullopt, false).isEmpty());

    // BrandPreviewImage decodes nothing when its key is unchanged, so the key has to cover each
    // candidate and the dark flag. The square logo is third in line here, yet replacing it must
    // still give a new key, or an old picture could stay on show.
    const QString before = logoKey(logoCandidates(ref("/main.png"), set, false), false);
    LogoSet squareChanged = set;
    squareChanged.square = ref("/square2.png");
    EXPECT_NE(logoKey(logoCandidates(ref("/main.png"), squareChanged, false), false), before);
    EXPECT_NE(logoKey(logoCandidates(ref("/main.png"), set, false), true), before);
}

TEST(BrandEditorRules, TheAgentOutroLeadsWithTheLandscapeLogoAndTriesTheDarkLogoFirstOnDarkCards)
{
    const auto paths = [](const QList<FileRef>& refs) {
        QStringList out;
        for (const FileRef& r : refs)
            out.append(r.path);
        return out;
    };
    BrokerageProfile b = BrokerageProfile::make("B");
    b.logoRef = ref("/main.png");
    b.logos = LogoSet{ref("/wide.png"), ref("/square.png"), ref("/dark.png")};
    b.theme.backgroundMode = CardBackgroundMode::black;
    // The list is the dark logo, then the landscape one as the outro's lead, then the usual order
    // of main, landscape, square and dark. That is why "/wide.png" and "/dark.png" both occur
    // twice.
    EXPECT_EQ(paths(agentLogoCandidates(b)),
              (QStringList{"/dark.png", "/wide.png", "/main.png", "/wide.png", "/square.png", "/dark.png"}));
    // In brand mode the primary colour decides whether the card counts as dark, so the same
    // brokerage changes its first logo when just that colour changes.
    b.theme.backgroundMode = CardBackgroundMode::brand;
    b.theme.primaryColorHex = "#FFFFFF";
    EXPECT_EQ(paths(agentLogoCandidates(b)).first(), "/wide.png") << "white is a light card";
    b.theme.primaryColorHex = "#808080";
    EXPECT_EQ(paths(agentLogoCandidates(b)).first(), "/dark.png") << "mid grey is a dark card";
    // With neither a main nor a landscape logo, the square one takes the lead and then comes up
    // again in the usual order.
    BrokerageProfile squareOnly = BrokerageProfile::make("S");
    squareOnly.theme.backgroundMode = CardBackgroundMode::white;
    squareOnly.logos = LogoSet{std::nullopt, ref("/square.png"), std::nullopt};
    EXPECT_EQ(paths(agentLogoCandidates(squareOnly)), (QStringList{"/square.png", "/square.png"}));
    EXPECT_TRUE(agentLogoCandidates(std::nullopt).isEmpty());
    // With no candidates the key is down to the dark flag.
    EXPECT_EQ(logoKey({}, false), "false");
}

TEST(BrandEditorRules, ChoicesSortByTheBrandedNameIgnoringCaseStablyWithEmptyNamesFirst)
{
    auto brokerage = [](QString name, QString brand) {
        BrokerageProfile b = BrokerageProfile::make(name);
        b.brokerageName = brand;
        return b;
    };
    // "alpha homes" and "ALPHA HOMES" are equal when case is ignored, so they keep their input
    // order. "Zed" has no branded name: it sorts as empty text, ahead of the others, but is
    // labelled with its profile name.
    const QList<BrokerageProfile> brokerages{brokerage("b1", "Beta Realty"), brokerage("a1", "alpha homes"),
                                             brokerage("Zed", ""), brokerage("a2", "ALPHA HOMES")};
    const QList<Choice> choices = brokerageChoices(brokerages, "None yet");
    EXPECT_EQ(labels(choices), (QStringList{"None yet", "Zed", "alpha homes", "ALPHA HOMES", "Beta Realty"}));
    // The leading row carries no id. The next id is that of the third brokerage passed in, which
    // shows that ids move along with their labels in the sort.
    EXPECT_EQ(choices[0].id, std::nullopt);
    EXPECT_EQ(choices[1].id, brokerages[2].id);

    TeamProfile gamma = TeamProfile::make("g");
    gamma.teamName = "gamma";
    TeamProfile beta = TeamProfile::make("b");
    beta.teamName = "Beta";
    TeamProfile alpha = TeamProfile::make("a");
    alpha.teamName = "alpha";
    TeamProfile unnamed = TeamProfile::make("Profile only");
    unnamed.teamName = "";
    EXPECT_EQ(labels(teamChoices({gamma, beta, alpha, unnamed}, "None")),
              (QStringList{"None", "Profile only", "alpha", "Beta", "gamma"}));
    EXPECT_EQ(labels(teamChoices({}, "None")), QStringList{"None"});
}

TEST(BrandEditorRules, OptionalTextsAndTheSampleBrokerage)
{
    // Only empty text turns into no value; a space is kept as typed.
    EXPECT_EQ(optionalText(""), std::nullopt);
    EXPECT_EQ(optionalText(" "), " ");
    EXPECT_EQ(sampleBrokerage(""), "Brokerage");
    EXPECT_EQ(sampleBrokerage("Hilltop"), "Hilltop");
}

}  // namespace BrandEditorRulesTestsCases
