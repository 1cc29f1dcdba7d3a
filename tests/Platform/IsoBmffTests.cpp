#include "Platform/IsoBmff.h"
#include "support/BoxFixtures.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BoxFixtures;

namespace {

std::optional<QByteArray> find(QByteArray bytes, const IsoBmff::Limits& limits = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return IsoBmff::findXmpPacket(buffer, limits);
}

const QByteArray kFtyp = box("ftyp", QByteArray("isom\0\0\0\0isommp42", 16));

QByteArray moovWithXmp(const QByteArray& packet)
{
    return box("moov", box("mvhd", QByteArray(100, '\0')) + box("udta", box("\xA9nam", "x") + box("XMP_", packet)));
}

}  // namespace

TEST(IsoBmffTest, findsThePacketInEitherPlaceAndPrefersTheUuidBox)
{
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QByteArray> packet;
    };
    const Case cases[] = {
        {"uuid at top level", kFtyp + box("mdat", "abc") + uuidBox(xmpUuid(), "<uuid/>"), QByteArray("<uuid/>")},
        {"moov/udta/XMP_", kFtyp + moovWithXmp("<udta/>") + box("mdat", "abc"), QByteArray("<udta/>")},
        {"both, moov first", kFtyp + moovWithXmp("<udta/>") + uuidBox(xmpUuid(), "<uuid/>"), QByteArray("<uuid/>")},
        {"other uuid ignored", kFtyp + uuidBox(QByteArray(16, 'u'), "<no/>"), std::nullopt},
        {"XMP_ outside udta ignored", kFtyp + box("moov", box("XMP_", "<no/>")), std::nullopt},
        {"64-bit sizes", kFtyp + largeBox("moov", box("udta", largeBox("XMP_", "<big/>"))), QByteArray("<big/>")},
        {"last box runs to the end", kFtyp + QByteArray("\0\0\0\0uuid", 8) + xmpUuid() + "<end/>", QByteArray("<end/>")},
        {"no packet", kFtyp + box("moov", box("mvhd", "x")), std::nullopt},
        {"empty file", QByteArray(), std::nullopt},
        {"not a box file", QByteArray("\xFF\xD8\xFF\xE0 plain JPEG bytes, not boxes"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.file), c.packet) << c.name;
}

TEST(IsoBmffTest, damagedOrHostileFilesEndTheWalkWithoutReadingPastTheirBounds)
{
    const QByteArray packet = "<xmp/>";
    // A box claiming more bytes than its container holds, or fewer than its own header.
    EXPECT_FALSE(find(kFtyp + QByteArray("\x7F\xFF\xFF\xFFmoov", 8) + moovWithXmp(packet)));
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\x04""free", 8) + uuidBox(xmpUuid(), packet)));
    // A child that overruns its parent stops the walk inside it.
    EXPECT_FALSE(find(box("moov", QByteArray("\0\0\1\0udta", 8) + box("XMP_", packet))));
    // A truncated 64-bit header or user type.
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\1moov\0\0", 10)));
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\x20uuid\xBE\x7A", 10)));

    // What was found before the damage still counts.
    EXPECT_EQ(find(kFtyp + moovWithXmp(packet) + QByteArray("\0\0\0\x02junk", 8)), packet);

    // Size caps: the payload, and the number of boxes visited before the packet.
    IsoBmff::Limits small;
    small.maxPayloadBytes = 5;
    EXPECT_FALSE(find(kFtyp + uuidBox(xmpUuid(), packet), small));
    QByteArray padded = kFtyp;
    for (int i = 0; i < 50; ++i)
        padded += box("free", {});
    padded += uuidBox(xmpUuid(), packet);
    IsoBmff::Limits few;
    few.maxBoxes = 20;
    EXPECT_FALSE(find(padded, few));
    EXPECT_EQ(find(padded), packet);
}

TEST(IsoBmffTest, readsFilesByPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mov"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kFtyp + moovWithXmp("<p/>"));
    file.close();
    EXPECT_EQ(IsoBmff::findXmpPacket(path), QByteArray("<p/>"));
    EXPECT_FALSE(IsoBmff::findXmpPacket(dir.filePath(QStringLiteral("missing.mp4"))));
}

// Only top-level fragments count, the walk ends at damage or at its cap, and what it reached is
// what it judges.
TEST(IsoBmffTest, countsTheTopLevelFragmentsUpToDamageOrTheCap)
{
    const QByteArray fragment = box("moof", box("mfhd", QByteArray(8, '\0'))) + box("mdat", QByteArray(40, '\x01'));
    // Segment indexes of either version, listing 3 and 700 segments, and one cut off.
    const QByteArray index0 = QByteArray(22, '\0') + QByteArray("\0\x03", 2) + QByteArray(36, '\0');
    const QByteArray index1 = QByteArray(1, '\1') + QByteArray(29, '\0') + QByteArray("\x02\xBC", 2);
    QByteArray bytes = kFtyp + box("moov", box("moof", {}) + box("sidx", index0) + box("mvex", {})) + box("sidx", index0)
                       + box("sidx", index1) + box("sidx", index1.left(20));
    for (int i = 0; i < 5; ++i)
        bytes += fragment;
    const qint64 whole = bytes.size();

    const auto count = [](QByteArray data, int cap = IsoBmff::kMaxTopLevelBoxes) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return IsoBmff::countFragments(buffer, cap);
    };
    IsoBmff::Fragments all = count(bytes);
    EXPECT_EQ(all.count, 5) << "a moof inside another box is not a fragment of the file";
    EXPECT_EQ(all.references, 703);
    EXPECT_EQ(all.bytesWalked, whole);

    const IsoBmff::Fragments cut = count(bytes + fragment.left(20));
    EXPECT_EQ(cut.count, 5);
    EXPECT_EQ(cut.bytesWalked, whole);

    const IsoBmff::Fragments capped = count(bytes, 7);  // ftyp, moov, three indexes, one fragment
    EXPECT_EQ(capped.count, 1);
    EXPECT_LT(capped.bytesWalked, whole);

    std::stop_source stop;
    stop.request_stop();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_LT(IsoBmff::countFragments(buffer, IsoBmff::kMaxTopLevelBoxes, stop.get_token()).count, 5);
}

// Real fragmented clips, however finely cut and indexed, are never judged damaged; thousands of
// fragments that carry next to nothing are, and so are fragments beside more segment references
// than FFmpeg can look through in a few seconds.
TEST(IsoBmffTest, onlyFragmentsNoRealClipHoldsAreImplausible)
{
    struct Case {
        const char* name;
        qint64 fragments;
        qint64 bytes;
        qint64 references;
        bool implausible;
    };
    const QList<Case> cases = {
        {"ten minutes at 30 fps, a fragment each two seconds, indexed", 300, qint64(600) << 20, 300, false},
        {"ten minutes at 60 fps, a fragment a frame, 1 Mb/s", 36000, qint64(75) << 20, 0, false},
        {"ten minutes at 30 fps, a fragment a frame, each indexed", 18000, qint64(40) << 20, 18000, false},
        {"ten minutes of 64 kb/s sound, a fragment an AAC frame", 28125, 4'800'000 + 28125 * 110, 0, false},
        {"a few hundred nearly empty fragments", 400, 400 * 120, 0, false},
        {"11,000 fragments in 1.3 MB", 11000, 1'300'000, 0, true},
        {"a million eight-byte boxes, half of them fragments", 500'000, 8'000'000, 0, true},
        {"4,000 fragments beside 262,140 references", 4000, 3'700'000, 262'140, true},
    };
    for (const Case& c : cases) {
        const IsoBmff::Fragments fragments{c.fragments, c.bytes, c.references};
        EXPECT_EQ(IsoBmff::implausiblyFragmented(fragments), c.implausible) << c.name;
    }
}
