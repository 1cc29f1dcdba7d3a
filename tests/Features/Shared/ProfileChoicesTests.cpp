/*
 * Pins down the list logic behind a profile picker without any widgets: which profiles a query
 * matches, what Return does, and which rows appear in which order. The tests start from the same
 * four agents, adjust the public fields, and compare the computed rows or actions. Nothing is
 * cached between steps here, so a changed field must show in the next call.
 */
#include "Features/Shared/ProfileChoices.h"

#include <gtest/gtest.h>

namespace ProfileChoicesTestsCases {

using Row = ProfileChoices::Row;
using Kind = Row::Kind;

// Random ids differ from run to run, so an order taken from the ids could not pass reliably; the
// expected orders rest on the names.
const QUuid ana = QUuid::createUuid();
const QUuid diana = QUuid::createUuid();
const QUuid zoe = QUuid::createUuid();
const QUuid renee = QUuid::createUuid();

// The profiles are deliberately out of name order, so a result in name order proves sorting.
// Nothing is selected, and allowNone is left unset, which is why the none row is absent until a
// test turns it on.
ProfileChoices agents()
{
    ProfileChoices choices;
    choices.profiles = {{zoe, "Zoe Park"}, {diana, "Diana Ross"}, {ana, "Ana Lima"}, {renee, "Ren\u00E9e Ho"}};
    choices.noneLabel = "None";
    choices.canAdd = true;
    return choices;
}

// Headings, profiles and footer rows are flattened alike, so one comparison checks both the
// sections and their contents.
QStringList labels(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& row : rows)
        out.append(row.label);
    return out;
}

TEST(ProfileChoices, searchesNamesTrimmedAndLowerCasedAndListsThemByName)
{
    const ProfileChoices choices = agents();
    const struct {
        QString query;
        QStringList names;
    } cases[] = {
        {"", {"Ana Lima", "Diana Ross", "Ren\u00E9e Ho", "Zoe Park"}},
        {"  an  ", {"Ana Lima", "Diana Ross"}},
        {"AN", {"Ana Lima", "Diana Ross"}},
        {"renee", {}},  // no folding of accents
        {"ren\u00C9e", {"Ren\u00E9e Ho"}},
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const ProfileEntry& profile : choices.filtered(c.query))
            names.append(profile.name);
        EXPECT_EQ(names, c.names) << c.query.toStdString();
    }
}

// Matching and equality are separate questions. "Zoe" is part of "Zoe Park" but equals no whole
// name, so the add row is offered while Return still chooses the match. " Max Field " matches
// nothing, so Return adds, and the action carries no id.
TEST(ProfileChoices, quickAddIsOfferedForANewNameOnlyAndReturnPrefersTheFirstMatchByName)
{
    ProfileChoices choices = agents();
    using Action = ProfileChoices::ReturnAction;
    const struct {
        QString query;
        bool add;
        Action onReturn;
    } cases[] = {
        {"", false, {Action::Kind::choose, ana}},
        {"   ", false, {Action::Kind::choose, ana}},
        {"zoe park", false, {Action::Kind::choose, zoe}},  // the same name in other letter case
        {"Zoe", true, {Action::Kind::choose, zoe}},        // matches, but equals none
        {" Max Field ", true, {Action::Kind::add, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choices.canQuickAdd(c.query), c.add) << c.query.toStdString();
        EXPECT_EQ(choices.onReturn(c.query), c.onReturn) << c.query.toStdString();
    }
    EXPECT_EQ(ProfileChoices::addLabel(" Max Field "), QStringLiteral("Add \u201CMax Field\u201D"));
    EXPECT_EQ(ProfileChoices::searchPlaceholder("Agent"), QStringLiteral("Search or add agent\u2026"));

    // With adding turned off and no match, Return has neither a profile to choose nor a name to
    // add.
    choices.canAdd = false;
    EXPECT_FALSE(choices.canQuickAdd("Max"));
    EXPECT_EQ(choices.onReturn("Max").kind, Action::Kind::nothing);
}

TEST(ProfileChoices, listsNoneFavouritesGroupsAndTheFooterInOrder)
{
    ProfileChoices choices = agents();
    choices.allowNone = true;
    // Diana is neither pinned nor prioritized, so the selected row has to turn up in the last
    // group, at index 7.
    choices.selection = diana;
    choices.pinnedIDs = {zoe, renee};
    choices.prioritizedIDs = {renee, ana};
    choices.prioritizedLabel = "This brokerage";
    choices.otherLabel = "Other";
    const QList<Row> rows = choices.rows("");
    EXPECT_EQ(labels(rows), (QStringList{"None", "Favorites", "Ren\u00E9e Ho", "Zoe Park", "This brokerage", "Ana Lima",
                                         "Other", "Diana Ross"}))
        << "a pinned and prioritized profile is listed once, under Favorites";
    EXPECT_FALSE(rows[0].isOn);
    EXPECT_TRUE(rows[7].isOn);
    EXPECT_TRUE(rows[3].pinned);
    EXPECT_EQ(choices.onReturn("").id, ana) << "Return takes the first by name, not the first row";

    // A prioritized id that belongs to no profile leaves its group empty. The heading goes with
    // it, and Ana, no longer prioritized, moves under Other.
    choices.prioritizedIDs = {QUuid::createUuid()};
    EXPECT_EQ(labels(choices.rows("")), (QStringList{"None", "Favorites", "Ren\u00E9e Ho", "Zoe Park", "Other",
                                                     "Ana Lima", "Diana Ross"}));
}

TEST(ProfileChoices, footerIsTheAddRowOrNoMatches)
{
    ProfileChoices empty;
    empty.noneLabel = "None";
    EXPECT_EQ(labels(empty.rows("")), QStringList{"No matches"});
    empty.allowNone = true;
    const QList<Row> rows = empty.rows("");
    EXPECT_EQ(labels(rows), (QStringList{"None", "No matches"}));
    EXPECT_TRUE(rows[0].isOn) << "nothing chosen";

    // Here adding is allowed, so a query without matches gets the add row in place of "No
    // matches". An exact name in another letter case gets neither.
    ProfileChoices choices = agents();
    EXPECT_EQ(labels(choices.rows("Max")), QStringList{"Add \u201CMax\u201D"});
    EXPECT_EQ(labels(choices.rows("Zoe")), (QStringList{"Zoe Park", "Add \u201CZoe\u201D"}));
    EXPECT_EQ(labels(choices.rows("zoe park")), QStringList{"Zoe Park"});
}

TEST(ProfileChoices, theButtonNamesTheChoiceOrTheNoneLabel)
{
    ProfileChoices choices = agents();
    EXPECT_EQ(choices.selectedName(), QStringLiteral("None"));
    choices.selection = zoe;
    EXPECT_EQ(choices.selectedName(), QStringLiteral("Zoe Park"));
    // A selection whose profile is not in the list falls back to the none label on the button, yet
    // it must not light up a row as if that had been chosen.
    choices.selection = QUuid::createUuid();
    EXPECT_EQ(choices.selectedName(), QStringLiteral("None"));
    EXPECT_FALSE(choices.selectionKnown());
    for (const Row& row : choices.rows(""))
        EXPECT_FALSE(row.isOn) << row.label.toStdString();
}

}  // namespace ProfileChoicesTestsCases
