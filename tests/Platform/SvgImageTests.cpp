/*
 * Feeds documents to SvgImage::read and checks which ones it takes and with which error code it
 * refuses the rest. Documents that are taken are also drawn, and their centre pixel must be red.
 * The fixture writes a real red picture to a temporary directory, and its path is worked into many
 * of the documents that must be refused as notSelfContained. The last case covers compression,
 * size and malformed input, where each kind of failure has its own expected code.
 */
#include "Platform/SvgImage.h"
#include "support/MediaFixtures.h"
#include "support/SvgFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QByteArray redPng()
{
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png;
}

QColor centreOf(const SvgImage& svg)
{
    // The middle of a 20 by 20 drawing lies well away from the edges, so smoothing there cannot
    // tint the sampled colour.
    return svg.draw(QSize(20, 20), QImage::Format_ARGB32).pixelColor(10, 10);
}

// The picture exists and can be read, so a refusal in these tests cannot be put down to a missing
// file.
class SvgImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(m_dir.filePath(QStringLiteral("secret.png")));
        // A fatal failure in SetUp keeps the test body from running, so no case goes on with an
        // empty m_picture.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(redPng());
        // Kept as UTF-8 bytes, ready to be joined into the documents. The file is flushed and
        // closed when the local QFile goes out of scope, before the test body starts.
        m_picture = file.fileName().toUtf8();
    }

    // Each test gets its own fixture object and so its own directory, which is removed with it.
    QTemporaryDir m_dir;
    QByteArray m_picture;  // a picture of this machine that no document may draw
};

}  // namespace

TEST_F(SvgImageTest, drawsSelfContainedDocumentsPlainOrCompressed)
{
    const QByteArray inlinePicture = SvgFixtures::inlinePictureSvg(redPng());
    // An SVG serves as the inline picture of another SVG, so the media type is changed to match
    // what the data now holds.
    const QByteArray nested = SvgFixtures::inlinePictureSvg(inlinePicture).replace("image/png", "image/svg+xml");
    // The DOCTYPE and namespace addresses here only name things, and #g and #r point inside the
    // document, so it must be accepted. The gradient has a single red stop, which paints the whole
    // rectangle plain red.
    const QByteArray named = "<?xml version='1.0'?><!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                             "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>"
                             "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='20' height='20'><defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                             "</linearGradient><rect id='r' width='20' height='20' style='fill:url(#g)'/></defs>"
                             "<use xlink:href='#r'/><style>rect { stroke: none }</style></svg>";
    for (const QByteArray& document : {inlinePicture, SvgFixtures::gzipped(inlinePicture), nested, named,
                                       SvgFixtures::gzipped(inlinePicture, 0)}) {
        const auto svg = SvgImage::read(document);
        ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString() << "\n" << document.left(120).toStdString();
        EXPECT_EQ(svg->naturalSize(), QSizeF(20, 20));
        EXPECT_EQ(centreOf(*svg), QColor(Qt::red)) << document.left(120).toStdString();
    }
}

TEST_F(SvgImageTest, refusesEveryReferenceOutsideTheDocument)
{
    const QByteArray svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>";
    // The starting point for the variants below, each made on a copy with replace.
    // QByteArray::replace leaves the text alone when it finds no match, so these variants rely on
    // the exact spelling of the xlink attributes in the fixture.
    const QByteArray outside = SvgFixtures::pictureSvg(m_picture);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QList<Case> cases;
    for (const SvgFixtures::Shape& shape : SvgFixtures::outsidePictureShapes(QString::fromUtf8(m_picture)))
        cases.append({shape.name, shape.bytes});
    // Several of these show their reference only once decoded: "ur" and the CDATA text "l(s.png)"
    // join into "url(s.png)", &p; expands to the path, and the percent-encoded data holds a whole
    // document. A search of the raw bytes would not find them all.
    cases += QList<Case>{
        {"a file address", SvgFixtures::pictureSvg("file://" + m_picture)},
        {"a web address", SvgFixtures::pictureSvg("https://evil.example/p.png")},
        {"a name beside the document", SvgFixtures::pictureSvg("secret.png")},
        {"a picture named like a part", SvgFixtures::pictureSvg("#secret.png")},
        {"upper-case data, which is a file's name", SvgFixtures::pictureSvg("DATA:image/png;base64,AAAA")},
        {"a prefix of its own", QByteArray(outside).replace("xmlns:xlink", "xmlns:q").replace("xlink:href", "q:href")},
        {"no prefix declared", QByteArray(outside).replace(" xmlns:xlink='http://www.w3.org/1999/xlink'", "")},
        {"an entity standing for the path",
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY p '" + m_picture + "'>]>" + SvgFixtures::pictureSvg("&p;")},
        {"an outside entity", "<!DOCTYPE svg [<!ENTITY p SYSTEM '" + m_picture + "'>]>" + svgOpen + "<desc>&p;</desc></svg>"},
        {"a style sheet", "<?xml-stylesheet type='text/css' href='" + m_picture + "'?>" + svgOpen + "</svg>"},
        {"an import", svgOpen + "<style>@import url(s.css);</style></svg>"},
        {"an address in a style split by CDATA", svgOpen + "<style>rect{fill:ur<![CDATA[l(s.png)}]]></style></svg>"},
        {"an address in an attribute", svgOpen + "<rect width='9' height='9' style='fill:url(http://evil.example/p)'/></svg>"},
        {"inline data that draws the file", SvgFixtures::inlinePictureSvg(outside)},
        {"inline data after its first comma",
         SvgFixtures::pictureSvg("data:image/svg+xml," + QUrl::toPercentEncoding(QString::fromUtf8(outside)))},
    };
    for (const Case& c : cases) {
        const auto svg = SvgImage::read(c.bytes);
        ASSERT_FALSE(svg.has_value()) << c.name;
        // The code matters as much as the refusal: a document turned down merely as broken XML
        // would not show that its reference was noticed.
        EXPECT_EQ(svg.error().code, ImageError::Code::notSelfContained) << c.name << ": " << svg.error().description().toStdString();
    }

    // The message says what was refused, as plain text.
    const auto refused = SvgImage::read(outside);
    // Compared whole, so the wording, the curly quotes and the unshortened path are all fixed by
    // this check.
    EXPECT_EQ(refused.error().description(),
              QStringLiteral("The image refers to something outside itself and is not drawn: the reference \u201C%1\u201D")
                  .arg(QString::fromUtf8(m_picture)));
}

TEST_F(SvgImageTest, inflatesWithinABoundAndReadsOnlyDocuments)
{
    // Inflated, far past the bound; the compressed file is small.
    const QByteArray bomb = SvgFixtures::gzipped("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'><desc>"
                                                 + QByteArray(SvgImage::kMaxDocumentBytes + 1, ' ') + "</desc></svg>");
    struct Case {
        const char* name;
        QByteArray bytes;
        ImageError::Code code;
    };
    // Cutting four bytes removes the length field that ends a gzip stream, and the document is
    // refused although its compressed data comes before that. Of two layers of compression only
    // one is taken off, so what remains is not XML and counts as notAnImage, as empty input does.
    // An svg element inside html does not count either, since the root itself must be svg.
    const Case cases[] = {
        {"a bomb", bomb, ImageError::Code::tooLarge},
        {"damaged compression", SvgFixtures::gzipped(SvgFixtures::inlinePictureSvg(redPng())).chopped(4), ImageError::Code::decodeFailed},
        {"compressed twice", SvgFixtures::gzipped(SvgFixtures::gzipped(SvgFixtures::inlinePictureSvg(redPng()))), ImageError::Code::notAnImage},
        // Inflated again wherever a picture holds it, so never taken.
        {"compressed inline data", SvgFixtures::inlinePictureSvg(SvgFixtures::gzipped(SvgFixtures::inlinePictureSvg(redPng()))),
         ImageError::Code::tooLarge},
        {"no XML", "not an image", ImageError::Code::notAnImage},
        {"another root", "<html><svg/></html>", ImageError::Code::notAnImage},
        {"broken XML", "<svg xmlns='http://www.w3.org/2000/svg'><g></svg>", ImageError::Code::notAnImage},
        {"nothing", QByteArray(), ImageError::Code::notAnImage},
    };
    for (const Case& c : cases) {
        const auto svg = SvgImage::read(c.bytes);
        ASSERT_FALSE(svg.has_value()) << c.name;
        EXPECT_EQ(svg.error().code, c.code) << c.name << ": " << svg.error().description().toStdString();
    }
}
