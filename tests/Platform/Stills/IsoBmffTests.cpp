/*
 * Builds small box files in memory and checks which XMP packet findXmpPacket returns from them. A
 * packet may sit in a top-level uuid box or in XMP_ under moov and udta. Most cases go through
 * find, which wraps the bytes in a buffer; the last test goes by path instead.
 */
#include "Platform/Stills/IsoBmff.h"
#include "support/BoxFixtures.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BoxFixtures;

namespace {

// Taken by value because QBuffer needs bytes it may point at and change, and the copy outlives the
// walk.
std::optional<QByteArray> find(QByteArray bytes, const IsoBmff::Limits& limits = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return IsoBmff::findXmpPacket(buffer, limits);
}

// The explicit length of 16 keeps the zero bytes, at which a plain C string would end.
const QByteArray kFtyp = box("ftyp", QByteArray("isom\0\0\0\0isommp42", 16));

// The boxes ahead of udta and XMP_ make the walk step over siblings at both levels.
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
    // With both places filled the uuid packet wins though it comes later, so a find in udta cannot
    // end the walk. A size of 0 means that the box runs to the end of the file.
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
    // A size of 4 is less than the 8-byte header. The literal is split because \x04 would
    // otherwise take in the f of free as another hex digit.
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\x04""free", 8) + uuidBox(xmpUuid(), packet)));
    // A child that overruns its parent stops the walk inside it.
    EXPECT_FALSE(find(box("moov", QByteArray("\0\0\1\0udta", 8) + box("XMP_", packet))));
    // A truncated 64-bit header or user type.
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\1moov\0\0", 10)));
    // The box claims 32 bytes, but the file ends two bytes into its 16-byte user type.
    EXPECT_FALSE(find(kFtyp + QByteArray("\0\0\0\x20uuid\xBE\x7A", 10)));

    // What was found before the damage still counts.
    EXPECT_EQ(find(kFtyp + moovWithXmp(packet) + QByteArray("\0\0\0\x02junk", 8)), packet);

    // Size caps: the payload, and the number of boxes visited before the packet.
    IsoBmff::Limits small;
    // The packet has six bytes, one more than this cap.
    small.maxPayloadBytes = 5;
    EXPECT_FALSE(find(kFtyp + uuidBox(xmpUuid(), packet), small));
    QByteArray padded = kFtyp;
    // The packet's box comes after ftyp and 50 others, so a limit of 20 ends the walk among the
    // padding while the default limits reach it.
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
    // Closing flushes the buffered bytes, without which the read by path could find the file still
    // empty.
    file.close();
    EXPECT_EQ(IsoBmff::findXmpPacket(path), QByteArray("<p/>"));
    EXPECT_FALSE(IsoBmff::findXmpPacket(dir.filePath(QStringLiteral("missing.mp4"))));
}
