/*
 * Checks Gzip::inflate on whole, damaged and oversized streams, in gzip's framing and in zlib's.
 * Most inputs come from one repeatable text, and the damaged ones are made by editing known places
 * in the gzip layout: ten header bytes, the deflate data, then four bytes of checksum and four of
 * length. Failures are told apart by kind, damaged or tooLarge. With zlib's framing the tests also
 * look at the output that the error carries.
 */
#include "Platform/Gzip.h"
#include "support/SvgFixtures.h"

#include <QRandomGenerator>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// Text that compresses into back references, literals and, at level 9, dynamic codes.
QByteArray mixedText()
{
    QByteArray text;
    // The fixed seed makes every call return the same bytes, so the tests that call this share one
    // text and a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i)
        text += "<rect x='" + QByteArray::number(random.bounded(1000)) + "' fill='#ffb600'/>\n";
    for (int i = 0; i < 2000; ++i)
        text += char(random.bounded(256));
    return text;
}

// The member with every optional header field, ending in the header's own check: the low half
// of the CRC-32 of the header bytes before it.
QByteArray withHeaderFields(QByteArray member)
{
    // Byte 3 holds the flags: 4 for the extra field, 8 for the name, 16 for the comment and 2 for
    // the header check.
    member[3] = char(4 | 8 | 16 | 2);
    // The extra field starts with its length, 3, low byte first. Name and comment each end in a
    // null, 9 + 10 = 19 bytes; the lengths are spelled out because a plain literal would stop at
    // the first null.
    member.insert(10, QByteArray("\x03\x00", 2) + "xyz" + QByteArray("logo.svg\0a comment\0", 19));
    const qsizetype headerEnd = 10 + 2 + 3 + 19;
    // Computed after the edits above, because the check covers the new flags and fields too: bytes
    // 0 to 33.
    const uLong check = crc32(0, reinterpret_cast<const Bytef*>(member.constData()), uInt(headerEnd));
    const char low[] = {char(check & 0xFF), char((check >> 8) & 0xFF)};
    member.insert(headerEnd, QByteArray(low, 2));
    return member;
}

}  // namespace

TEST(GzipTest, inflatesEveryKindOfBlockAndEveryMember)
{
    const QByteArray text = mixedText();
    // zlib's level 0 stores the data as it is; the others compress it with growing effort.
    for (const int level : {0, 1, 6, 9}) {
        const auto inflated = Gzip::inflate(SvgFixtures::gzipped(text, level), 1 << 20);
        ASSERT_TRUE(inflated.has_value()) << "level " << level << ": " << inflated.error().detail.toStdString();
        EXPECT_EQ(*inflated, text) << "level " << level;
    }
    // Members follow one another, as gzip writes an appended file; an empty one is allowed.
    const auto members = Gzip::inflate(SvgFixtures::gzipped("first ") + SvgFixtures::gzipped("") + SvgFixtures::gzipped("second"), 100);
    // A failure turns into the text "failed", so it shows as a plain mismatch.
    EXPECT_EQ(members.value_or("failed"), QByteArray("first second"));

    // The optional header fields are passed over: extra field, name, comment and header check.
    const QByteArray fields = withHeaderFields(SvgFixtures::gzipped("logo"));
    EXPECT_EQ(Gzip::inflate(fields, 100).value_or("failed"), QByteArray("logo"));
    EXPECT_TRUE(Gzip::recognises(fields));
    EXPECT_FALSE(Gzip::recognises("<svg"));
}

TEST(GzipTest, refusesDamageAndStopsAtTheCapWithoutReadingOn)
{
    const QByteArray good = SvgFixtures::gzipped(mixedText());
    // Works on a fresh copy, so each case carries one changed byte and good stays whole.
    auto with = [&](qsizetype at, char byte) {
        QByteArray bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Byte 2 is the method and byte 3 the flags. The checksum starts eight bytes from the end, and
    // the last byte is the highest of the length. In the unknown block type, 7 is binary 111: the
    // last-block bit, then type 3, which deflate reserves.
    const Case damaged[] = {
        {"no gzip at all", "<svg/>"},
        {"another method", with(2, 7)},
        {"reserved flags", with(3, char(0x20))},
        {"a flipped checksum bit", with(good.size() - 8, char(good[good.size() - 8] ^ 1))},
        {"a wrong length", with(good.size() - 1, char(good[good.size() - 1] ^ 1))},
        {"cut short in the data", good.left(good.size() / 2)},
        {"cut short in the trailer", good.left(good.size() - 3)},
        {"only a header", good.left(10)},
        {"bytes after the last member", good + "junk"},
        {"an unknown block type", SvgFixtures::gzipped("x").replace(10, 1, "\x07", 1)},
        {"a header check that does not match", [] {
             QByteArray bytes = withHeaderFields(SvgFixtures::gzipped("logo"));
             // Byte 34 is the first of the two check bytes, so the fields stay intact and only the
             // check disagrees.
             bytes[10 + 2 + 3 + 19] ^= 1;
             return bytes;
         }()},
        {"a damaged second member", SvgFixtures::gzipped("first") + SvgFixtures::gzipped("second").left(12)},
    };
    for (const Case& c : damaged) {
        const auto inflated = Gzip::inflate(c.bytes, 1 << 20);
        ASSERT_FALSE(inflated.has_value()) << c.name;
        EXPECT_EQ(inflated.error().kind, Gzip::Error::Kind::damaged) << c.name;
        EXPECT_FALSE(inflated.error().detail.isEmpty()) << c.name;
    }

    // A bomb: 8 MiB of one byte in a few kilobytes, refused at a 1 MiB cap.
    const QByteArray bomb = SvgFixtures::gzipped(QByteArray(8 << 20, ' '));
    // Shows that the input itself is far below the cap, so the refusal must come from the size of
    // the output.
    ASSERT_LT(bomb.size(), 64 * 1024);
    const auto capped = Gzip::inflate(bomb, 1 << 20);
    ASSERT_FALSE(capped.has_value());
    EXPECT_EQ(capped.error().kind, Gzip::Error::Kind::tooLarge);
    // The cap is inclusive: five bytes fit a cap of 5, six do not.
    EXPECT_EQ(Gzip::inflate(SvgFixtures::gzipped("12345"), 5).value_or("failed"), QByteArray("12345"));
    EXPECT_FALSE(Gzip::inflate(SvgFixtures::gzipped("123456"), 5).has_value());
}

namespace {

QByteArray zlibDeflated(const QByteArray& text)
{
    // compressBound gives the worst-case size. compress reads size as the room available and
    // overwrites it with the length used, to which the buffer is then cut.
    QByteArray out(qsizetype(compressBound(uLong(text.size()))), Qt::Uninitialized);
    uLongf size = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()));
    out.truncate(qsizetype(size));
    return out;
}

}  // namespace

// zlib's framing, as a PNG's compressed text holds it; a failure keeps what came out before it,
// never more than the cap.
TEST(GzipTest, inflatesZlibStreamsAndKeepsWhatCameOutBeforeAFailure)
{
    const QByteArray text = mixedText();
    const QByteArray stream = zlibDeflated(text);
    EXPECT_EQ(Gzip::inflate(stream, 1 << 20, Gzip::Framing::zlib).value_or("failed"), text);
    EXPECT_FALSE(Gzip::inflate(stream, 1 << 20).has_value()) << "zlib's framing is no gzip";
    EXPECT_FALSE(Gzip::inflate(SvgFixtures::gzipped(text), 1 << 20, Gzip::Framing::zlib).has_value()) << "nor gzip's zlib";

    struct Case {
        const char* name;
        QByteArray bytes;
        qsizetype cap;
        Gzip::Error::Kind kind;
        qsizetype kept;  // -1: some, less than the whole text
    };
    // zlib's stream ends in a four-byte checksum, so without it the whole text has already come
    // out. A second stream is refused here, whereas gzip members may follow one another.
    const Case failures[] = {
        {"past the cap", stream, 1000, Gzip::Error::Kind::tooLarge, 1000},
        {"cut short", stream.first(stream.size() / 2), 1 << 20, Gzip::Error::Kind::damaged, -1},
        {"no checksum", stream.chopped(4), 1 << 20, Gzip::Error::Kind::damaged, text.size()},
        {"bytes after the stream", stream + stream, 1 << 20, Gzip::Error::Kind::damaged, text.size()},
        {"nothing", {}, 1 << 20, Gzip::Error::Kind::damaged, 0},
    };
    for (const Case& c : failures) {
        const auto inflated = Gzip::inflate(c.bytes, c.cap, Gzip::Framing::zlib);
        ASSERT_FALSE(inflated.has_value()) << c.name;
        EXPECT_EQ(inflated.error().kind, c.kind) << c.name;
        // Refers into inflated, so it is valid only within this turn of the loop.
        const QByteArray& kept = inflated.error().inflated;
        EXPECT_TRUE(text.startsWith(kept)) << c.name;
        if (c.kept < 0) {
            EXPECT_GT(kept.size(), 0) << c.name;
            EXPECT_LT(kept.size(), text.size()) << c.name;
        } else {
            EXPECT_EQ(kept.size(), c.kept) << c.name;
        }
    }
}
