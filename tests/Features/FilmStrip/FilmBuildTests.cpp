/*
 * Checks the rules for building a film from a blueprint, using plain values and no widgets. Menu
 * rows are compared as flat text, with blueprints, current choice, refining state and locale
 * passed in. The build tests take a project through the clip pool, the cut and the trims, and look
 * at the changed project afterwards. Clip lengths are handed in as a table keyed by clip and path,
 * so no media is opened.
 */
#include "Features/FilmStrip/FilmBuild.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include "Support/SpendLedger.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

constexpr RenderFormat buildFormat = RenderFormat::horizontal16x9;

// Sets the name and the default flag only. The tests lean on the remaining defaults: a scope that
// takes untagged clips, and the trim policy that opens wide.
BuildBlueprint namedBlueprint(const QString& name, bool isDefault = false)
{
    BuildBlueprint b;
    b.name = name;
    b.isDefault = isDefault;
    return b;
}

QStringList menuTexts(const QList<FilmBuild::MenuItem>& items)
{
    QStringList out;
    // Dividers become "--", so one list comparison checks rows, order and separators together.
    for (const FilmBuild::MenuItem& item : items)
        out.append(item.action == FilmBuild::MenuAction::divider ? QStringLiteral("--") : item.text);
    return out;
}

ProjectPhoto videoItem(const QString& name)
{
    return ProjectPhoto::make(QStringLiteral("/m/") + name, MediaKind::video);
}

}  // namespace

TEST(FilmBlueprintMenu, offersTheCurrentBlueprintFirstThenTheOthersThenRefineAndManage)
{
    // Fixed, so that the amount reads $0.15 on a machine with any regional settings.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const BuildBlueprint standard = namedBlueprint(QStringLiteral("Standard"), true);
    const BuildBlueprint tour = namedBlueprint(QStringLiteral("Tour & Twilight"));
    // With no blueprints the menu starts at the refine row, without a divider above it.
    EXPECT_EQ(menuTexts(FilmBuild::menuItems(std::nullopt, {}, false, true, us)),
              (QStringList{QStringLiteral("Refine Rooms with Claude\u2026  \u2248$0.15"), QStringLiteral("--"),
                           QStringLiteral("Manage Blueprints\u2026")}));
    // The current blueprint gets two rows, with and without preview, and is left out of the group
    // of others below.
    EXPECT_EQ(menuTexts(FilmBuild::menuItems(standard, {standard, tour}, false, true, us)),
              (QStringList{QStringLiteral("Build & Preview with \u201CStandard\u201D"),
                           QStringLiteral("Build with \u201CStandard\u201D"), QStringLiteral("--"),
                           QStringLiteral("Build with \u201CTour & Twilight\u201D"), QStringLiteral("--"),
                           QStringLiteral("Refine Rooms with Claude\u2026  \u2248$0.15"), QStringLiteral("--"),
                           QStringLiteral("Manage Blueprints\u2026")}));
    // Without a current blueprint there is no preview row, and even the default one is listed as a
    // plain build.
    EXPECT_EQ(menuTexts(FilmBuild::menuItems(std::nullopt, {standard, tour}, false, true, us)).mid(0, 3),
              (QStringList{QStringLiteral("Build with \u201CStandard\u201D"),
                           QStringLiteral("Build with \u201CTour & Twilight\u201D"), QStringLiteral("--")}));

    const struct {
        bool refining;
        bool roomsOn;
        const char* text;
        bool enabled;
    } refine[] = {
        {false, true, "Refine Rooms with Claude\u2026  \u2248$0.15", true},
        {false, false, "Refine Rooms with Claude\u2026  \u2248$0.15", false},
        {true, true, "Refining rooms\u2026", false},
    };
    for (const auto& c : refine) {
        // The refine row comes first because no blueprints are passed. While refining runs, its
        // text changes and it is disabled even with rooms on.
        const FilmBuild::MenuItem item = FilmBuild::menuItems(std::nullopt, {}, c.refining, c.roomsOn, us).first();
        EXPECT_EQ(item.text, QString::fromUtf8(c.text));
        EXPECT_EQ(item.enabled, c.enabled);
    }
    EXPECT_NE(FilmBuild::refineTitle(false, QLocale(QLocale::German, QLocale::Germany)), FilmBuild::refineTitle(false, us))
        << "the amount follows the locale's currency form";
}

TEST(FilmBlueprintMenu, notesSayHowManyShotsWereRefinedAndRefuseOnceTheBudgetIsSpent)
{
    EXPECT_EQ(FilmBuild::refinedNote(1), QStringLiteral("Rooms refined \u2014 1 shot. Build now uses them."));
    EXPECT_EQ(FilmBuild::refinedNote(3), QStringLiteral("Rooms refined \u2014 3 shots. Build now uses them."));
    // Only exactly one takes the singular; zero reads as a plural.
    EXPECT_EQ(FilmBuild::refinedNote(0), QStringLiteral("Rooms refined \u2014 0 shots. Build now uses them."));

    TempAppRoot root;
    const auto clock = std::make_shared<FakeClock>();
    SpendLedger ledger(root.defaults(), root.path(), clock);
    // Entries are dated by the same clock the ledger was given, so they belong to its present.
    const QDateTime now = clock->now();
    EXPECT_FALSE(FilmBuild::budgetRefusal(ledger)) << "no budget";
    ledger.setMonthlyBudget(0.45);
    for (int i = 0; i < 3; ++i) {
        SpendEntry entry;
        entry.id = QUuid::createUuid();
        entry.projectID = QUuid::createUuid();
        entry.amountUSD = 0.15;
        entry.date = now;
        ASSERT_TRUE(ledger.append(entry));
        // After one and two entries the total is 0.15 and 0.30, still under 0.45; the third
        // reaches it and has to refuse. Neither amount is exact in binary, so a raw sum of doubles
        // could land just short of the budget.
        EXPECT_EQ(FilmBuild::budgetRefusal(ledger).has_value(), i == 2) << "whole cents: 3 × 0.15 meets 0.45";
    }
}

TEST(FilmBlueprintBuild, thePoolIsEveryVideoWhateverTheLaneSays)
{
    Project project = Project::make(QStringLiteral("P"), QString());
    const ProjectPhoto a = videoItem(QStringLiteral("a.mov"));
    const ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/s.jpg"), MediaKind::still);
    const ProjectPhoto b = videoItem(QStringLiteral("b.mov"));
    project.photos = {a, still, b};
    // Clip b is missing from the cut, excluded and shelved all at once, yet it is picked. The
    // still is left out, and the result follows the order of the photos.
    project.horizontalCut = QList<QUuid>{a.id};
    project.horizontalExcluded = {b.id};
    project.shelvedIDs = {b.id};
    EXPECT_EQ(FilmBuild::pick(project, namedBlueprint(QStringLiteral("All"))), (QList<QUuid>{a.id, b.id}));
    BuildBlueprint tagged = namedBlueprint(QStringLiteral("Tagged"));
    tagged.scope = BuildBlueprint::Scope::taggedOnly;
    // Neither video has a tag, so this scope leaves an empty pool.
    EXPECT_TRUE(FilmBuild::pick(project, tagged).isEmpty());

    // The cut takes the order it is given, b before a. The return value tells whether the project
    // changed.
    EXPECT_TRUE(FilmBuild::applyBuild(project, buildFormat, {b.id, a.id}));
    EXPECT_EQ(project.horizontalCut, (QList<QUuid>{b.id, a.id}));
    EXPECT_FALSE(FilmBuild::applyBuild(project, buildFormat, {b.id, a.id})) << "the same build again changes nothing";
}

TEST(FilmBlueprintBuild, openWideTrimsOnlyUntouchedClipsOfTheNewFilmThatLastTwoSeconds)
{
    // Both cases with an earlier trim last 8 seconds, so their length alone would let them
    // through: only the trim holds them back.
    const struct {
        const char* name;
        double start;
        std::optional<double> length;
        double seconds;
        bool trimmed;
    } cases[] = {
        {"1.9 s is left alone", 0, std::nullopt, 1.9, false},
        {"2.0 s opens wide", 0, std::nullopt, 2.0, true},
        {"a start of 0.2 is someone's trim", 0.2, std::nullopt, 8, false},
        {"a length is someone's trim", 0, 3.0, 8, false},
        {"an unreadable clip measures 0", 0, std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        Project project = Project::make(QStringLiteral("P"), QString());
        ProjectPhoto item = videoItem(QStringLiteral("a.mov"));
        item.clip.trimStart = c.start;
        item.clip.trimLength = c.length;
        // Untouched and 10 seconds long, this clip would qualify for a trim, but its id is not in
        // the film passed below.
        ProjectPhoto outside = videoItem(QStringLiteral("out.mov"));
        project.photos = {item, outside};
        BuildBlueprint b = namedBlueprint(QStringLiteral("B"));
        const FilmBuild::Durations lengths{{FilmBuild::durationKey({item.id, item.path}), c.seconds},
                                           {FilmBuild::durationKey({outside.id, outside.path}), 10}};
        FilmBuild::applyBuildAndPreview(project, buildFormat, b, {item.id}, lengths);
        const ProjectPhoto& after = project.photos[0];
        // A trim takes half a second off each end: a clip of 2.0 s starts at 0.5 and runs for 2.0
        // - 1 = 1.0 s.
        EXPECT_EQ(after.clip.trimStart, c.trimmed ? 0.5 : c.start) << c.name;
        EXPECT_EQ(after.clip.trimLength, c.trimmed ? std::optional<double>(c.seconds - 1) : c.length) << c.name;
        EXPECT_EQ(project.photos[1], outside) << "a clip outside the new film";
    }

    Project project = Project::make(QStringLiteral("P"), QString());
    ProjectPhoto item = videoItem(QStringLiteral("a.mov"));
    project.photos = {item};
    BuildBlueprint smart = namedBlueprint(QStringLiteral("Smart"));
    smart.trimPolicy = BuildBlueprint::TrimPolicy::smartWindow;
    FilmBuild::applyBuildAndPreview(project, buildFormat, smart, {item.id}, {{FilmBuild::durationKey({item.id, item.path}), 9}});
    EXPECT_EQ(project.photos[0].clip.trimStart, 0) << "only the open-wide policy trims";
    // The cut is written under any trim policy; only the trim step is skipped.
    EXPECT_EQ(project.horizontalCut, QList<QUuid>{item.id});

    // The key below is still built from the old path, so the lookup for the replaced file finds no
    // length and the clip stays untrimmed.
    project.photos[0].path = QStringLiteral("/m/replaced.mov");
    project.horizontalCut = QList<QUuid>();
    FilmBuild::applyBuildAndPreview(project, buildFormat, namedBlueprint(QStringLiteral("Wide")), {item.id},
                                    {{FilmBuild::durationKey({item.id, item.path}), 9}});
    EXPECT_EQ(project.photos[0].clip.trimStart, 0) << "a length measured for another file is not used";
}

TEST(FilmBlueprintBuild, captionsComeFromTagsOnlyWhenTheBlueprintAsks)
{
    for (const bool fromTags : {true, false}) {
        Project project = Project::make(QStringLiteral("P"), QString());
        ProjectPhoto item = videoItem(QStringLiteral("a.mov"));
        MediaTag tag;
        tag.zone = QStringLiteral("K");
        tag.room = QStringLiteral("Kitchen");
        item.tag = tag;
        // Guards the true case: without a caption both sides would be empty and the comparison
        // would prove nothing.
        ASSERT_TRUE(tag.captionText());
        project.photos = {item};
        BuildBlueprint b = namedBlueprint(QStringLiteral("B"));
        b.captionsFromTags = fromTags;
        // Together with the empty length table this keeps trimming out of the test.
        b.trimPolicy = BuildBlueprint::TrimPolicy::aiPick;
        FilmBuild::applyBuildAndPreview(project, buildFormat, b, {item.id}, {});
        EXPECT_EQ(project.photos[0].horizontalOverlayText, fromTags ? tag.captionText() : std::nullopt) << fromTags;
    }
}
