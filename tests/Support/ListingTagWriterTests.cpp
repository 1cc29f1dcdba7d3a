/*
 * Exercises the tag writer's four kinds of output: the sidecar text, the sidecar file, the
 * delivery file name and the tag embedded in an image copy. Most tests write a tag with
 * ListingTagWriter, read it back with ListingTagReader and compare whole tags. makeTag and fullTag
 * build the input, and asRead turns such an input into what the reader must return, because a
 * round trip changes a few fields. Files go into a QTemporaryDir made by each test that needs one,
 * and the failure tests capture the log as well as the return value.
 */
#include "Platform/Log.h"
#include "Platform/Xmp/Xmp.h"
#include "Support/ListingTagReader.h"
#include "Support/ListingTagWriter.h"
#include "support/BoxFixtures.h"
#include "support/MediaTagPrinting.h"
#include "support/StillFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A null orientation leaves the optional empty, which is not the same as "H": the writer puts "H"
// in the attribute but adds no letter to the code.
MediaTag makeTag(const char* zone, std::optional<qint64> index = std::nullopt, const char* orientation = nullptr)
{
    MediaTag tag;
    tag.zone = QString::fromUtf8(zone);
    tag.index = index;
    if (orientation)
        tag.orientation = QString::fromUtf8(orientation);
    tag.source = MediaTag::Source::manual;
    return tag;
}

// The sub "PB" differs from the zone "P" so that a code built from the wrong one shows up. The
// label holds the characters that XML needs escaped inside an attribute.
MediaTag fullTag()
{
    MediaTag tag = makeTag("P", 14, "V");
    tag.sub = QStringLiteral("PB");
    tag.room = QStringLiteral("media room");
    tag.label = QStringLiteral("Barns & \"Co\" <east>");
    return tag;
}

// What a reader gives back for a tag written by us.
MediaTag asRead(MediaTag tag)
{
    // The writer spells out a missing orientation as "H", so an input without one still comes back
    // with a value, while "V" stays "V".
    tag.orientation = tag.orientation.value_or(QStringLiteral("H"));
    // Where the tag was read from replaces where it came from: manual goes in, xmp comes out, with
    // confidence 1.0.
    tag.source = MediaTag::Source::xmp;
    tag.confidence = 1.0;
    return tag;
}

}  // namespace

TEST(ListingTagWriterTest, sidecarTextIsExactlyTheSevenLines)
{
    // Comparing the whole string also pins the attribute order, the indentation and the lack of a
    // final line break. Index 2 is written plain in its own attribute but padded in the code:
    // K_02V.
    EXPECT_EQ(ListingTagWriter::sidecarXML(makeTag("K", 2, "V")),
              QStringLiteral(
                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                  " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                  "  <rdf:Description xmlns:listingtag=\"http://ns.morrowicklabs.com/listingtag/1.0/\" "
                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" listingtag:zone=\"K\" listingtag:code=\"K_02V\" "
                  "listingtag:index=\"2\" listingtag:orientation=\"V\">\n"
                  "   <dc:subject><rdf:Bag><rdf:li>zone:K</rdf:li><rdf:li>code:K_02V</rdf:li></rdf:Bag></dc:subject>\n"
                  "  </rdf:Description>\n"
                  " </rdf:RDF>\n"
                  "</x:xmpmeta>"));

    // Every optional attribute, in order, escaped; the room is the third subject token.
    const QString full = ListingTagWriter::sidecarXML(fullTag());
    // With a sub present the code starts with it, PB_14V, while the zone attribute and the zone
    // token stay P.
    EXPECT_TRUE(full.contains(QStringLiteral(
        "listingtag:zone=\"P\" listingtag:code=\"PB_14V\" listingtag:sub=\"PB\" listingtag:index=\"14\" "
        "listingtag:room=\"media room\" listingtag:label=\"Barns &amp; &quot;Co&quot; &lt;east&gt;\" "
        "listingtag:orientation=\"V\">")))
        << full.toStdString();
    EXPECT_TRUE(full.contains(
        QStringLiteral("<rdf:li>zone:P</rdf:li><rdf:li>code:PB_14V</rdf:li><rdf:li>room:media room</rdf:li>")));

    // No index and no orientation: the bare zone as code, "H" written.
    const QString bare = ListingTagWriter::sidecarXML(makeTag("K"));
    // The expected piece runs unbroken from zone to the closing bracket, so an empty index, sub,
    // room or label attribute written in between would fail here.
    EXPECT_TRUE(bare.contains(QStringLiteral("listingtag:zone=\"K\" listingtag:code=\"K\" listingtag:orientation=\"H\">")));
    // Without an orientation the code ends after the padded index, S_03, and without a room there
    // is no third token.
    EXPECT_EQ(ListingTagWriter::subjectTokens(makeTag("S", 3)),
              QStringList({QStringLiteral("zone:S"), QStringLiteral("code:S_03")}));
}

TEST(ListingTagWriterTest, sidecarIsWrittenBesideTheFileAndReadsBack)
{
    QTemporaryDir dir;
    struct Case {
        const char* delivered;
        const char* sidecar;
    };
    // Only the last suffix is swapped, so clip.final.mp4 keeps "final", and a name without a
    // suffix gets .xmp appended.
    for (const Case c : {Case{"IMG_0412.jpg", "IMG_0412.xmp"}, Case{"clip.final.mp4", "clip.final.xmp"},
                         Case{"README", "README.xmp"}}) {
        const QString delivered = dir.filePath(QString::fromUtf8(c.delivered));
        // The delivered file itself is not created here; its path is enough for both the writer
        // and the reader to find the sidecar's name.
        ASSERT_TRUE(ListingTagWriter::writeSidecar(fullTag(), delivered)) << c.delivered;
        const QByteArray bytes = StillFixtures::readAll(dir.filePath(QString::fromUtf8(c.sidecar)));
        EXPECT_EQ(bytes, ListingTagWriter::sidecarXML(fullTag()).toUtf8()) << c.delivered;
        EXPECT_EQ(ListingTagReader::sidecarTag(delivered), asRead(fullTag())) << c.delivered;
    }

    // An existing sidecar is replaced; a missing folder fails.
    const QString delivered = dir.filePath(QStringLiteral("IMG_0412.jpg"));
    // This path still has the full tag's sidecar from the loop. Reading back a bare K shows that
    // no sub, room or label of it is left.
    ASSERT_TRUE(ListingTagWriter::writeSidecar(makeTag("K"), delivered));
    EXPECT_EQ(ListingTagReader::sidecarTag(delivered), asRead(makeTag("K")));
    // Capturing starts after the successful writes, so the count of one below belongs to the
    // failing call alone.
    Log::Capture log;
    EXPECT_FALSE(ListingTagWriter::writeSidecar(makeTag("K"), dir.filePath(QStringLiteral("gone/IMG.jpg"))));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("couldn't write the tag sidecar")));
}

TEST(ListingTagWriterTest, charactersXmlCannotCarryAreLeftOutSoTheSidecarStillReads)
{
    QTemporaryDir dir;
    MediaTag tag = makeTag("K", 2);
    // XML 1.0 has no way to hold U+0001, U+001B or U+FFFF, not even as character references, so
    // they must be dropped. The ampersand can be escaped and has to survive, and nothing takes the
    // place of the dropped characters: the result is "Den & bar".
    tag.label = QStringLiteral("Den") + QChar(0x01) + QChar(0x1B) + QStringLiteral(" & bar") + QChar(0xFFFF);
    const QString delivered = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    ASSERT_TRUE(ListingTagWriter::writeSidecar(tag, delivered));
    MediaTag expected = tag;
    expected.label = QStringLiteral("Den & bar");
    EXPECT_EQ(ListingTagReader::sidecarTag(delivered), asRead(expected));
}

TEST(ListingTagWriterTest, deliveryNamesCarrySequenceCodeAndBase)
{
    struct Case {
        int sequence;
        std::optional<MediaTag> tag;
        const char* base;
        const char* ext;
        const char* name;
    };
    // The sequence is padded to three digits and the index to two, and longer numbers are kept
    // whole: 7 gives 007, 1234 stays, index 100 stays. An empty zone yields no code, so its
    // underscore goes too and the name looks like that of an untagged file. In "K/.." with index 1
    // the slash becomes a dash, giving K-.._01; dots inside a longer name do not lead to another
    // folder.
    const Case cases[] = {
        {7, makeTag("K", 2, "V"), "IMG_1234", "jpg", "007_K_02V_IMG_1234.jpg"},
        {12, std::nullopt, "Twilight", "png", "012_Twilight.png"},
        {1, makeTag("K"), "IMG_1", "jpg", "001_K_IMG_1.jpg"},
        {0, makeTag("K", 100), "a", "jpg", "000_K_100_a.jpg"},
        {1234, makeTag(""), "a", "jpg", "1234_a.jpg"},
        // A code that reaches a file name can never name another folder.
        {3, makeTag("../../etc"), "a", "jpg", "003_-..-etc_a.jpg"},
        {3, makeTag(".."), "a", "jpg", "003_--_a.jpg"},
        {3, makeTag("K/..", 1), "a", "jpg", "003_K-.._01_a.jpg"},
    };
    for (const Case& c : cases) {
        const QString name = ListingTagWriter::deliveryName(c.sequence, c.tag, QString::fromUtf8(c.base),
                                                            QString::fromUtf8(c.ext));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        // Joins the name to a folder and asks for the parent again; a slash left in the name would
        // make the parent something other than /out.
        EXPECT_EQ(QFileInfo(QDir(QStringLiteral("/out")).filePath(name)).absolutePath(), QStringLiteral("/out"));
    }
}

class ListingTagEmbedTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ListingTagEmbedTest, tagGoesIntoTheCopyAndReadsBack)
{
    QTemporaryDir dir;
    const bool png = QByteArray(GetParam()) == "PNG";
    const QString source = dir.filePath(png ? QStringLiteral("still.png") : QStringLiteral("still.jpg"));
    // Neither copy has a suffix, so the second embed and the readers get no hint of the format
    // from the name.
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString delivered = dir.filePath(QStringLiteral("delivered"));
    ASSERT_TRUE(StillFixtures::writeStill(source, GetParam()));
    const QByteArray original = StillFixtures::readAll(source);

    // Tag once with a sub-code, then re-tag without one: nothing of the old tag survives.
    ASSERT_TRUE(ListingTagWriter::embed(fullTag(), source, first));
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(first), asRead(fullTag()));
    // The new tag has a room but no sub or label. Whole-tag equality after the second embed
    // therefore fails if either is carried over from the first.
    MediaTag retag = makeTag("K", 2);
    retag.room = QStringLiteral("galley");
    ASSERT_TRUE(ListingTagWriter::embed(retag, first, delivered));
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(delivered), asRead(retag));

    EXPECT_EQ(StillFixtures::readAll(source), original);
    const QByteArray written = StillFixtures::readAll(delivered);
    // The files as a whole must differ by their metadata, so only the image data is compared.
    // Equal bytes after two passes mean the picture was not encoded again.
    EXPECT_EQ(png ? StillFixtures::pngImageData(written) : StillFixtures::jpegScanData(written),
              png ? StillFixtures::pngImageData(original) : StillFixtures::jpegScanData(original));

    // PNG copies carry no subject keywords.
    bool hasSubjects = false;
    // If nothing can be read the list is empty and hasSubjects stays false, which fails the JPG
    // run.
    for (const XmpProperty& property : Xmp::readImage(delivered).value_or(QList<XmpProperty>{}))
        hasSubjects |= property.path == QLatin1StringView("dc:subject");
    EXPECT_EQ(hasSubjects, !png);
}

// The test treats each value other than "PNG" as a JPEG, both for the file name and for picking
// the image data, so a further format needs its own branch there.
INSTANTIATE_TEST_SUITE_P(Formats, ListingTagEmbedTest, ::testing::Values("JPG", "PNG"));

TEST(ListingTagWriterTest, embedFailsForWhatIsNotAStill)
{
    QTemporaryDir dir;
    // The name claims a JPEG while the content is text, so the failure has to come from the
    // content.
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    Log::Capture log;
    EXPECT_FALSE(ListingTagWriter::embed(makeTag("K"), text, dir.filePath(QStringLiteral("out.jpg"))));
    // Checked before the second embed, which may log as well while the capture is still running.
    // It is an ASSERT because first() below needs a non-empty list.
    ASSERT_EQ(log.lines().size(), 1) << "one line for the failed write, with the library's reason";
    // Only the beginning is compared, since the reason after the dash is the library's own
    // wording. The line names the target file without its folder.
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Quintara: couldn't write the shot tag into out.jpg — ")));
    EXPECT_FALSE(ListingTagWriter::embed(makeTag("K"), dir.filePath(QStringLiteral("missing.jpg")),
                                         dir.filePath(QStringLiteral("out.jpg"))));
    // Covers both failed calls, which share this target: neither may leave a partial file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.jpg"))));
}
