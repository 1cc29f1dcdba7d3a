/*
 * Follows a memory card's contents through the import helpers: which mounted volumes count as
 * cards, how files get dates and an order, how dates are split into groups, and how a group is
 * described. The cases build on shared helpers that lay out times from nine o'clock on one fixed
 * day, so expected ranges and texts can be worked out by hand. Detection and one dating case use
 * real files under a temporary root; the rest works on plain values.
 */
#include "Support/CardIngest.h"
#include "support/TempAppRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using CardIngest::Range;

// Passed explicitly so that the expected times and month names do not depend on the locale of the
// machine running the tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);

QDateTime nineAnd(int seconds)
{
    return QDateTime(QDate(2025, 3, 5), QTime(9, 0)).addSecs(seconds);
}

// Gaps are seconds between neighbours, so n gaps give n + 1 dates and an empty list still gives
// one. That is why the cases without dates pass {} instead of calling this. A negative gap steps
// back in time.
QList<QDateTime> datesWithGaps(std::initializer_list<int> gaps)
{
    QList<QDateTime> dates{nineAnd(0)};
    for (int gap : gaps)
        dates.append(dates.last().addSecs(gap));
    return dates;
}

TEST(CardIngestSplitTest, byGapsAndByCount)
{
    const struct {
        const char* name;
        QList<QDateTime> dates;
        std::optional<int> groups;
        // Ranges are half-open index pairs. Without a count, a gap above 2700 seconds cuts. With a
        // count, the largest gaps cut: 600, 3000, 900 in two groups cuts at 3000, between indexes
        // 1 and 2, giving {0, 2} and {2, 4}; a third group also cuts at 900. The count is held
        // between one and the number of dates.
        QList<Range> expected;
    } cases[] = {
        {"9:00, 9:10, 10:00", datesWithGaps({600, 3000}), std::nullopt, {{0, 2}, {2, 3}}},
        {"exactly the shoot gap", datesWithGaps({2700}), std::nullopt, {{0, 2}}},
        {"a second over", datesWithGaps({2701}), std::nullopt, {{0, 1}, {1, 2}}},
        {"two groups", datesWithGaps({600, 3000, 900}), 2, {{0, 2}, {2, 4}}},
        {"three groups", datesWithGaps({600, 3000, 900}), 3, {{0, 2}, {2, 3}, {3, 4}}},
        {"ties cut lower positions first", datesWithGaps({60, 60, 60}), 3, {{0, 1}, {1, 2}, {2, 4}}},
        {"more groups than dates", datesWithGaps({60, 60}), 9, {{0, 1}, {1, 2}, {2, 3}}},
        {"one group", datesWithGaps({6000, 6000}), 1, {{0, 3}}},
        {"zero groups", datesWithGaps({6000}), 0, {{0, 2}}},
        {"negative groups", datesWithGaps({6000}), -2, {{0, 2}}},
        {"single date", datesWithGaps({}), std::nullopt, {{0, 1}}},
        {"no dates", {}, std::nullopt, {}},
        {"no dates with a count", {}, 3, {}},
        {"backwards never cuts", datesWithGaps({-9000, 60}), std::nullopt, {{0, 3}}},
        {"backwards ranks last", datesWithGaps({-9000, 60}), 2, {{0, 2}, {2, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardIngest::split(c.dates, c.groups), c.expected) << c.name;
}

TEST(CardIngestDetectTest, whichVolumesAreCards)
{
    TempAppRoot root;
    const QString stick = root.filePath(QStringLiteral("media/STICK"));
    const QString camera = root.filePath(QStringLiteral("media/EOS_DIGITAL"));
    const QString backup = root.filePath(QStringLiteral("media/Backup"));
    const QString system = root.filePath(QStringLiteral("system"));
    root.writeFile(QStringLiteral("media/EOS_DIGITAL/DCIM/100CANON/IMG_1.JPG"), "x");
    root.writeFile(QStringLiteral("system/DCIM/keep.txt"), "x");
    QDir().mkpath(stick);
    QDir().mkpath(backup);

    // The camera and the first backup entry carry the same flags, but the camera has a DCIM folder
    // and is expected as a card. The system volume has one too and is still left out. The backup
    // path appears twice, and the expected name Dock shows that the entry with unset flags is the
    // one accepted. A volume without a name takes its folder's name.
    const QList<MountedVolume> volumes{
        {stick, QStringLiteral("KINGSTON"), true, false, false},
        {camera, std::nullopt, false, false, false},
        {backup, QStringLiteral("Backup"), false, false, false},
        {system, QStringLiteral("Root"), true, true, true},
        {backup, QStringLiteral("Dock"), std::nullopt, true, std::nullopt},
    };
    const auto cards = CardIngest::detectCards(volumes);
    EXPECT_EQ(cards, (QList<CardIngest::Card>{{stick, QStringLiteral("KINGSTON")},
                                              {camera, QStringLiteral("EOS_DIGITAL")},
                                              {backup, QStringLiteral("Dock")}}));
    EXPECT_EQ(cards.first().id(), stick);
}

TEST(CardIngestDatesTest, oldestFirstStableAndOnlyDatedFiles)
{
    const QMap<QString, QDateTime> dates{{QStringLiteral("/card/b.MOV"), nineAnd(60)},
                                         {QStringLiteral("/card/a.jpg"), nineAnd(0)},
                                         {QStringLiteral("/card/c.jpg"), nineAnd(60)}};
    // An empty result means that the file has no date, and such a file, here x.jpg, must drop out
    // of the list.
    const auto reader = [&](const QString& path) -> std::optional<QDateTime> {
        if (dates.contains(path))
            return dates.value(path);
        return std::nullopt;
    };
    // c.jpg and b.MOV share one instant and c.jpg is given first, so it must stay first; breaking
    // the tie by name would swap them.
    const auto clips = CardIngest::datedClips(
        {QStringLiteral("/card/c.jpg"), QStringLiteral("/card/x.jpg"), QStringLiteral("/card/b.MOV"), QStringLiteral("/card/a.jpg")},
        reader);
    EXPECT_EQ(clips, (QList<CardIngest::Clip>{{QStringLiteral("/card/a.jpg"), nineAnd(0), false},
                                              {QStringLiteral("/card/c.jpg"), nineAnd(60), false},
                                              {QStringLiteral("/card/b.MOV"), nineAnd(60), true}}));

    TempAppRoot root;
    const QString real = root.writeFile(QStringLiteral("DCIM/IMG_1.JPG"), "x");
    // Without a reader argument the date comes from the file on disk. The single byte written
    // there can hold no embedded date, yet a valid one is expected, while the missing file is
    // dropped.
    const auto fromDisk = CardIngest::datedClips({real, root.filePath(QStringLiteral("DCIM/gone.JPG"))});
    ASSERT_EQ(fromDisk.size(), 1);
    EXPECT_TRUE(fromDisk.first().date.isValid());
}

TEST(CardIngestTextsTest, summaryAndName)
{
    const auto clip = [](int seconds, bool video) {
        return CardIngest::Clip{QStringLiteral("/card/f"), nineAnd(seconds), video};
    };
    EXPECT_EQ(CardIngest::summary({}, english), QString());

    // Three of the four are videos, which count as clips, and the last lies 5400 seconds after
    // nine, hence 10:30. The parts are compared separately, which leaves open what follows each
    // time.
    const QString mixed = CardIngest::summary({clip(0, true), clip(60, false), clip(3000, true), clip(5400, true)}, english);
    EXPECT_TRUE(mixed.endsWith(QStringLiteral(" · 3 clips · 1 photo"))) << mixed.toStdString();
    EXPECT_TRUE(mixed.startsWith(QStringLiteral("9:00"))) << mixed.toStdString();
    EXPECT_TRUE(mixed.contains(QStringLiteral(" – 10:30"))) << mixed.toStdString();

    // A count of one takes the singular, and a kind with no files is not mentioned at all.
    const QString oneVideo = CardIngest::summary({clip(0, true)}, english);
    EXPECT_TRUE(oneVideo.endsWith(QStringLiteral(" · 1 clip"))) << oneVideo.toStdString();
    EXPECT_FALSE(oneVideo.contains(QStringLiteral("–"))) << "a single instant is one time";
    const QString stills = CardIngest::summary({clip(0, false), clip(60, false)}, english);
    EXPECT_TRUE(stills.endsWith(QStringLiteral(" · 2 photos"))) << stills.toStdString();
    EXPECT_FALSE(stills.contains(QStringLiteral("clip")));

    EXPECT_EQ(CardIngest::defaultName(QDateTime(QDate(2025, 3, 5), QTime(14, 14)), english),
              QStringLiteral("Card Mar 5 · 2:14 PM"));
}

}  // namespace
