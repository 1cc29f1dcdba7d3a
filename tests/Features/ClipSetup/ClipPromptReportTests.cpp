/*
 * Checks the text and the mail link with which a user reports a disappointing prompt. One helper
 * builds a unit of a given kind; the tests then follow the report from the one-line description of
 * the unit, through the body that embeds that line, to the mailto link that carries the body. The
 * expected texts are spelled out in full, so a change of wording or of line order fails here.
 */
#include "Features/ClipSetup/ClipPromptReport.h"

#include "Models/Listing/ProjectPhoto.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

ClipUnit reportUnit(ClipUnit::Kind kind)
{
    ClipUnit unit;
    unit.label = QStringLiteral("Kitchen");
    unit.kind = std::move(kind);
    return unit;
}

}  // namespace

TEST(ClipPromptReportTest, eachKindOfUnitIsDescribedForTheReport)
{
    // The flag in the clip kinds chooses the last word, true for portrait and false for landscape,
    // and the move is written by its enum name. The reframe's key does not show in its text.
    const QList<std::pair<ClipUnit::Kind, QString>> cases = {
        {ClipUnit::KlingBRoll{"/a.jpg", BRollMove::orbitLeft, 5, true, 0.5}, "B-roll orbitLeft · 5s · portrait"},
        {ClipUnit::KlingPair{"/a.jpg", "/b.jpg", 10, false, 0.5, 0.5}, "Hero pair · 10s · landscape"},
        {ClipUnit::Studio{"/a.jpg", false}, "Zivado Veziva"},
        {ClipUnit::Reframe{"key", std::nullopt, 0.5, 0.5}, "Reframe (reused 16:9)"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(ClipPromptReport::describe(reportUnit(kind)), text);
}

TEST(ClipPromptReportTest, theDetailsFollowTheShotAndEmptyWhenItIsMissing)
{
    const ClipUnit unit = reportUnit(ClipUnit::KlingBRoll{"/a.jpg", BRollMove::pushIn, 5, false, 0.5});
    ProjectPhoto shot;
    shot.customMotionPrompt = QStringLiteral("slow push & hold = calm #1");
    shot.livingElements = {LivingElement::water, LivingElement::fireplace};

    const QString full = ClipPromptReport::body(unit, &shot, QStringLiteral("fal"), QStringLiteral("2.1"));
    EXPECT_TRUE(full.startsWith("What were you shooting? (the room / scene / property type)\n\n\nWhat went wrong"));
    // The label and the description share the "Unit" line. This block has to close the body, with
    // nothing after the version.
    EXPECT_TRUE(full.endsWith("--- details, please keep ---\n"
                              "Prompt base: kling-base-2026.06.18\n"
                              "Engine: Kling via fal\n"
                              "Unit: Kitchen — B-roll pushIn · 5s · landscape\n"
                              "Custom prompt text: slow push & hold = calm #1\n"
                              "Living elements: water, fireplace\n"
                              "App: 2.1"))
        << full.toStdString();

    // A null shot still yields each line: "(none)" for the prompt and nothing after "Living
    // elements:". An empty version reads "dev".
    const QString bare = ClipPromptReport::body(unit, nullptr, QStringLiteral("fal"), QString());
    EXPECT_TRUE(bare.endsWith("Custom prompt text: (none)\nLiving elements: \nApp: dev")) << bare.toStdString();
}

TEST(ClipPromptReportTest, theMailLinkKeepsTheBodyIntactAndRefusesOddAddresses)
{
    // Each of these characters has a meaning in a URL: a bare "&" would start another query item
    // and a bare "#" would cut the rest off as a fragment. Decoded again, the body must be
    // identical.
    const QString body = QStringLiteral("a & b = c #d\n+ e?f");
    const auto link = ClipPromptReport::mailLink(QStringLiteral("support@quintara.app"), body);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->scheme(), "mailto");
    EXPECT_EQ(link->path(), "support@quintara.app");
    EXPECT_TRUE(link->fragment().isEmpty());
    const QUrlQuery query(*link);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Quintara prompt feedback");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);

    // Refused are an empty address, one without "@", a domain without a dot, and additions that
    // would bring in a query, a second recipient, a space or a fragment.
    for (const char* address : {"", "support", "a@b", "a@b.app?cc=x@y.z", "a@b.app,c@d.app", "a b@c.app", "a@b.app#x"})
        EXPECT_EQ(ClipPromptReport::mailLink(QString::fromLatin1(address), body), std::nullopt) << address;
}
