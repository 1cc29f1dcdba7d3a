/*
 * Checks the wording helpers of the settings as plain functions, with no window, store or fixture.
 * Most tests run a table of inputs and expected texts through one helper, and the failure messages
 * name the row or value at fault. Expected texts with characters outside ASCII go through
 * QString::fromUtf8, so they must reach it as UTF-8. The credit preview tests share creditProfile,
 * which builds a profile with the credit switched on.
 */
#include "Features/Settings/AiFeatureText.h"
#include "Features/Settings/CreditPreview.h"
#include "Features/Settings/PresetSummary.h"
#include "Features/Settings/RoleLines.h"

#include <QSet>

#include <gtest/gtest.h>

namespace SettingsTextsTestsCases {

Preset presetWith(double secondsPerPhoto, TransitionStyle transition)
{
    Preset preset;
    preset.name = QStringLiteral("Any");
    preset.horizontalStyle.clipDuration = secondsPerPhoto;
    preset.horizontalStyle.transitionStyle = transition;
    return preset;
}

// The number follows the locale, the words do not: 4.5 reads "4.5s/photo" in the US locale and
// "4,5s/photo" in the German one. One decimal is kept even for whole seconds, so 2.0 stays "2.0",
// and 3.04 is shortened to "3.0".
TEST(PresetSummaryTest, readsSecondsWithOneDecimalInTheLocaleThenTransitionAndEngine)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        double seconds;
        TransitionStyle transition;
        QLocale locale;
        const char* expected;
    };
    const Case cases[] = {
        {4.5, TransitionStyle::crossfade, us, "4.5s/photo \u00B7 Crossfade \u00B7 Zivado Veziva"},
        {2.0, TransitionStyle::dipToBlack, us, "2.0s/photo \u00B7 Dip to black \u00B7 Zivado Veziva"},
        {3.04, TransitionStyle::cut, us, "3.0s/photo \u00B7 Hard cut \u00B7 Zivado Veziva"},
        {12.0, TransitionStyle::flash, us, "12.0s/photo \u00B7 Flash \u00B7 Zivado Veziva"},
        {4.5, TransitionStyle::crossfade, german, "4,5s/photo \u00B7 Crossfade \u00B7 Zivado Veziva"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetSummary::text(presetWith(c.seconds, c.transition), c.locale), QString::fromUtf8(c.expected))
            << c.seconds << " in " << c.locale.name().toStdString();
}

TEST(PresetSummaryTest, theEmptyNoteNamesTheMenuItemInStraightQuotes)
{
    EXPECT_EQ(PresetSummary::emptyNote(), QString::fromUtf8("No presets yet. In a project, use the Presets toolbar "
                                                            "menu \u2192 \"Save Current as Preset\u2026\"."));
}

// The table serves two checks: its rows give the wording, and their order is the order the picker
// must offer. A new role therefore belongs in the row where the picker shows it, not simply at the
// end.
TEST(RoleLinesTest, everyRoleHasItsLabelAndLineInPickerOrder)
{
    struct Case {
        UserRole role;
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        {UserRole::freelanceCreator, "Freelance media creator",
         "You shoot for many clients across different brokerages."},
        {UserRole::brokerageMarketing, "Brokerage marketing team",
         "You market listings for one brokerage and a team of agents."},
        {UserRole::soloAgent, "Solo agent", "You create videos for your own listings."},
        {UserRole::unspecified, "Not set", "Pick the one that fits best \u2014 it tailors Agent Veyla's help."},
        {UserRole::other, "Something else", "Tell us in your own words."},
    };
    // Collected from the rows as they are checked, so the expected order cannot drift from the
    // table.
    QList<UserRole> order;
    for (const Case& c : cases) {
        order.append(c.role);
        EXPECT_EQ(RoleLines::label(c.role), QString::fromUtf8(c.label));
        EXPECT_EQ(RoleLines::line(c.role), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(RoleLines::choices(), order);
}

// The credit is switched on here because CreditPreview::of gives nothing for a profile with it
// off, whatever the names are.
UserProfile creditProfile(const QString& prefix, const QString& creditName, const QString& fullName,
                          const QString& business)
{
    UserProfile profile;
    profile.creatorTag.isEnabled = true;
    profile.creatorTag.prefix = prefix;
    profile.creatorTag.displayName = creditName;
    profile.fullName = fullName;
    profile.businessName = business;
    return profile;
}

TEST(CreditPreviewTest, theLineCreditsTheFirstNameGivenAfterTheTrimmedPrefix)
{
    struct Case {
        const char* prefix;
        const char* creditName;
        const char* fullName;
        const char* business;
        std::optional<QString> expected;
    };
    // The credit name comes first, then the full name, then the business name, each trimmed before
    // it is judged empty. "  Ada Lane " gives "Produced by Ada Lane", and " Studio A " wins over
    // "Ada Lane". A blank prefix adds no leading space, so the fourth row is just "Ada Lane". With
    // no name left, as in the last two rows, there is no preview at all rather than a lone prefix.
    const Case cases[] = {
        {"Produced by", "", "  Ada Lane ", "", QStringLiteral("Produced by Ada Lane")},
        {"Produced by", " Studio A ", "Ada Lane", "", QStringLiteral("Produced by Studio A")},
        {"Marketed by", "", "", " Lane Homes ", QStringLiteral("Marketed by Lane Homes")},
        {"   ", "", "Ada Lane", "", QStringLiteral("Ada Lane")},
        {"Produced by", "", "", "", std::nullopt},
        {"Produced by", "  ", " ", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto preview = CreditPreview::of(creditProfile(QString::fromUtf8(c.prefix), QString::fromUtf8(c.creditName),
                                                             QString::fromUtf8(c.fullName), QString::fromUtf8(c.business)));
        // Comparing optionals keeps "no preview" apart from a preview with an empty text.
        EXPECT_EQ(preview ? std::optional<QString>(preview->text) : std::nullopt, c.expected)
            << "prefix \"" << c.prefix << "\", credit name \"" << c.creditName << "\"";
    }

    // A name is given here, so the switch alone accounts for the missing preview.
    UserProfile off = creditProfile(QStringLiteral("Produced by"), {}, QStringLiteral("Ada"), {});
    off.creatorTag.isEnabled = false;
    EXPECT_FALSE(CreditPreview::of(off));
}

TEST(CreditPreviewTest, thePictureIsTheMarkWhenSetElseTheLogo)
{
    // The full name is set so that a preview exists; the lines below dereference the result
    // without testing it.
    UserProfile profile = creditProfile(QStringLiteral("Produced by"), {}, QStringLiteral("Ada"), {});
    EXPECT_EQ(CreditPreview::of(profile)->image, std::nullopt);
    profile.logoRef = FileRef::make(QStringLiteral("/brand/logo.png"));
    EXPECT_EQ(CreditPreview::of(profile)->image, profile.logoRef);
    // A mark wins even when its file has gone: the preview then shows no picture, not the logo.
    profile.markRef = FileRef::make(QStringLiteral("/brand/missing-mark.png"));
    EXPECT_EQ(CreditPreview::of(profile)->image, profile.markRef);
}

TEST(CreditPreviewTest, placeholdersFollowTheRoleAndTheNameAsTyped)
{
    // Going through choices() brings a newly offered role under this check too, with "Produced by"
    // expected unless the condition is extended.
    for (const UserRole role : RoleLines::choices())
        EXPECT_EQ(CreditPreview::prefixPlaceholder(role), role == UserRole::brokerageMarketing
                                                              ? QStringLiteral("Marketed by")
                                                              : QStringLiteral("Produced by"))
            << enumStored(role).toStdString();

    UserProfile profile;
    EXPECT_EQ(CreditPreview::namePlaceholder(profile), QStringLiteral("your name"));
    // The placeholder keeps the spaces as typed, unlike the credit line, which trims the same
    // name.
    profile.fullName = QStringLiteral("  Ada Lane ");
    EXPECT_EQ(CreditPreview::namePlaceholder(profile), QStringLiteral("  Ada Lane "));
}

TEST(AiFeatureTextTest, everyFeatureHasItsOwnLabelAndAnExplanation)
{
    // A set drops duplicates, so its size equals the number of features only if no two share a
    // label.
    QSet<QString> labels;
    for (const AIControls::Feature feature : AIControls::allFeatures) {
        labels.insert(AiFeatureText::label(feature));
        EXPECT_FALSE(AiFeatureText::explanation(feature).isEmpty()) << enumStored(feature).toStdString();
    }
    EXPECT_EQ(labels.size(), qsizetype(AIControls::allFeatures.size()));
    EXPECT_EQ(AiFeatureText::label(AIControls::Feature::voice), QStringLiteral("AI voiceover (ElevenLabs)"));
    // The switch is stored in the defaults under this key. With another string, choices already
    // saved would no longer be found.
    EXPECT_EQ(AIControls::featureKey(AIControls::Feature::music), QStringLiteral("ai.feature.music"));
}

}  // namespace SettingsTextsTestsCases
