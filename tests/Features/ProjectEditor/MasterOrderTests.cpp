/*
 * Checks how a listing's media are put in order (by name, by date, reversed, or by a proposed list
 * of ids) and where the dates come from. The ordering tests use made-up paths with no files behind
 * them and mostly compare plain file names. The capture-time tests write files into a temporary
 * folder, one of them with a hand-built EXIF block.
 */
#include "Features/ProjectEditor/MasterOrder.h"

#include "support/TempAppRoot.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QList<ProjectPhoto> itemsNamed(const QStringList& names)
{
    QList<ProjectPhoto> items;
    for (const QString& name : names)
        items.append(ProjectPhoto::make(QStringLiteral("/shoot/") + name, MediaKind::still));
    return items;
}

QStringList namesOf(const QList<ProjectPhoto>& items)
{
    QStringList names;
    for (const ProjectPhoto& item : items)
        names.append(item.path.section(QLatin1Char('/'), -1));
    return names;
}

// A small JPEG whose EXIF says when it was taken, as a camera writes it.
QByteArray jpegTakenAt(const QByteArray& when)
{
    // The explicit length keeps the closing zero byte, which belongs to the TIFF header and would
    // be lost if the text were read as a C string.
    QByteArray tiff("II*\0", 4);
    // Little-endian, as the II mark declares; the JPEG segment length further down is big-endian.
    auto u16 = [&](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)); u16(quint16(v >> 16)); };
    // Offsets count from the start of the TIFF header. IFD0 starts at 8 and takes 2 + 12 + 4
    // bytes, so the EXIF IFD starts at 26, and by the same sum its text at 44. Adding an entry
    // moves both.
    u32(8);
    u16(1);                                    // IFD0: one entry, the EXIF pointer
    u16(0x8769), u16(4), u32(1), u32(26), u32(0);
    u16(1);                                    // EXIF IFD: DateTimeOriginal
    u16(0x9003), u16(2), u32(20), u32(44), u32(0);
    // 19 characters and the closing zero make the 20 bytes that the entry declares.
    tiff.append(when.left(19)).append('\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker: 6 + 64 + 2 = 72 for a full date.
    const quint16 length = quint16(payload.size() + 2);
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(payload);

    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    image.save(&jpeg, "JPEG");
    QByteArray bytes = jpeg.data();
    // Goes in behind the two-byte start-of-image marker, which must stay first in a JPEG.
    bytes.insert(2, app1);
    return bytes;
}

}  // namespace

TEST(MasterOrderTest, namesSortAsAFileBrowserDoesAndEqualNamesKeepTheirOrder)
{
    struct Case {
        QStringList names;
        bool ascending;
        QStringList expected;
    };
    // Digits compare as numbers and letter case is ignored, so img_2 falls between IMG_1 and
    // IMG_10. A and a count as equal: descending turns unequal names round but leaves equal ones
    // as they came.
    const QList<Case> cases = {
        {{"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg"}, true, {"IMG_1.jpg", "img_2.jpg", "IMG_10.jpg"}},
        {{"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg"}, false, {"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg"}},
        {{"b.jpg", "A.jpg", "a.jpg"}, true, {"A.jpg", "a.jpg", "b.jpg"}},
        {{"b.jpg", "a.jpg", "A.jpg"}, false, {"b.jpg", "a.jpg", "A.jpg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(MasterOrder::byName(itemsNamed(c.names), c.ascending)), c.expected) << c.names.join(' ').toStdString();
    // Same name in two folders: the folders do not decide.
    QList<ProjectPhoto> twins = itemsNamed({"x.jpg"});
    // First in the list but last by path, so a tie broken by folder would put /shoot/x.jpg first
    // and fail.
    twins.prepend(ProjectPhoto::make(QStringLiteral("/z/x.jpg"), MediaKind::still));
    EXPECT_EQ(MasterOrder::byName(twins, true).first().path, QStringLiteral("/z/x.jpg"));
}

TEST(MasterOrderTest, datesSortBothWaysWithUndatedItemsInTheDistantPast)
{
    const QList<ProjectPhoto> items = itemsNamed({"late", "undated", "early", "alsoEarly"});
    const QDateTime base(QDate(2024, 5, 1), QTime(9, 0));
    // early and alsoEarly share one time, to show that ties keep the listing's order in both
    // directions.
    const MasterOrder::Dates dates = {
        {items[0].id, base.addDays(2)}, {items[2].id, base}, {items[3].id, base}, {items[1].id, QDateTime()}};
    EXPECT_EQ(namesOf(MasterOrder::byDate(items, dates, true)), QStringList({"undated", "early", "alsoEarly", "late"}));
    EXPECT_EQ(namesOf(MasterOrder::byDate(items, dates, false)), QStringList({"late", "early", "alsoEarly", "undated"}));
}

TEST(MasterOrderTest, reversingTwiceGivesBackTheOrder)
{
    const QList<ProjectPhoto> items = itemsNamed({"a", "b", "c"});
    EXPECT_EQ(namesOf(MasterOrder::reversed(items)), QStringList({"c", "b", "a"}));
    EXPECT_EQ(MasterOrder::reversed(MasterOrder::reversed(items)), items);
}

TEST(MasterOrderTest, aProposalIsMergedIntoTheListingAsItIsNow)
{
    const QList<ProjectPhoto> items = itemsNamed({"a", "b", "c", "d", "e"});
    // Leaves out b and d, names an item since removed and one twice.
    const QList<QUuid> proposal = {items[4].id, QUuid::createUuid(), items[0].id, items[2].id, items[4].id};
    // e, a and c lead as proposed, the unknown id and the second e are dropped, and b and d follow
    // in listing order.
    const auto merged = MasterOrder::merged(items, proposal);
    ASSERT_TRUE(merged);
    EXPECT_EQ(namesOf(*merged), QStringList({"e", "a", "c", "b", "d"}));
    EXPECT_EQ(namesOf(*MasterOrder::merged(items, {})), namesOf(items));
}

TEST(MasterOrderTest, cameraTimesAreReadAndMalformedOnesRefused)
{
    EXPECT_EQ(MasterOrder::exifTime(QStringLiteral("2024:05:01 14:03:22")),
              QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22)));
    for (const char* bad : {"", "    :  :     :  :  ", "2024-05-01 14:03:22", "2024:13:01 14:03:22", "garbage"})
        EXPECT_FALSE(MasterOrder::exifTime(QString::fromLatin1(bad))) << bad;
}

TEST(MasterOrderTest, aStillsCaptureTimeComesBeforeItsFileDates)
{
    TempAppRoot root;
    const QString path = root.path() + QStringLiteral("/taken.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpegTakenAt("2021:07:08 09:10:11"));
    file.close();
    // The file was written just now, so a 2021 time can only have come from its EXIF.
    EXPECT_EQ(MasterOrder::takenAt(ProjectPhoto::make(path, MediaKind::still)),
              QDateTime(QDate(2021, 7, 8), QTime(9, 10, 11)));
}

TEST(MasterOrderTest, withoutACaptureTimeTheFileDateServesAndAMissingFileHasNone)
{
    TempAppRoot root;
    const QString path = root.path() + QStringLiteral("/plain.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a picture");
    file.close();
    const QDateTime stamp(QDate(2019, 3, 4), QTime(5, 6, 7));
    // ReadWrite keeps the contents, where WriteOnly alone would truncate them. The first handle is
    // closed by now, so no late flush moves the time being set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    const ProjectPhoto plain = ProjectPhoto::make(path, MediaKind::still);
    const ProjectPhoto gone = ProjectPhoto::make(root.path() + QStringLiteral("/moved.jpg"), MediaKind::still);
    const auto taken = MasterOrder::takenAt(plain);
    ASSERT_TRUE(taken);
    // Birth time when the file system keeps one, else the modification time set above.
    EXPECT_TRUE(*taken == stamp || *taken > stamp);
    EXPECT_FALSE(MasterOrder::takenAt(gone));
    const MasterOrder::Dates dates = MasterOrder::takenDates({gone, plain});
    // The missing file gets no entry at all, not one with a null date.
    EXPECT_EQ(dates.size(), 1);
    EXPECT_TRUE(dates.contains(plain.id));
}
