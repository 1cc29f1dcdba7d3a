/*
 * Checks how a MediaTag is read from a file name, from an .xmp sidecar beside the media, and from
 * XMP embedded in stills and movies, and also checks the zone tables. Small builders make the
 * expected tags and the sidecar texts, and most tests run a table of named cases through one
 * reader function, comparing whole tags. Sidecars come in two kinds, loose text and well-formed
 * packets, since both must give the same properties. The rest covers limits: oversized or crowded
 * sidecars, named pipes, and files that carry no tag.
 */
#include "Support/ListingTagReader.h"
#include "Support/ListingTagWriter.h"
#include "Models/Listing/ReferenceCard.h"
#include "support/BoxFixtures.h"
#include "support/MediaTagPrinting.h"
#include "support/NamedPipe.h"
#include "support/StillFixtures.h"
#include "Platform/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A null sub leaves the field empty, which differs from an empty string when whole tags are
// compared. Label and room stay at their defaults, so a tag that unexpectedly carries either does
// not compare equal.
MediaTag expected(const char* zone, const char* sub, std::optional<qint64> index, const char* orientation,
                  MediaTag::Source source)
{
    MediaTag tag;
    tag.zone = QString::fromUtf8(zone);
    if (sub)
        tag.sub = QString::fromUtf8(sub);
    tag.index = index;
    tag.orientation = QString::fromUtf8(orientation);
    tag.source = source;
    tag.confidence = 1.0;
    return tag;
}

MediaTag fromName(const char* zone, const char* sub, qint64 index, const char* orientation)
{
    return expected(zone, sub, index, orientation, MediaTag::Source::filename);
}

MediaTag fromXmp(const char* zone, const char* sub, std::optional<qint64> index, const char* orientation)
{
    return expected(zone, sub, index, orientation, MediaTag::Source::xmp);
}

void writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The rdf, dc and listingtag prefixes are not declared here, so this is not valid namespaced XML.
// It stands for sidecars whose properties must be found in the text itself. The items go into the
// subject bag as keywords.
QByteArray sidecar(const QByteArray& attributes, const QByteArray& items = {})
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description " + attributes
           + "><dc:subject><rdf:Bag>" + items + "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A well-formed packet, every prefix it uses declared on the description.
QByteArray xmpSidecar(const QByteArray& description, const QByteArray& body = {})
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' "
           + description + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

}  // namespace

TEST(ListingTagReaderTest, fileNamesGiveTheFirstShotCode)
{
    struct Case {
        const char* name;
        std::optional<MediaTag> tag;
    };
    // A code is an uppercase zone or sub code, an underscore and one to three digits, with an
    // optional V; without the V the orientation is H. "K_02Vista" still counts as V, and in
    // "K_02_S_03" the first code wins. Four digits are refused rather than cut, so "K_0001" gives
    // nothing, and so does "2024K_02", where the letter follows a digit. In
    // "/Volumes/Card.v2/RT_07V" the dot belongs to a folder and must not be taken for an
    // extension.
    const Case cases[] = {
        {"IMG_K_02V.jpg", fromName("K", nullptr, 2, "V")},
        {"PB_01.heic", fromName("P", "PB", 1, "H")},
        {"LD_3.jpg", fromName("L", "LD", 3, "H")},
        {"P_03.jpg", fromName("P", nullptr, 3, "H")},
        {"K_02_S_03.jpg", fromName("K", nullptr, 2, "H")},
        {"K_02Vista.jpg", fromName("K", nullptr, 2, "V")},
        {"007_K_100_IMG_1234.jpg", fromName("K", nullptr, 100, "H")},
        {"/Volumes/Card.v2/RT_07V", fromName("R", "RT", 7, "V")},
        {"k_02.jpg", std::nullopt},
        {"Z_01.jpg", std::nullopt},
        {"2024K_02.jpg", std::nullopt},
        {"K_0001.jpg", std::nullopt},
        {"K_1000.jpg", std::nullopt},
        {"IMG_1234.K_02", std::nullopt},  // only the extension held a code
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListingTagReader::filenameTag(QString::fromUtf8(c.name)), c.tag) << c.name;
}

TEST(ListingTagReaderTest, sidecarsAreReadAttributeOrElementThenAssembled)
{
    struct Case {
        const char* name;
        QByteArray text;
        std::optional<MediaTag> tag;
    };
    // Explicit properties come before the code, and the code fills what they leave open, except
    // that its orientation beats the explicit one. With index "7a" and code "K_03" the index is
    // unusable, so the code's 3 is taken; without a code it stays empty. The twenty-digit index
    // does not fit in 64 bits and is likewise dropped. A zone that is present but invalid, such as
    // "k", gives no tag at all, even with a good code beside it.
    const Case cases[] = {
        {"code's orientation wins", sidecar(R"(listingtag:zone="K" listingtag:code="K_02V" listingtag:orientation="H")"),
         fromXmp("K", nullptr, 2, "V")},
        {"explicit zone fails the letter test", sidecar(R"(listingtag:zone="k" listingtag:code="K_02")"), std::nullopt},
        {"subjects only", sidecar("", "<rdf:li>zone:K</rdf:li><rdf:li>code:K_02V</rdf:li>"),
         fromXmp("K", nullptr, 2, "V")},
        {"code without index", sidecar(R"(listingtag:zone="K" listingtag:code="K")"), fromXmp("K", nullptr, {}, "H")},
        {"orientation property without code", sidecar(R"(listingtag:zone="S" listingtag:orientation="V")"),
         fromXmp("S", nullptr, {}, "V")},
        {"padded index", sidecar(R"(listingtag:zone="K" listingtag:index="07")"), fromXmp("K", nullptr, 7, "H")},
        {"signed index", sidecar(R"(listingtag:zone="K" listingtag:index="+7")"), fromXmp("K", nullptr, 7, "H")},
        {"bad index, code's taken", sidecar(R"(listingtag:zone="K" listingtag:index="7a" listingtag:code="K_03")"),
         fromXmp("K", nullptr, 3, "H")},
        {"bad index, no code", sidecar(R"(listingtag:zone="K" listingtag:index="7a")"), fromXmp("K", nullptr, {}, "H")},
        {"index out of range", sidecar(R"(listingtag:zone="K" listingtag:index="99999999999999999999")"),
         fromXmp("K", nullptr, {}, "H")},
        {"empty sub takes the code's", sidecar(R"(listingtag:zone="P" listingtag:sub="" listingtag:code="PB_01")"),
         fromXmp("P", "PB", 1, "H")},
        {"element form", "<listingtag:zone> K </listingtag:zone><listingtag:code>K_05V</listingtag:code>",
         fromXmp("K", nullptr, 5, "V")},
        {"spaces around equals", sidecar(R"(listingtag:zone = "O")"), fromXmp("O", nullptr, {}, "H")},
        {"keywords without a value are ignored", sidecar("", "<rdf:li>zone:</rdf:li><rdf:li>zone</rdf:li>"),
         std::nullopt},
        {"no zone anywhere", sidecar(R"(listingtag:room="den")"), std::nullopt},
        {"not XML at all", "\x00\xFF\xFE garbage", std::nullopt},
    };
    QTemporaryDir dir;
    // Each round overwrites the same shot.xmp. The media file shot.jpg is never created: its path
    // only serves to find the sidecar with the same base name.
    for (const Case& c : cases) {
        writeText(dir.filePath(QStringLiteral("shot.xmp")), c.text);
        EXPECT_EQ(ListingTagReader::sidecarTag(dir.filePath(QStringLiteral("shot.jpg"))), c.tag) << c.name;
    }
}

TEST(ListingTagReaderTest, sidecarTextIsDecodedAndBounded)
{
    QTemporaryDir dir;
    const QString media = dir.filePath(QStringLiteral("shot.jpg"));
    const QString path = dir.filePath(QStringLiteral("shot.xmp"));

    // The bare & in the label is not valid XML but must be kept as it stands. In the room, named,
    // hex and decimal references are decoded, while the unknown &bogus; and the null character
    // &#0; stay as written. The room:ignored keyword loses to the room attribute.
    writeText(path, sidecar(R"(listingtag:zone="B" listingtag:label="Barns & Improvements" )"
                            R"(listingtag:room="Tack &amp; feed &#x2014; &#233;ast &bogus; &#0;")",
                            "<rdf:li>room:ignored</rdf:li>"));
    const auto tag = ListingTagReader::sidecarTag(media);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->label, QStringLiteral("Barns & Improvements"));
    EXPECT_EQ(tag->room, QStringLiteral("Tack & feed — éast &bogus; &#0;"));

    // Every reference reads as XML says, hex ones of two digits too.
    writeText(path, xmpSidecar("xmlns:listingtag='http://ns.morrowicklabs.com/listingtag/1.0/' listingtag:zone='B' "
                               R"(listingtag:label="Say &quot;hi&quot; &lt;3 &#38; &#x26; &apos;")"));
    // If no tag is read, value_or supplies an empty one, so the comparison fails instead of
    // reading through an empty optional.
    EXPECT_EQ(ListingTagReader::sidecarTag(media).value_or(MediaTag{}).label, QStringLiteral("Say \"hi\" <3 & & '"));

    // The folder does hold a sidecar, but for another base name, and it must not be borrowed.
    EXPECT_FALSE(ListingTagReader::sidecarTag(dir.filePath(QStringLiteral("other.jpg"))));

    // Unclosed subject blocks everywhere: read in one pass, the attributes still count.
    QByteArray unclosed = R"(<rdf:Description listingtag:zone="W">)";
    for (int i = 0; i < 20000; ++i)
        unclosed += "<dc:subject><rdf:li>zone:K</rdf:li>";
    writeText(path, unclosed);
    // The result is W from the attribute, not K from the thousands of unclosed keywords.
    EXPECT_EQ(ListingTagReader::sidecarTag(media), fromXmp("W", nullptr, {}, "H"));

    // Without the padding this sidecar would give a tag. The added spaces alone equal the cap, so
    // the file is certain to exceed it and must be refused whole, not read up to the limit.
    QByteArray huge = sidecar(R"(listingtag:zone="K")");
    huge.append(QByteArray(ListingTagReader::kMaxSidecarBytes, ' '));
    writeText(path, huge);
    EXPECT_FALSE(ListingTagReader::sidecarTag(media));
}

TEST(ListingTagReaderTest, sidecarsReadEveryValidFormOfTheProperties)
{
    const QByteArray ours = "xmlns:listingtag='http://ns.morrowicklabs.com/listingtag/1.0/' ";
    const QByteArray another = "xmlns:lt='http://ns.morrowicklabs.com/listingtag/1.0/' ";
    struct Case {
        const char* name;
        QByteArray text;
        std::optional<MediaTag> tag;
    };
    // Properties are found by namespace, not by prefix. A keyword alone can supply everything:
    // RT_04 gives sub RT, and from it zone R. In the last case the blank sub counts as absent and
    // is filled from PB_01, while the explicit zone K stays, so the tag pairs K with PB.
    const Case cases[] = {
        {"another prefix bound to the namespace", xmpSidecar(another + "lt:zone='K' lt:code='K_02V'"),
         fromXmp("K", nullptr, 2, "V")},
        {"element form under another prefix", xmpSidecar(another, "<lt:zone> S </lt:zone><lt:index>3</lt:index>"),
         fromXmp("S", nullptr, 3, "H")},
        {"single quotes", xmpSidecar(ours + "listingtag:zone='O' listingtag:orientation='V'"),
         fromXmp("O", nullptr, {}, "V")},
        {"subjects under another prefix, as a sequence",
         xmpSidecar("xmlns:elements='http://purl.org/dc/elements/1.1/'",
                    "<elements:subject><rdf:Seq><rdf:li>code:RT_04</rdf:li></rdf:Seq></elements:subject>"),
         fromXmp("R", "RT", 4, "H")},
        {"a blank value is no value", xmpSidecar(ours + "listingtag:zone='K' listingtag:sub='  ' listingtag:code='PB_01'"),
         fromXmp("K", "PB", 1, "H")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        writeText(dir.filePath(QStringLiteral("shot.xmp")), c.text);
        EXPECT_EQ(ListingTagReader::sidecarTag(dir.filePath(QStringLiteral("shot.jpg"))), c.tag) << c.name;
    }

    // The expected label holds plain characters while the sidecar has &amp;, &apos; and &#39;, so
    // this also shows that references in element text are decoded.
    MediaTag labelled = fromXmp("K", nullptr, {}, "H");
    labelled.label = QStringLiteral("Tom & 'Co'");
    writeText(dir.filePath(QStringLiteral("shot.xmp")),
              xmpSidecar(another, "<lt:zone>K</lt:zone><lt:label>Tom &amp; &apos;Co&#39;</lt:label>"));
    EXPECT_EQ(ListingTagReader::sidecarTag(dir.filePath(QStringLiteral("shot.jpg"))), labelled);
}

// A sidecar of the cap made of nothing but '&' once searched the rest of the text for a ';' after
// each, for most of a minute. Each is read in one pass now; should one ever stall again, this test
// takes the suite's time with it.
TEST(ListingTagReaderTest, hostileSidecarsOfTheCapReadInOnePass)
{
    QTemporaryDir dir;
    const QString media = dir.filePath(QStringLiteral("shot.jpg"));
    // The 1024 bytes left free are for the markup around the filler, so the finished sidecar still
    // fits under the cap.
    const qsizetype room = ListingTagReader::kMaxSidecarBytes - 1024;
    struct Case {
        const char* name;
        QByteArray text;
        qsizetype labelSize;
    };
    // A lone & that begins no valid reference is kept, so the first two labels are as long as
    // their filler. In the third, each five-byte "&amp;" becomes a single &, which leaves room / 5
    // characters.
    const Case cases[] = {
        {"in an attribute", sidecar(R"(listingtag:zone="K" listingtag:label=")" + QByteArray(room, '&') + '"'), room},
        {"in element text",
         "<listingtag:zone>K</listingtag:zone><listingtag:label>" + QByteArray(room, '&') + "</listingtag:label>", room},
        {"as references in a well-formed packet",
         xmpSidecar("xmlns:listingtag='http://ns.morrowicklabs.com/listingtag/1.0/' listingtag:zone='K' listingtag:label='"
                    + QByteArray("&amp;").repeated(room / 5) + "'"),
         room / 5},
    };
    for (const Case& c : cases) {
        // A sidecar over the cap would be refused for its size alone, and the case would no longer
        // show how its content is read.
        ASSERT_LE(c.text.size(), ListingTagReader::kMaxSidecarBytes) << c.name;
        writeText(dir.filePath(QStringLiteral("shot.xmp")), c.text);
        const auto tag = ListingTagReader::sidecarTag(media);
        ASSERT_TRUE(tag && tag->label) << c.name;
        EXPECT_EQ(*tag->label, QString(c.labelSize, u'&')) << c.name;
    }

    // Too crowded for the XMP toolkit, which slows as the square of one node's properties: read
    // as text instead.
    QByteArray crowd;
    // The number makes each attribute name unique, since XML does not allow the same one twice on
    // an element. The loop may pass the target by part of one attribute, which the spare 1024
    // bytes absorb.
    for (int i = 0; crowd.size() < room; ++i)
        crowd += " listingtag:n" + QByteArray::number(i) + "='x'";
    // The zone comes after the whole crowd, so it is found only if the reader gets through all of
    // it.
    writeText(dir.filePath(QStringLiteral("shot.xmp")),
              xmpSidecar("xmlns:listingtag='http://ns.morrowicklabs.com/listingtag/1.0/'" + crowd + " listingtag:zone=\"T\""));
    EXPECT_EQ(ListingTagReader::sidecarTag(media), fromXmp("T", nullptr, {}, "H"));
}

// Untagged media is the ordinary case, so an image without XMP, a file that is no image and a
// missing file must all give an empty result quietly.
TEST(ListingTagReaderTest, filesWithoutATagAreUntaggedWithoutALogLine)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(StillFixtures::writeStill(plain, "JPG"));
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    writeText(junk, "not an image");
    // Capturing starts only after the files are written, so the lines checked below come from the
    // reader alone.
    Log::Capture log;
    EXPECT_FALSE(ListingTagReader::embeddedXMPTag(plain));
    EXPECT_FALSE(ListingTagReader::embeddedXMPTag(junk));
    EXPECT_FALSE(ListingTagReader::embeddedXMPTag(dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(log.lines(), QStringList());
}

// Opening a pipe for reading normally blocks until something opens it for writing, and nothing
// does here. The reader has to recognise the pipe beforehand or it would hang.
TEST(ListingTagReaderTest, namedPipesAreUntaggedAndNeverWaitedOn)
{
    QTemporaryDir dir;
    const NamedPipe movie(dir.filePath(QStringLiteral("x.mp4")));
    const NamedPipe sidecar(dir.filePath(QStringLiteral("x.xmp")));
    ASSERT_TRUE(movie.made() && sidecar.made());
    // Both start empty, so the two checks at the end would also pass if the calls had not
    // finished. The returnsWithin checks are what prove that they did.
    std::optional<MediaTag> embedded, beside;
    EXPECT_TRUE(movie.returnsWithin(std::chrono::seconds(5), [&] { embedded = ListingTagReader::embeddedXMPTag(movie.path()); }));
    // The media path is passed, not the sidecar's; the reader derives x.xmp from x.mp4 and so
    // meets the second pipe.
    EXPECT_TRUE(sidecar.returnsWithin(std::chrono::seconds(5), [&] { beside = ListingTagReader::sidecarTag(movie.path()); }));
    EXPECT_FALSE(embedded);
    EXPECT_FALSE(beside);
}

TEST(ListingTagReaderTest, moviesAreReadThroughTheirXmpBox)
{
    QTemporaryDir dir;
    // The length is given because the text contains null bytes; without it the array would end
    // after the first four characters instead of holding all 12.
    const QByteArray ftyp = BoxFixtures::box("ftyp", QByteArray("qt  \0\0\0\0qt  ", 12));
    MediaTag tag = expected("O", nullptr, 4, "V", MediaTag::Source::manual);
    tag.room = QStringLiteral("patio");

    const QString udta = dir.filePath(QStringLiteral("clip.mov"));
    // The packet sits in an XMP_ box inside udta inside moov, and its text comes from
    // ListingTagWriter, so this also shows that reader and writer agree.
    writeText(udta, ftyp + BoxFixtures::box("moov", BoxFixtures::box("udta", BoxFixtures::box(
                                                              "XMP_", ListingTagWriter::sidecarXML(tag).toUtf8()))));
    // Every field survives the round trip except the source: the tag was written as manual, but
    // what is read from a file is marked xmp.
    MediaTag read = tag;
    read.source = MediaTag::Source::xmp;
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(udta), read);

    // Another tool's prefix for our namespace still reads, since properties are found by namespace.
    const QString uuid = dir.filePath(QStringLiteral("clip.mp4"));
    // Here the packet is in a uuid box at the top level of the file, next to ftyp. It holds only
    // the code RT_02, from which zone, sub and index must all be derived.
    writeText(uuid, ftyp + BoxFixtures::uuidBox(BoxFixtures::xmpUuid(),
                                                BoxFixtures::xmpPacket("http://ns.morrowicklabs.com/listingtag/1.0/",
                                                                       "lt", "code", "RT_02")));
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(uuid), fromXmp("R", "RT", 2, "H"));

    // Overwrites the earlier clip.mov with an empty moov, so the tag read from it before must be
    // gone.
    writeText(udta, ftyp + BoxFixtures::box("moov", {}));
    EXPECT_FALSE(ListingTagReader::embeddedXMPTag(udta));
    EXPECT_FALSE(ListingTagReader::embeddedXMPTag(dir.filePath(QStringLiteral("missing.mp4"))));
}

TEST(ListingTagReaderTest, zoneTablesFollowTheReferenceCard)
{
    using ReferenceCard::zoneRank;
    // A rank is the letter's position in the order checked below: E is first at 0, K fifth at 4
    // and R last at 19.
    EXPECT_EQ(zoneRank(QStringLiteral("E")), 0);
    EXPECT_EQ(zoneRank(QStringLiteral("K")), 4);
    EXPECT_EQ(zoneRank(QStringLiteral("T")), 11);
    EXPECT_EQ(zoneRank(QStringLiteral("R")), 19);
    // Unknown letters share a rank just below the maximum and a missing zone takes the maximum
    // itself, so sorting puts known zones first, then unknown ones, then untagged items. Lowercase
    // "e" counts as unknown.
    EXPECT_EQ(zoneRank(QStringLiteral("Q")), std::numeric_limits<qint64>::max() - 1);
    EXPECT_EQ(zoneRank(QStringLiteral("e")), std::numeric_limits<qint64>::max() - 1);
    EXPECT_EQ(zoneRank(std::nullopt), std::numeric_limits<qint64>::max());

    EXPECT_EQ(ReferenceCard::zoneOrder().join(QString()), QStringLiteral("EDALKPSFONXTMGWBVICR"));
    EXPECT_EQ(ListingTagReader::zoneLetters().size(), 20);
    EXPECT_EQ(ListingTagReader::subCodes().size(), 6);
    // A sub code begins with the letter of its zone, as PB does with P. A new sub code needs its
    // entry in zoneForSub as well, or value() returns an empty string and this fails.
    for (const QString& sub : ListingTagReader::subCodes())
        EXPECT_EQ(ListingTagReader::zoneForSub().value(sub), sub.left(1)) << sub.toStdString();
    // Checking the last and first entries fixes the order of the rooms as well as their presence.
    EXPECT_EQ(ListingTagReader::roomsByZone().value(QStringLiteral("S")).last(), QStringLiteral("media room"));
    EXPECT_EQ(ListingTagReader::roomsByZone().value(QStringLiteral("O")).first(), QStringLiteral("patio"));
    // value() gives an empty list for an absent key too, so this holds whether K has no entry or
    // an empty one.
    EXPECT_TRUE(ListingTagReader::roomsByZone().value(QStringLiteral("K")).isEmpty());
}
