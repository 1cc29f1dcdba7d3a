/*
 * Exercises the Xmp functions on generated JPEG and PNG stills and on packets assembled as text.
 * Writes are checked by reading the copy back and by comparing its image data with the source's,
 * and failures by the ImageError they return. Small helpers build the expected properties and look
 * up the actual ones, so most checks compare a whole property at once. The packet tests probe the
 * limits Xmp::kMaxPacketBytes and Xmp::kMaxProperties by going just past them.
 */
#include "Platform/Xmp.h"
#include "support/BoxFixtures.h"
#include "support/StillFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace StillFixtures;

namespace {

const XmpNamespace kProbe{QStringLiteral("http://ns.quintara.test/probe/1.0/"), QStringLiteral("probe")};

XmpProperty text(const char* path, const char* value)
{
    return XmpProperty{QString::fromUtf8(path), {QString::fromUtf8(value)}, false};
}

XmpProperty bag(const char* path, QStringList values)
{
    return XmpProperty{QString::fromUtf8(path), std::move(values), true};
}

// Gives an empty optional when the read failed as well as when the path is absent, so a test for
// absence must first assert that the read itself worked.
std::optional<XmpProperty> property(const std::expected<QList<XmpProperty>, ImageError>& properties, const char* path)
{
    if (properties)
        for (const XmpProperty& p : *properties)
            if (p.path == QLatin1StringView(path))
                return p;
    return std::nullopt;
}

// The second member lists the prefixes to clear: existing probe properties are dropped before the
// given ones are written, and other prefixes are merged.
XmpUpdate probeUpdate(QList<XmpProperty> properties)
{
    return XmpUpdate{{kProbe}, {kProbe.prefix}, std::move(properties)};
}

}  // namespace

class XmpStillTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XmpStillTest, writeCopyMergesIntoTheMetadataAndKeepsTheImageDataByteForByte)
{
    QTemporaryDir dir;
    // Going through QByteArray compares text; the bare pointers would be compared by address.
    const bool jpeg = QByteArray(GetParam()) == "JPG";
    const QString source = dir.filePath(jpeg ? QStringLiteral("a.jpg") : QStringLiteral("a.png"));
    const QString earlier = dir.filePath(QStringLiteral("earlier"));
    const QString tagged = dir.filePath(QStringLiteral("tagged"));
    ASSERT_TRUE(writeStill(source, GetParam()));
    const QByteArray original = readAll(source);

    // Metadata of another tool and a probe property that a later write replaces.
    ASSERT_TRUE(Xmp::writeCopy(source, earlier,
                               XmpUpdate{{kProbe}, {}, {text("photoshop:City", "Austin"), text("probe:old", "stale")}})
                    .has_value());
    // Reads the output of the write before it, so the source now holds one property to keep,
    // photoshop:City, and one to drop, probe:old.
    ASSERT_TRUE(Xmp::writeCopy(earlier, tagged,
                               probeUpdate({text("probe:zone", "K"), bag("dc:subject", {"zone:K", "code:K_02V"})}))
                    .has_value());

    EXPECT_EQ(readAll(source), original);
    const QByteArray written = readAll(tagged);
    if (jpeg)
        EXPECT_EQ(jpegScanData(written), jpegScanData(original));
    else
        EXPECT_EQ(pngImageData(written), pngImageData(original));
    // Guards the comparison above, which would also hold if both extractions came back empty.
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
        // The scope ends before the first writeCopy, which closes the file and flushes its text to
        // disk.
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
    const auto missing = Xmp::writeCopy(dir.filePath(QStringLiteral("missing.jpg")), destination, update);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ImageError::Code::openFailed);
    EXPECT_EQ(readAll(destination), QByteArray("previous"));
    // Counts notes.jpg and out.jpg, including hidden files in the search. The plain.png written
    // further down would make it three, so the order matters.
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
    // Trailing zero bytes are tolerated as padding after the packet.
    EXPECT_EQ(property(Xmp::parsePacket(packet + QByteArray(64, '\0')), "probe:zone"), text("probe:zone", "K"));

    EXPECT_EQ(Xmp::parsePacket("<x:xmpmeta><unclosed").error().code, ImageError::Code::decodeFailed);
    EXPECT_FALSE(Xmp::parsePacket({}).has_value());
    QByteArray huge = packet;
    // Adding as many spaces as the limit allows to a valid packet takes it over by the packet's
    // own size, so the refusal can have no other cause.
    huge.append(QByteArray(Xmp::kMaxPacketBytes, ' '));
    EXPECT_EQ(Xmp::parsePacket(huge).error().code, ImageError::Code::tooLarge);
}

// The toolkit's cost grows as the square of the properties one node holds: a crowded node is
// refused before the parse, in a single pass, however its properties are written; long arrays
// and many small structures, as real packets hold, still read.
TEST(XmpTest, packetsCrowdedOntoOneNodeAreRefusedBeforeTheParse)
{
    // Attributes and body land on the same rdf:Description, next to a probe:zone that the accepted
    // packets are recognised by.
    auto packet = [](const QByteArray& attributes, const QByteArray& body) {
        return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:probe='http://ns.quintara.test/probe/1.0/' probe:zone='K' "
               + attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    const qsizetype crowd = Xmp::kMaxProperties + 1;
    QByteArray attributes, elements, descriptions, items, structures, halfAttributes, halfElements;
    // Even numbers go to halfElements and odd ones to halfAttributes. Each half stays within the
    // limit and the sum is over it, so both spellings have to be counted together.
    for (qsizetype i = 0; i < crowd; ++i) {
        const QByteArray n = QByteArray::number(i);
        attributes += " probe:a" + n + "='x'";
        elements += "<probe:e" + n + ">x</probe:e" + n + ">";
        (i % 2 ? halfAttributes : halfElements) += i % 2 ? " probe:a" + n + "='x'" : "<probe:e" + n + ">x</probe:e" + n + ">";
        descriptions += "<rdf:Description rdf:about='' probe:d" + n + "='x'/>";
        items += "<rdf:li>" + n + "</rdf:li>";
        // Every entry is a node of its own with three fields, so the total may pass the limit
        // while no node is crowded.
        structures += "<rdf:li probe:when='" + n + "' probe:what='saved' probe:who='me'/>";
    }
    struct Case {
        const char* name;
        QByteArray text;
    };
    // The descriptions entry closes the lambda's element early and reopens one at the end to keep
    // the tags balanced. Its nodes share an empty rdf:about, so their fields gather on one
    // resource.
    const Case crowded[] = {
        {"attributes", packet(attributes, {})},
        {"elements", packet({}, elements)},
        {"descriptions, whose fields are all top-level", packet({}, "</rdf:Description>" + descriptions + "<rdf:Description>")},
        {"attributes and elements together", packet(halfAttributes, halfElements)},
    };
    for (const Case& c : crowded) {
        const auto parsed = Xmp::parsePacket(c.text);
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed.error().code, ImageError::Code::tooLarge) << c.name;
    }

    const auto listed = Xmp::parsePacket(packet({}, "<probe:list><rdf:Bag>" + items + "</rdf:Bag></probe:list>"));
    ASSERT_TRUE(listed.has_value()) << listed.error().detail.toStdString();
    // One item more than this was written: an array past the limit is shortened, where a crowded
    // node is refused.
    EXPECT_EQ(property(listed, "probe:list").value_or(XmpProperty{}).values.size(), Xmp::kMaxProperties);
    const auto history = Xmp::parsePacket(packet({}, "<probe:history><rdf:Seq>" + structures + "</rdf:Seq></probe:history>"));
    ASSERT_TRUE(history.has_value()) << history.error().detail.toStdString();
    EXPECT_EQ(property(history, "probe:zone"), text("probe:zone", "K"));
    // Markup in comments and quoted values is no property.
    const auto quoted = Xmp::parsePacket("<!-- " + elements + " -->" + packet("probe:label='" + attributes.replace('\'', '"') + "'", {}));
    // The replace above edits attributes itself, so that its quotes can stand inside a
    // single-quoted value. A case added after this point would see the changed text.
    ASSERT_TRUE(quoted.has_value()) << quoted.error().detail.toStdString();
    EXPECT_EQ(property(quoted, "probe:zone"), text("probe:zone", "K"));
}
