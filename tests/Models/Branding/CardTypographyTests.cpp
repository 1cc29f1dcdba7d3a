/*
 * Pins the built-in table of typography sets and the stored texts of the card entrances. The sets
 * are checked through the full list, for order and unique ids, and through lookup by id, which
 * yields nothing unless the id matches exactly. The entrances go through the generic enum and Json
 * helpers, where an unknown text fails instead of falling back to a default.
 */
#include "Models/Branding/CardEntrance.h"
#include "Models/Branding/CardTypography.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(CardTypographyTest, thirteenSetsWithUniqueIdsInEditorOrder)
{
    const QList<CardTypography>& all = CardTypography::all();
    // The order is part of the expectation, so inserting or moving a set means changing this list
    // as well.
    const QStringList expectedIds = {
        QStringLiteral("classic"),   QStringLiteral("signature"),   QStringLiteral("modern"),
        QStringLiteral("estate"),    QStringLiteral("editorial"),   QStringLiteral("gallery"),
        QStringLiteral("flare"),     QStringLiteral("heritage"),    QStringLiteral("letterpress"),
        QStringLiteral("modernist"), QStringLiteral("quiet"),       QStringLiteral("homestead"),
        QStringLiteral("calligrapher"),
    };
    QStringList ids;
    QStringList scriptIds;
    for (const CardTypography& set : all) {
        ids.append(set.id);
        // Collects the sets whose display font is flagged as a script; "signature" must be the
        // only one.
        if (set.displayIsScript)
            scriptIds.append(set.id);
    }
    EXPECT_EQ(ids, expectedIds);
    // A QSet drops duplicates, so a repeated id would bring the size below 13.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 13);
    EXPECT_EQ(scriptIds, QStringList{QStringLiteral("signature")});
}

TEST(CardTypographyTest, resolvesOnlyExactIds)
{
    const auto classic = CardTypography::resolve(QStringLiteral("classic"));
    ASSERT_TRUE(classic);
    // Lookup by id and the list must agree on the whole set, not just on its id.
    EXPECT_EQ(*classic, CardTypography::all().first());
    EXPECT_EQ(classic->displayFont, QStringLiteral("Didot-Bold"));
    EXPECT_EQ(classic->detail, QStringLiteral("Didot & Avenir — timeless listing elegance"));

    // Tries no id, a null string, a different letter case, a trailing space and an unknown id.
    // Lookup neither trims nor folds case, and it returns nothing rather than a default set, so
    // the caller has to choose the fallback.
    for (const std::optional<QString>& id : {std::optional<QString>(), std::optional<QString>(QString()),
                                              std::optional<QString>(QStringLiteral("Classic")),
                                              std::optional<QString>(QStringLiteral("classic ")),
                                              std::optional<QString>(QStringLiteral("art-deco"))})
        EXPECT_EQ(CardTypography::resolve(id), std::nullopt) << id.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(CardTypographyTest, setsResolveWithAndWithoutACoverFont)
{
    // One row for each of the thirteen sets: eight have no cover font and five name one.
    const struct {
        const char* id;
        const char* coverFont;  // null: none
    } rows[] = {
        {"classic", nullptr},   {"modern", nullptr},       {"estate", nullptr},
        {"editorial", nullptr}, {"flare", nullptr},        {"heritage", nullptr},
        {"quiet", nullptr},     {"homestead", nullptr},    {"signature", "AvenirNext-Bold"},
        {"gallery", "HelveticaNeue-Medium"}, {"letterpress", "HoeflerText-Black"},
        {"modernist", "Futura-Bold"},        {"calligrapher", "GillSans-SemiBold"},
    };
    for (const auto& row : rows) {
        const auto set = CardTypography::resolve(QString::fromLatin1(row.id));
        // Stops the test before the set is dereferenced below; the row's id is printed because the
        // loop has no trace of its own.
        ASSERT_TRUE(set) << row.id;
        // A null pointer becomes an empty optional, so a set without a cover font must report its
        // absence, not an empty name.
        const std::optional<QString> expected =
            row.coverFont ? std::optional<QString>(QString::fromLatin1(row.coverFont)) : std::nullopt;
        EXPECT_EQ(set->coverFont, expected) << row.id;
    }
    const auto signature = CardTypography::resolve(QStringLiteral("signature"));
    // These doubles are compared exactly, with no tolerance.
    EXPECT_EQ(signature->displayScale, 1.28);
    EXPECT_EQ(signature->eyebrowTracking, 0.22);
    EXPECT_EQ(CardTypography::resolve(QStringLiteral("flare"))->name, QStringLiteral("Architect's Flare"));
}

TEST(CardEntranceTest, roundTripsAndFailsOnUnknownText)
{
    const QList<CardEntrance> expected = {CardEntrance::fade, CardEntrance::cascade, CardEntrance::trackIn,
                                          CardEntrance::writeOn};
    // Checks the declared cases and their order, so a new entrance has to be added to the expected
    // list before the loop below covers it.
    EXPECT_EQ(enumAllCases<CardEntrance>(), expected);
    for (CardEntrance entrance : expected)
        EXPECT_EQ(Json::read<CardEntrance>(Json::write(entrance)), entrance);
    EXPECT_EQ(Json::write(CardEntrance::writeOn), QJsonValue(QStringLiteral("writeOn")));
    // An unknown entrance gives no value, which leaves any default to the code that reads it.
    EXPECT_FALSE(Json::read<CardEntrance>(QJsonValue(QStringLiteral("slideIn"))));
}

}  // namespace
