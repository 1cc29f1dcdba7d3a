/*
 * Checks the Xmp functions from outside: packets go in as raw bytes or inside PNG and JPEG files,
 * and the properties that come back are compared with expected XmpProperty values. The stills are
 * generated in a temporary directory for the test at hand, then read directly or after a trip
 * through Xmp::writeCopy. The byte builders further down place a packet in its container by hand,
 * so a test decides the encoding, compression and size itself. Expected failures are judged by the
 * ImageError they carry: its code, path or message.
 */
#include "Platform/Xmp/Xmp.h"
#include "support/BoxFixtures.h"
#include "support/StillFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace StillFixtures;

namespace {

// The packets spelled out as literals below declare this same URI for the probe prefix. The two
// must stay equal, since XMP identifies a property by its namespace URI and the prefix is just an
// alias for it.
const XmpNamespace kProbe{QStringLiteral("http://ns.quintara.test/probe/1.0/"), QStringLiteral("probe")};

XmpProperty text(const char* path, const char* value)
{
    return XmpProperty{QString::fromUtf8(path), {QString::fromUtf8(value)}, false};
}

// Sets the last member to true where text sets it to false, which marks the values as an array
// rather than one plain value.
XmpProperty bag(const char* path, QStringList values)
{
    return XmpProperty{QString::fromUtf8(path), std::move(values), true};
}

// A failed read and a missing path both give an empty optional. A comparison with an expected
// property therefore fails in either case, but a check that a property is absent needs a separate
// check first that the read succeeded.
std::optional<XmpProperty> property(const std::expected<QList<XmpProperty>, ImageError>& properties, const char* path)
{
    if (properties)
        for (const XmpProperty& p : *properties)
            if (p.path == QLatin1StringView(path))
                return p;
    return std::nullopt;
}

// Naming the probe prefix in the second member clears the probe properties already in the source
// before the new ones are written. Tests that want older probe properties to survive build an
// XmpUpdate with that member empty.
XmpUpdate probeUpdate(QList<XmpProperty> properties)
{
    return XmpUpdate{{kProbe}, {kProbe.prefix}, std::move(properties)};
}

}  // namespace

// The parameter is the format name handed to writeStill, and the test also picks its file
// extension, image data extractor and expected MIME type by it.
class XmpStillTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XmpStillTest, writeCopyMergesIntoTheMetadataAndKeepsTheImageDataByteForByte)
{
    QTemporaryDir dir;
    // Wrapping the parameter in a QByteArray compares the characters; comparing the two char
    // pointers would compare addresses.
    const bool jpeg = QByteArray(GetParam()) == "JPG";
    const QString source = dir.filePath(jpeg ? QStringLiteral("a.jpg") : QStringLiteral("a.png"));
    // Neither copy has a file extension, so the second write and the MIME check below have to
    // recognise the format from the contents.
    const QString earlier = dir.filePath(QStringLiteral("earlier"));
    const QString tagged = dir.filePath(QStringLiteral("tagged"));
    ASSERT_TRUE(writeStill(source, GetParam()));
    const QByteArray original = readAll(source);

    // Metadata of another tool and a probe property that a later write replaces.
    ASSERT_TRUE(Xmp::writeCopy(source, earlier,
                               XmpUpdate{{kProbe}, {}, {text("photoshop:City", "Austin"), text("probe:old", "stale")}})
                    .has_value());
    // The second write starts from the first one's output. It clears the probe prefix alone, so
    // probe:old must go while photoshop:City, which it does not mention, must stay.
    ASSERT_TRUE(Xmp::writeCopy(earlier, tagged,
                               probeUpdate({text("probe:zone", "K"), bag("dc:subject", {"zone:K", "code:K_02V"})}))
                    .has_value());

    EXPECT_EQ(readAll(source), original);
    const QByteArray written = readAll(tagged);
    if (jpeg)
        EXPECT_EQ(jpegScanData(written), jpegScanData(original));
    else
        EXPECT_EQ(pngImageData(written), pngImageData(original));
    // Two empty results would compare equal above, so this proves that the extractor found image
    // data at all.
    EXPECT_FALSE((jpeg ? jpegScanData(written) : pngImageData(written)).isEmpty());

    const auto read = Xmp::readImage(tagged);
    ASSERT_TRUE(read);
    EXPECT_EQ(property(read, "photoshop:City"), text("photoshop:City", "Austin"));
    EXPECT_EQ(property(read, "probe:zone"), text("probe:zone", "K"));
    EXPECT_EQ(property(read, "dc:subject"), bag("dc:subject", {"zone:K", "code:K_02V"}));
    EXPECT_FALSE(property(read, "probe:old")) << "cleared prefixes drop older properties";
    EXPECT_EQ(Xmp::imageMimeType(tagged), jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"));
}

INSTANTIATE_TEST_SUITE_P(Formats, XmpStillTest, ::testing::Values("JPG", "PNG"));

TEST(XmpTest, failedWritesLeaveTheDestinationAsItWas)
{
    QTemporaryDir dir;
    const QString notImage = dir.filePath(QStringLiteral("notes.jpg"));
    const QString destination = dir.filePath(QStringLiteral("out.jpg"));
    {
        // The block closes the file before the library opens it, so the buffered words are on disk
        // by then.
        QFile f(notImage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some words");
    }
    {
        QFile f(destination);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    const XmpUpdate update = probeUpdate({text("probe:zone", "K")});
    const auto garbage = Xmp::writeCopy(notImage, destination, update);
    ASSERT_FALSE(garbage.has_value());
    EXPECT_EQ(garbage.error().path, notImage) << "named by the source, not by the staging copy";
    EXPECT_FALSE(garbage.error().detail.isEmpty()) << "the library's own message";
    // The source does not exist here, whereas the one before exists but is no image. Both failures
    // must leave the same destination alone.
    const auto missing = Xmp::writeCopy(dir.filePath(QStringLiteral("missing.jpg")), destination, update);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ImageError::Code::openFailed);
    EXPECT_EQ(readAll(destination), QByteArray("previous"));
    // The two files are notes.jpg and out.jpg, since missing.jpg was never created. Hidden entries
    // are listed as well, so a leftover with a leading dot would be counted. This must run before
    // plain.png is added below.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no staging file left behind";

    for (const auto& failure : {Xmp::readImage(notImage).error(), Xmp::imageMimeType(notImage).error()}) {
        EXPECT_EQ(failure.path, notImage);
        EXPECT_FALSE(failure.detail.isEmpty()) << "the library's own message";
    }
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(writeStill(plain, "PNG"));
    const auto untagged = Xmp::readImage(plain);
    ASSERT_TRUE(untagged.has_value()) << "a still without XMP is no failure";
    EXPECT_TRUE(untagged->isEmpty());
}

TEST(XmpTest, parsesPacketsWithinBounds)
{
    const QByteArray packet = BoxFixtures::xmpPacket("http://ns.quintara.test/probe/1.0/", "probe", "zone", "K");
    EXPECT_EQ(property(Xmp::parsePacket(packet), "probe:zone"), text("probe:zone", "K"));
    // Zero bytes after the packet are padding and must not turn a good packet into a decode error.
    EXPECT_EQ(property(Xmp::parsePacket(packet + QByteArray(64, '\0')), "probe:zone"), text("probe:zone", "K"));

    EXPECT_EQ(Xmp::parsePacket("<x:xmpmeta><unclosed").error().code, ImageError::Code::decodeFailed);
    EXPECT_FALSE(Xmp::parsePacket({}).has_value());
    QByteArray huge = packet;
    // The packet is well formed and the added spaces alone reach the limit, so the total exceeds
    // it by the packet's own length and size is the one reason left to refuse it.
    huge.append(QByteArray(Xmp::kMaxPacketBytes, ' '));
    EXPECT_EQ(Xmp::parsePacket(huge).error().code, ImageError::Code::tooLarge);
}

// The toolkit's cost grows as the square of the properties one node holds: a crowded node is
// refused before the parse, in a single pass, however its properties are written; long arrays
// and many small structures, as real packets hold, still read.
TEST(XmpTest, packetsCrowdedOntoOneNodeAreRefusedBeforeTheParse)
{
    // Puts the attributes into the start tag of the one rdf:Description and the body between its
    // tags, so both add properties to the same node. The fixed probe:zone lets the accepted cases
    // show that the parse got through.
    auto packet = [](const QByteArray& attributes, const QByteArray& body) {
        return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:probe='http://ns.quintara.test/probe/1.0/' probe:zone='K' "
               + attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    // One more than the limit, so a case that puts all of them on a node is over it even without
    // probe:zone.
    const qsizetype crowd = Xmp::kMaxProperties + 1;
    QByteArray attributes, elements, descriptions, items, structures, halfAttributes, halfElements;
    // Builds the same crowd in several spellings. The two halves split it by parity: even numbers
    // become elements and odd ones attributes, so neither half exceeds the limit and a check that
    // counted the two kinds apart would miss them.
    for (qsizetype i = 0; i < crowd; ++i) {
        const QByteArray n = QByteArray::number(i);
        attributes += " probe:a" + n + "='x'";
        elements += "<probe:e" + n + ">x</probe:e" + n + ">";
        (i % 2 ? halfAttributes : halfElements) += i % 2 ? " probe:a" + n + "='x'" : "<probe:e" + n + ">x</probe:e" + n + ">";
        // These nodes hold one property apiece, but they all describe the same resource, as
        // rdf:about is empty in each, so their properties add up on it.
        descriptions += "<rdf:Description rdf:about='' probe:d" + n + "='x'/>";
        items += "<rdf:li>" + n + "</rdf:li>";
        // Three fields for each entry make far more than the limit in total, yet no single node
        // holds more than three.
        structures += "<rdf:li probe:when='" + n + "' probe:what='saved' probe:who='me'/>";
    }
    struct Case {
        const char* name;
        QByteArray text;
    };
    // The descriptions case first closes the element that the lambda opened and ends by opening a
    // new one, so the lambda's own closing tag still matches. In the last two cases a scanner that
    // took the CDATA section or the instruction for a tag would see an unclosed quote and could
    // skip the crowd after it.
    const Case crowded[] = {
        {"attributes", packet(attributes, {})},
        {"elements", packet({}, elements)},
        {"descriptions, whose fields are all top-level", packet({}, "</rdf:Description>" + descriptions + "<rdf:Description>")},
        {"attributes and elements together", packet(halfAttributes, halfElements)},
        {"elements after a CDATA section that holds a quote and '>'",
         packet({}, "<probe:note><![CDATA[ > <a \" ]]></probe:note>" + elements)},
        {"attributes after an instruction that holds a quote and '>'", "<?note > <a \" ?>" + packet(attributes, {})},
    };
    for (const Case& c : crowded) {
        const auto parsed = Xmp::parsePacket(c.text);
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed.error().code, ImageError::Code::tooLarge) << c.name;
    }

    const auto listed = Xmp::parsePacket(packet({}, "<probe:list><rdf:Bag>" + items + "</rdf:Bag></probe:list>"));
    ASSERT_TRUE(listed.has_value()) << listed.error().detail.toStdString();
    // The bag holds kMaxProperties + 1 items and exactly kMaxProperties come back: a long array is
    // cut at the limit, not refused. The empty fallback turns a missing property into a failed
    // comparison instead of an access to an empty optional.
    EXPECT_EQ(property(listed, "probe:list").value_or(XmpProperty{}).values.size(), Xmp::kMaxProperties);
    const auto history = Xmp::parsePacket(packet({}, "<probe:history><rdf:Seq>" + structures + "</rdf:Seq></probe:history>"));
    ASSERT_TRUE(history.has_value()) << history.error().detail.toStdString();
    EXPECT_EQ(property(history, "probe:zone"), text("probe:zone", "K"));
    // Markup in comments and quoted values is no property.
    const auto quoted = Xmp::parsePacket("<!-- " + elements + " -->" + packet("probe:label='" + attributes.replace('\'', '"') + "'", {}));
    // The replace call above changes attributes in place, swapping its single quotes for double
    // ones so that the text fits inside a single-quoted value. Cases that need the original
    // attributes must therefore be built before it.
    ASSERT_TRUE(quoted.has_value()) << quoted.error().detail.toStdString();
    EXPECT_EQ(property(quoted, "probe:zone"), text("probe:zone", "K"));
}

namespace {

// Appends the wanted low bytes, highest first: for 0x1234 and two bytes the shifts are 8 and 0,
// giving 12 34. Bits above the requested width are dropped, so the caller must pick a width that
// fits.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(value >> (8 * i)));
    return out;
}

// Lays out length, type, data and CRC as PNG requires. The length counts the data alone, while the
// CRC covers type and data, which is why those two are joined first.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size()), 4) + body
           + bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4);
}

QByteArray deflated(const QByteArray& text)
{
    // compressBound gives the largest size the output can need. compress then stores the real size
    // in the same variable, and the buffer is cut down to it.
    QByteArray out(qsizetype(compressBound(uLong(text.size()))), Qt::Uninitialized);
    uLongf size = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()));
    out.truncate(qsizetype(size));
    return out;
}

// Writes the text form of a raw profile: a name line, the byte count padded to eight columns, then
// the bytes as hex digits. The count is of the raw bytes, not of the digits, which are twice as
// many.
QByteArray hexProfile(const QByteArray& bytes)
{
    QByteArray out = "\nxmp\n" + QByteArray::number(bytes.size()).rightJustified(8, ' ');
    const QByteArray hex = bytes.toHex();
    // Lines hold 72 digits and the last may be shorter: 100 bytes give 200 digits, written as
    // lines of 72, 72 and 56.
    for (qsizetype i = 0; i < hex.size(); i += 72)
        out += '\n' + hex.mid(i, 72);
    return out + '\n';
}

// The still with `packet` as its XMP, where Exiv2 looks for it: a PNG's plain iTXt (after the
// signature and IHDR) or a JPEG's APP1 segment (after the SOI marker).
QByteArray withPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data)
{
    // The offset 33 is the 8-byte signature plus the 25 bytes of IHDR: 4 for the length, 4 for the
    // type, 13 of data and 4 for the CRC. IHDR must remain the first chunk.
    return png.left(33) + pngChunk(type, data) + png.mid(33);
}

QByteArray pngWithPacket(const QByteArray& png, const QByteArray& packet)
{
    // The header is the 17-character keyword and five zero bytes: its terminator, the compression
    // flag, the method, and an empty language tag and translated keyword. The explicit length 22
    // is needed because a plain C string would end at the first zero.
    return withPngChunk(png, "iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + packet);
}

QByteArray jpegWithPacket(const QByteArray& jpeg, const QByteArray& packet)
{
    // The segment length counts its own two bytes and the 29 of the identifier, whose final zero
    // is included, but not the marker. It is a 16-bit field, so a packet can have at most 65535 -
    // 31 = 65504 bytes.
    return jpeg.left(2) + "\xff\xe1" + bigEndian(quint32(2 + 29 + packet.size()), 2) + QByteArray("http://ns.adobe.com/xap/1.0/", 29)
           + packet + jpeg.mid(2);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // Comparing the count catches a short write. The file is closed when the function returns, so
    // callers can read it at once.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Little-endian UTF-16 without a byte order mark. Following each byte with a zero is correct for
// ASCII input alone.
QByteArray utf16(const QByteArray& ascii)
{
    QByteArray out;
    for (const char c : ascii)
        out.append(c).append('\0');
    return out;
}

}  // namespace

// Exiv2 hands a still's packet to the same toolkit: a still whose packet crowds one node is refused
// before the library reads it, wherever the container keeps the packet and however it is encoded,
// while a tagged photo still reads.
TEST(XmpTest, stillsWhosePacketsCrowdOneNodeAreRefusedBeforeTheLibraryReadsThem)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("a.png"));
    const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(writeStill(png, "PNG"));
    ASSERT_TRUE(writeStill(jpeg, "JPG"));
    const QByteArray pngBytes = readAll(png);
    const QByteArray jpegBytes = readAll(jpeg);

    QByteArray attributes;
    // The loop includes its upper bound, so it makes kMaxProperties + 1 attributes, one over the
    // limit.
    for (qsizetype i = 0; i <= Xmp::kMaxProperties; ++i)
        attributes += " p:a" + QByteArray::number(i) + "='x'";
    // The argument is the prefix bound to the RDF namespace. With another prefix the packet means
    // the same, so a check that looked for the literal text rdf: would let it through.
    auto crowdedPacket = [&](const QByteArray& rdf) {
        return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><" + rdf + ":RDF xmlns:" + rdf
               + "='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><" + rdf + ":Description xmlns:p='http://p/'" + attributes
               + "/></" + rdf + ":RDF></x:xmpmeta>";
    };
    const QByteArray packet = crowdedPacket("rdf");
    const QByteArray afterCdata = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                  "<rdf:Description rdf:about='' xmlns:p='http://p/'><p:note><![CDATA[ > <a \" ]]></p:note>"
                                  "</rdf:Description><rdf:Description xmlns:p='http://p/'" + attributes + "/></rdf:RDF></x:xmpmeta>";
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
    };
    // Each entry differs in container, compression or spelling, while the crowd of properties
    // stays the same. The stream that is cut short loses its last four bytes, which are the zlib
    // checksum: the packet can still be inflated in full although the stream never ends properly.
    // The chunk CRC is computed after the cut, so the chunk itself remains valid.
    const Case crowded[] = {
        {"a JPEG's APP1 segment", "app1.jpg", jpegWithPacket(jpegBytes, packet)},
        {"a PNG's plain iTXt", "plain.png", pngWithPacket(pngBytes, packet)},
        {"after a CDATA section that holds a quote and '>'", "cdata.png", pngWithPacket(pngBytes, afterCdata)},
        {"another prefix for RDF", "prefix.png", withPngChunk(pngBytes, "iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + crowdedPacket("a-long-prefix"))},
        {"UTF-16", "wide.png", withPngChunk(pngBytes, "iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + utf16(packet))},
        {"a PNG's compressed iTXt", "deflated.png",
         withPngChunk(pngBytes, "iTXt", QByteArray("XML:com.adobe.xmp\0\1\0\0\0", 22) + deflated(packet))},
        {"a PNG's compressed iTXt cut short", "cut.png",
         withPngChunk(pngBytes, "iTXt", QByteArray("XML:com.adobe.xmp\0\1\0\0\0", 22) + deflated(packet).chopped(4))},
        {"a PNG's raw profile in zTXt", "profile.png",
         withPngChunk(pngBytes, "zTXt", QByteArray("Raw profile type xmp\0\0", 22) + deflated(hexProfile(packet)))},
    };
    // Reading, asking for the EXIF date and copying must all refuse the still, so no entry point
    // reaches the library past the check.
    for (const Case& c : crowded) {
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        ASSERT_TRUE(writeFile(path, c.bytes)) << c.name;
        const auto read = Xmp::readImage(path);
        ASSERT_FALSE(read.has_value()) << c.name;
        EXPECT_EQ(read.error().code, ImageError::Code::tooLarge) << c.name;
        EXPECT_EQ(read.error().path, path) << c.name;
        EXPECT_FALSE(Xmp::exifDateTimeOriginal(path).has_value()) << c.name;
        EXPECT_FALSE(Xmp::writeCopy(path, dir.filePath(QStringLiteral("copy")), probeUpdate({text("probe:zone", "K")})).has_value()) << c.name;
    }

    // Tagged photos, whose packets the check reads too, with a long array (as long as a JPEG's
    // segment holds), which crowds no node.
    QStringList items;
    // The list must also stay within kMaxProperties, beyond which the values read back are cut and
    // would no longer equal the items written.
    for (qsizetype i = 0; i < 2000; ++i)
        items.append(QString::number(i));
    for (const QString& source : {png, jpeg}) {
        const QString tagged = source + QStringLiteral(".tagged");
        const auto written = Xmp::writeCopy(source, tagged, probeUpdate({text("probe:zone", "K"), bag("probe:list", items)}));
        ASSERT_TRUE(written.has_value()) << written.error().detail.toStdString();
        const auto read = Xmp::readImage(tagged);
        ASSERT_TRUE(read.has_value()) << read.error().detail.toStdString();
        EXPECT_EQ(property(read, "probe:zone"), text("probe:zone", "K"));
        EXPECT_EQ(property(read, "probe:list").value_or(XmpProperty{}).values, items);
        // The same call failed for the crowded stills above, so this shows that the refusal
        // depends on the packet.
        EXPECT_TRUE(Xmp::exifDateTimeOriginal(tagged).has_value());
    }
}

// The toolkit reads a reference of two hex digits as a space; every XMP it reads (a packet of a
// sidecar or clip, a still's, a still's copy) reads its references as XML says, and CDATA as text.
TEST(XmpTest, characterReferencesReadAsXmlSays)
{
    // Mixes named, decimal and hexadecimal references in an attribute and an element. The
    // hexadecimal ones have one, two and five digits. The CDATA section and the comment hold text
    // that looks like a reference but must not be decoded.
    const QByteArray packet =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:probe='http://ns.quintara.test/probe/1.0/'"
        " probe:label=\"Say &quot;hi&quot; &lt;3 &#38; &#x26; &apos;\">"
        "<probe:name>Caf&#xE9; &#x41;&#x1F3E0;&#x9;!</probe:name><probe:raw><![CDATA[&#x26;]]></probe:raw>"
        "<!-- &#x26; --></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
    const XmpProperty label = text("probe:label", "Say \"hi\" <3 & & '");
    const XmpProperty name = text("probe:name", "Caf\u00E9 A\U0001F3E0\t!");
    // Six literal characters, not an ampersand: XML expands no references inside CDATA.
    const XmpProperty raw = text("probe:raw", "&#x26;");
    ASSERT_TRUE(Xmp::registerNamespaces({kProbe}).has_value());

    const auto parsed = Xmp::parsePacket(packet);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().detail.toStdString();
    EXPECT_EQ(property(parsed, "probe:label"), label);
    EXPECT_EQ(property(parsed, "probe:name"), name);
    EXPECT_EQ(property(parsed, "probe:raw"), raw);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("plain.png"));
    const QString jpeg = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(writeStill(png, "PNG"));
    ASSERT_TRUE(writeStill(jpeg, "JPG"));
    const QString stills[] = {dir.filePath(QStringLiteral("a.png")), dir.filePath(QStringLiteral("a.jpg"))};
    ASSERT_TRUE(writeFile(stills[0], pngWithPacket(readAll(png), packet)));
    ASSERT_TRUE(writeFile(stills[1], jpegWithPacket(readAll(jpeg), packet)));
    for (const QString& still : stills) {
        const QString copy = still + QStringLiteral(".copy");
        // No prefix is cleared, so the three probe properties of the still must pass through the
        // write. The copy then shows that they are escaped and read back without being changed or
        // decoded twice.
        ASSERT_TRUE(Xmp::writeCopy(still, copy, XmpUpdate{{kProbe}, {}, {text("probe:zone", "K")}}).has_value());
        for (const QString& path : {still, copy}) {
            const auto read = Xmp::readImage(path);
            ASSERT_TRUE(read.has_value()) << path.toStdString() << ": " << read.error().detail.toStdString();
            EXPECT_EQ(property(read, "probe:label"), label) << path.toStdString();
            EXPECT_EQ(property(read, "probe:name"), name) << path.toStdString();
            EXPECT_EQ(property(read, "probe:raw"), raw) << path.toStdString();
        }
        EXPECT_EQ(property(Xmp::readImage(copy), "probe:zone"), text("probe:zone", "K"));
    }
}

namespace {

// The declarations go into the start tag after probe:zone, so they need a leading space. The
// constant probe:zone is what the tests look up to see that a packet was really read.
QByteArray probePacket(const QByteArray& declarations, const QByteArray& body)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:probe='http://ns.quintara.test/probe/1.0/'"
           " xmlns:xmpMM='http://ns.adobe.com/xap/1.0/mm/' xmlns:stEvt='http://ns.adobe.com/xap/1.0/sType/ResourceEvent#'"
           " probe:zone='K'" + declarations + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// An editing history as an image editor writes it: one structure for each save.
QByteArray editingHistory(int events, int changedLength)
{
    QByteArray body = "<xmpMM:History><rdf:Seq>";
    // The filler sets the packet's size independently of the number of events.
    const QByteArray changed(changedLength, '/');
    for (int i = 0; i < events; ++i)
        body += "<rdf:li rdf:parseType='Resource'><stEvt:action>saved</stEvt:action><stEvt:instanceID>xmp.iid:"
                + QByteArray::number(i) + "</stEvt:instanceID><stEvt:when>2024-05-01T14:03:22+02:00</stEvt:when>"
                "<stEvt:softwareAgent>Adobe Photoshop 25.0 (Macintosh)</stEvt:softwareAgent><stEvt:changed>" + changed
                + "</stEvt:changed></rdf:li>";
    return probePacket({}, body + "</rdf:Seq></xmpMM:History>");
}

}  // namespace

// Long editing histories are real: one compressed in a PNG, past what the metadata library
// inflates itself, and a sidecar of several megabytes, are read.
TEST(XmpTest, longEditingHistoriesAreRead)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(writeStill(plain, "PNG"));
    const QByteArray history = editingHistory(5000, 1);
    // Guards the premise: should the history compress to 4096 bytes or fewer, the test would stop
    // here instead of passing without reaching the case it is about.
    ASSERT_GT(deflated(history).size(), 4 * 1024);
    const QString png = dir.filePath(QStringLiteral("history.png"));
    ASSERT_TRUE(writeFile(png, withPngChunk(readAll(plain), "iTXt",
                                             QByteArray("XML:com.adobe.xmp\0\x01\x00\0\0", 22) + deflated(history))));
    const auto read = Xmp::readImage(png);
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    EXPECT_EQ(property(read, "probe:zone"), text("probe:zone", "K"));

    // The filler alone is 2500 * 1800 = 4,500,000 bytes, above the 4,194,304 that the next line
    // demands.
    const QByteArray sidecar = editingHistory(2500, 1800);
    ASSERT_GT(sidecar.size(), 4 * 1024 * 1024);
    const auto parsed = Xmp::parsePacket(sidecar);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().description().toStdString();
    EXPECT_EQ(property(parsed, "probe:zone"), text("probe:zone", "K"));
}

// Packets nested deep, or declaring namespaces by the hundred thousand, in a still or alone,
// cost only the reader: each is refused or read, and the program goes on.
TEST(XmpTest, deepAndCrowdedPacketsAreRefusedOrReadInTheReader)
{
    const int deep = 20'000;
    QByteArray declarations;
    for (int i = 0; i < 100'000; ++i)
        declarations += " xmlns:n" + QByteArray::number(i) + "='http://n" + QByteArray::number(i) + ".test/'";
    // Opening and closing tags are repeated equally often, so the packet is well formed and its
    // depth is the one unusual thing about it.
    const QByteArray nested = probePacket({}, QByteArray("<probe:a>").repeated(deep) + "x" + QByteArray("</probe:a>").repeated(deep));
    const QByteArray declaring = probePacket(declarations, {});
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(writeStill(plain, "PNG"));
    for (const QByteArray& packet : {nested, declaring}) {
        const auto parsed = Xmp::parsePacket(packet);
        // Either outcome is accepted. A refusal must give a reason, and getting past this line
        // shows that the process survived the packet.
        if (!parsed)
            EXPECT_FALSE(parsed.error().reason().isEmpty());
        const QString png = dir.filePath(QStringLiteral("hostile.png"));
        ASSERT_TRUE(writeFile(png, pngWithPacket(readAll(plain), packet)));
        const auto read = Xmp::readImage(png);
        if (!read)
            EXPECT_FALSE(read.error().reason().isEmpty());
    }
    // A plain still is read as ever after them.
    const QString fine = dir.filePath(QStringLiteral("fine.png"));
    ASSERT_TRUE(writeFile(fine, pngWithPacket(readAll(plain), probePacket({}, {}))));
    EXPECT_EQ(property(Xmp::readImage(fine), "probe:zone"), text("probe:zone", "K"));
}
