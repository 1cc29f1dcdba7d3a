/*
 * Documents are built in memory as bytes, passed to SvgImage::read, and judged either by the
 * pixels they draw or by the error code and text they are refused with. Tests that draw sample
 * pixels at known points or compare whole images, so their documents use plain colours and fixed
 * sizes. Tests that refuse use tables of named cases, and the name is streamed into the failure
 * message to tell which row went wrong. The small builders wrap bodies in a root element, repeat
 * fragments and multiply <use> elements, so that a short document can ask for an enormous amount
 * of drawing. Many bounds come from SvgLimits and SvgImage instead of being written out, so those
 * cases move with the limits when they change.
 */
#include "Platform/Svg/SvgImage.h"
#include "Platform/Svg/SvgLimits.h"
#include "support/MediaFixtures.h"
#include "support/SvgFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The default size matches the 20 × 20 documents these tests sample, so the picture can cover the
// pixel that centreOf reads.
QByteArray redPng(QSize size = QSize(20, 20))
{
    // RGB32 has no alpha, so what is drawn from it is opaque and compares equal to plain Qt::red.
    QImage red(size, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    // QBuffer writes straight into png, so the bytes are complete once save returns, even though
    // the buffer is still open when png is returned.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png;
}

// Draws at 20 × 20 and takes the pixel at (10, 10), well away from edges that smoothing could
// tint. value() throws if the drawing failed, which fails the calling test.
QColor centreOf(const SvgImage& svg)
{
    return svg.draw(QSize(20, 20), QImage::Format_ARGB32).value().pixelColor(10, 10);
}

// GoogleTest builds a new fixture for each test, so every test gets its own temporary folder,
// removed with its contents when the fixture is destroyed.
class SvgImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cases below also refer to this file by its bare name, secret.png, so the two names must
        // stay the same.
        QFile file(m_dir.filePath(QStringLiteral("secret.png")));
        // A fatal failure in SetUp keeps the test body from running, so no reference is tested
        // against a picture that was never written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A real, decodable picture is written, so a refusal cannot be put down to a missing or
        // broken file. The QFile closes, and so flushes, when SetUp returns, before the test body
        // reads anything.
        file.write(redPng());
        m_picture = file.fileName().toUtf8();
    }

    QTemporaryDir m_dir;
    QByteArray m_picture;  // a picture of this machine that no document may draw
};

}  // namespace

// Each document must be read, report a natural size of 20 × 20 and draw red at its centre. Red is
// what every form has in common: it comes from the inline PNG, a gradient or a filled rectangle.
TEST_F(SvgImageTest, drawsSelfContainedDocumentsPlainOrCompressed)
{
    const QByteArray inlinePicture = SvgFixtures::inlinePictureSvg(redPng());
    // An SVG whose inline picture is itself an SVG holding the PNG, two levels of inline data. The
    // media type is rewritten to say what the outer picture now holds.
    const QByteArray nested = SvgFixtures::inlinePictureSvg(inlinePicture).replace("image/png", "image/svg+xml");
    // Shows what still counts as self-contained: a DOCTYPE with the standard public identifier and
    // its web address, a fill by url(#g), a <use> by #r and a style sheet without addresses. A
    // gradient with a single stop paints that one colour throughout, so the centre is pure red.
    const QByteArray named = "<?xml version='1.0'?><!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                             "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>"
                             "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='20' height='20'><defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                             "</linearGradient><rect id='r' width='20' height='20' style='fill:url(#g)'/></defs>"
                             "<use xlink:href='#r'/><style>rect { stroke: none }</style></svg>";
    // A <use> inside what it names draws nothing; "=" in quoted text or a comment is no attribute.
    const QByteArray cycle = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><g id='a'>"
                             "<rect width='20' height='20' fill='red'/><use href='#a'/><g id='b'><use href='#a'/></g></g>"
                             "<!-- " + QByteArray(400, '=') + " --><desc title='" + QByteArray(400, '=') + "'/></svg>";
    for (const QByteArray& document : {inlinePicture, SvgFixtures::gzipped(inlinePicture), nested, named,
                                       SvgFixtures::gzipped(inlinePicture, 0), cycle}) {
        const auto svg = SvgImage::read(document);
        // The streamed text is evaluated only when the assertion fails, so error() is reached only
        // when there is no value. The ASSERT also returns before svg is dereferenced below.
        ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString() << "\n" << document.left(120).toStdString();
        EXPECT_EQ(svg->naturalSize(), QSizeF(20, 20));
        EXPECT_EQ(centreOf(*svg), QColor(Qt::red)) << document.left(120).toStdString();
    }
}

// Whatever way a document reaches outside itself, the answer must be notSelfContained, not some
// other refusal that happens to stop it first.
TEST_F(SvgImageTest, refusesEveryReferenceOutsideTheDocument)
{
    const QByteArray svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>";
    // The plain form of the offence, a picture named by its absolute path. Several cases are made
    // from copies of it, because QByteArray::replace changes the array it is called on.
    const QByteArray outside = SvgFixtures::pictureSvg(m_picture);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QList<Case> cases;
    for (const SvgFixtures::Shape& shape : SvgFixtures::outsidePictureShapes(QString::fromUtf8(m_picture)))
        cases.append({shape.name, shape.bytes});
    // Several of these show nothing suspicious to a search of the raw bytes. In the CDATA case
    // "ur" and "l(s.png)" become url(s.png) only once the parser joins the text; in the entity
    // case the path stands in the DTD and the href holds just &p;. The inline cases hide the outer
    // reference behind an encoding, one of them percent-encoded after the comma instead of base64.
    // Checks therefore have to work on parsed and decoded content.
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
        {"a parameter entity", "<!DOCTYPE svg [<!ENTITY % p SYSTEM '" + m_picture + "'> %p;]>" + svgOpen + "</svg>"},
        {"an entity holding markup",
         "<!DOCTYPE svg [<!ENTITY p \"<image href='" + m_picture + "'/>\">]>" + svgOpen + "&p;</svg>"},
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
        // Stops at the first document that was read, since error() may not be called on a result
        // that holds a value. A wrong code, by contrast, is reported and the loop goes on.
        ASSERT_FALSE(svg.has_value()) << c.name;
        EXPECT_EQ(svg.error().code, ImageError::Code::notSelfContained) << c.name << ": " << svg.error().description().toStdString();
    }

    // The message says what was refused, as plain text on one short line: a path longer than 80
    // characters (the temporary folder's may be) is cut there.
    const auto refused = SvgImage::read(outside);
    QString quoted = QString::fromUtf8(m_picture);
    // Lengths are counted in UTF-16 units of the decoded path, not in bytes. A path of 95 gives
    // its first 80 and the ellipsis, 81 in all; a path of exactly 80 is quoted whole.
    if (quoted.size() > 80)
        quoted = quoted.left(80) + u'\u2026';
    // The whole sentence is compared, quotation marks included, so a change to the message's
    // wording has to be made here as well.
    EXPECT_EQ(refused.error().description(),
              QStringLiteral("The image refers to something outside itself and is not drawn: the reference \u201C%1\u201D")
                  .arg(quoted));
}

// The codes tell three outcomes apart: tooLarge for what passes a bound, decodeFailed for
// compression that cannot be undone, and notAnImage for bytes that inflate or arrive intact but
// are no SVG document.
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
    // Chopping four bytes cuts into the trailer that ends a gzip stream, so a stream that stops
    // early is refused even if its data came through. With two layers of compression, one is taken
    // off and the gzip bytes left are no XML, hence notAnImage. An <svg> inside <html> does not
    // count, as the root decides, and empty input is refused like any other text that is no image.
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

namespace {

// The root declares the xlink prefix, so bodies can use xlink:href without declaring it. Whatever
// must precede the root, such as a DOCTYPE, goes in before.
QByteArray svgOf(const QByteArray& body, const QByteArray& before = {})
{
    return before + "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='20' height='20'>"
        + body + "</svg>";
}

QByteArray repeated(const QByteArray& part, qsizetype times)
{
    QByteArray out;
    // Some callers ask for many thousands of copies; reserving the full length first avoids
    // regrowing the array as they are appended.
    out.reserve(part.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        out += part;
    return out;
}

// Uses of the level below at each level, each level a group of them; or each level an <svg>
// that holds the level below once and then uses of it, since the drawing of a nested <svg>
// starts the renderer's own count of nested uses afresh.
QByteArray usesPerLevel(int levels, int perLevel, bool throughNestedSvg)
{
    // A stroked shape, which the renderer draws at full cost wherever it lands.
    const QByteArray leaf = "<circle cx='10' cy='10' r='9' fill='red' stroke='blue'/>";
    // Each level draws the level below once directly and perLevel - 1 times through <use>, so the
    // circles multiply by perLevel. Six levels of ten come to 10^6 circles from 54 <use> elements.
    if (throughNestedSvg) {
        QByteArray body = leaf;
        for (int level = 1; level <= levels; ++level) {
            const QByteArray id = "c" + QByteArray::number(level);
            body = "<svg id='s" + QByteArray::number(level) + "'><g id='" + id + "'>" + body + "</g>"
                + repeated("<use href='#" + id + "'/>", perLevel - 1) + "</svg>";
        }
        return svgOf(body);
    }
    // Here a level is nothing but uses of the one below, so the circles number perLevel to the
    // power of levels: 2 levels of 50 draw 2,500, 3 of 80 draw 512,000 and 10 of 10 draw 10^10,
    // while the text grows only by levels times perLevel.
    QByteArray body = "<g id='c0'>" + leaf + "</g>";
    for (int level = 1; level <= levels; ++level)
        body += "<g id='c" + QByteArray::number(level) + "'>"
            + repeated("<use href='#c" + QByteArray::number(level - 1) + "'/>", perLevel) + "</g>";
    // Groups inside <defs> are not drawn where they stand, so all the drawing comes from the one
    // <use> of the top level.
    return svgOf("<defs>" + body + "</defs><use href='#c" + QByteArray::number(levels) + "'/>");
}

}  // namespace

// Each document is small or moderate as text but costly to parse, style or draw. The refusal has
// to come from read(), before any drawing is asked for.
TEST(SvgImageBounds, refusesDocumentsThatAskMoreWorkThanTheBounds)
{
    // It draws nothing, yet declares 5700 × 5700, about 32.5 million pixels; sixteen of them make
    // about 520 million. The declared size is what counts, not the content.
    const QByteArray emptySvg = "<svg xmlns='http://www.w3.org/2000/svg' width='5700' height='5700'/>";
    const QByteArray bigPicture = "<image width='20' height='20' xlink:href='data:image/svg+xml;base64," + emptySvg.toBase64() + "'/>";
    // The caller supplies the root's size attributes, so the same small rectangle can be declared
    // in inches, in percentages, by its view box alone or in em.
    const auto pictureOf = [](const QByteArray& root) {
        const QByteArray inner = "<svg xmlns='http://www.w3.org/2000/svg' " + root + "><rect width='9' height='9'/></svg>";
        return "<image width='20' height='20' xlink:href='data:image/svg+xml;base64," + inner.toBase64() + "'/>";
    };
    const QByteArray smallPng = redPng(QSize(1, 1));
    QImage wide(8200, 2100, QImage::Format_Mono);  // declares 17 million pixels in a few KB
    // A new QImage holds undefined bits. Filling them with one value makes the content definite
    // and lets the PNG shrink to a tiny part of its declared size.
    wide.fill(0);
    QByteArray widePng;
    QBuffer wideBuffer(&widePng);
    wideBuffer.open(QIODevice::WriteOnly);
    wide.save(&wideBuffer, "PNG");
    QByteArray attributes;
    // The names are numbered because XML forbids the same attribute twice on an element; repeated
    // names would be refused as broken XML and not for their count.
    for (int i = 0; i < 40'000; ++i)
        attributes += " a" + QByteArray::number(i) + "='1'";
    QByteArray manyEntities = "<!DOCTYPE svg [";
    // Counting up to and including the limit declares one entity too many. The DTD is left open
    // here and closed by the "]>" added in the case.
    for (qsizetype i = 0; i <= SvgLimits::kMaxEntities; ++i)
        manyEntities += "<!ENTITY e" + QByteArray::number(i) + " 'x'>";
    // This entity is exactly as long as allowed, so the case using it is refused for what its
    // references add up to, not for the entity itself.
    const QByteArray entity = "<!DOCTYPE svg [<!ENTITY e '" + QByteArray(SvgLimits::kMaxEntityText, 'x') + "'>]>";
    // The code defaults to tooLarge, which fits every row but the attribute defaults, which are
    // refused as invalidRequest.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* detail;  // what the message names
        ImageError::Code code = ImageError::Code::tooLarge;
    };
    // Sizes are worked out before they are judged: 50% by 100% of a 9000 × 4000 view box is 4500 ×
    // 4000, 18 million pixels. Many rows pass their bound by a hair: kMaxElements groups plus the
    // root is one element too many, and " l1 1" is five characters, so kMaxPathData / 5 + 1 of
    // them just exceed the limit. Others are products: 3,000 rules over 2,000 elements make 6
    // million matches, and a 256 KiB default on 4,000 elements would fill about 1 GB. Each step of
    // a <use> chain adds two levels, the <use> and its group.
    const Case cases[] = {
        {"sixteen inline pictures of 5700 × 5700", svgOf(repeated(bigPicture, 16)), "million pixels"},
        {"an inline picture sized in inches", svgOf(pictureOf("width='50in' height='50in'")), "million pixels"},
        {"an inline picture sized as its view box", svgOf(pictureOf("viewBox='0 0 5000 4000'")), "million pixels"},
        {"an inline picture sized in part of its view box", svgOf(pictureOf("width='50%' height='100%' viewBox='0 0 9000 4000'")),
         "million pixels"},
        {"one raster picture declaring too many pixels",
         svgOf("<image width='20' height='20' xlink:href='data:image/png;base64," + widePng.toBase64() + "'/>"), "million pixels"},
        {"too many inline pictures",
         svgOf(repeated("<image width='1' height='1' xlink:href='data:image/png;base64," + smallPng.toBase64() + "'/>",
                        SvgLimits::kMaxInlinePictures + 1)),
         "pictures inside it"},
        {"ten uses a level through six nested <svg>", usesPerLevel(6, 10, true), "<svg> nested"},
        {"twenty circles inside four nested <svg>",
         svgOf(repeated("<svg>", 4) + repeated("<circle cx='10' cy='10' r='9' fill='red' stroke='blue'/>", 20) + repeated("</svg>", 4)),
         "<svg> nested"},
        {"three levels of eighty uses", usesPerLevel(3, 80, false), "<use> elements that draw"},
        // The renderer follows xlink:href, wherever it stands among the attributes.
        {"ten levels of ten uses, each naming another with href",
         QByteArray(usesPerLevel(10, 10, false)).replace("<use href=", "<use href='#none' xlink:href="),
         "<use> elements that draw"},
        {"ten levels of ten uses, each with an empty xlink:href",
         QByteArray(usesPerLevel(10, 10, false)).replace("<use href=", "<use xlink:href='' href="),
         "<use> elements that draw"},
        {"a chain of uses too deep", usesPerLevel(SvgLimits::kMaxDepth / 2 + 1, 1, false), "nested more than"},
        {"too many uses", svgOf("<rect id='r' width='1' height='1'/>" + repeated("<use href='#r'/>", SvgLimits::kMaxUses + 1)),
         "<use> elements"},
        {"<svg> nested too deeply",
         svgOf(repeated("<svg>", SvgLimits::kMaxNestedSvg) + repeated("</svg>", SvgLimits::kMaxNestedSvg)), "<svg> nested"},
        {"elements nested too deeply", svgOf(repeated("<g>", SvgLimits::kMaxDepth) + repeated("</g>", SvgLimits::kMaxDepth)),
         "nested more than"},
        {"too many elements", svgOf(repeated("<g/>", SvgLimits::kMaxElements)), "elements"},
        {"a default attribute of 256 KiB on 4,000 elements",
         svgOf(repeated("<g/>", 4000), "<!DOCTYPE svg [<!ATTLIST g q CDATA \"" + QByteArray(256 * 1024, 'A') + "\">]>"),
         "attribute defaults", ImageError::Code::invalidRequest},
        {"one element of 40,000 attributes", svgOf("<rect" + attributes + "/>"), "attributes"},
        {"10,000 style rules over 10,000 elements", svgOf("<style>" + repeated("*{fill:red}", 10'000) + "</style>" + repeated("<g/>", 10'000)),
         "style rules"},
        {"style rules too many for the elements",
         svgOf("<style>" + repeated("*{fill:red}", 3000) + "</style>" + repeated("<g/>", 2000)), "style rules"},
        {"too much path data", svgOf("<path d='M0 0" + repeated(" l1 1", SvgLimits::kMaxPathData / 5 + 1) + "'/>"), "path data"},
        {"too many entities", svgOf("", manyEntities + "]>"), "entities"},
        {"an entity too long", svgOf("", "<!DOCTYPE svg [<!ENTITY e '" + QByteArray(SvgLimits::kMaxEntityText + 1, 'x') + "'>]>"),
         "characters"},
        {"entities standing for more than a document",
         svgOf("<desc>" + repeated("&e;", SvgLimits::kMaxDocumentBytes / SvgLimits::kMaxEntityText + 1) + "</desc>", entity),
         "entities"},
    };
    for (const Case& c : cases) {
        const auto svg = SvgImage::read(c.bytes);
        // Goes on to the next row instead of ending the test, so one run names every document that
        // was wrongly read.
        if (svg.has_value()) {
            ADD_FAILURE() << c.name << " was read";
            continue;
        }
        EXPECT_EQ(svg.error().code, c.code) << c.name << ": " << svg.error().description().toStdString();
        // Most rows share one code, so the detail is what shows that the intended bound refused
        // the document and not another one met earlier.
        EXPECT_TRUE(svg.error().detail.contains(QLatin1StringView(c.detail))) << c.name << ": " << svg.error().description().toStdString();
    }

    // At the bounds a document is drawn.
    const QByteArray atBounds[] = {
        usesPerLevel(2, 50, false),
        svgOf("<rect" + attributes.first(attributes.indexOf(" a253=")) + " width='20' height='20' fill='red'/>"),
        svgOf(repeated("<g/>", SvgLimits::kMaxElements - 2) + "<rect width='20' height='20' fill='red'/>"),
        svgOf("<svg viewBox='0 0 20 20'><rect width='20' height='20' fill='red'/></svg>"),
        // Drawn at the size of what it holds, which the drawing program's limits bound.
        svgOf(pictureOf("width='900em' height='900em'")),
    };
    // These guard against bounds that are too strict. Cutting before a253 leaves a0 to a252, which
    // with width, height and fill make 256 attributes; kMaxElements - 2 groups, the rectangle and
    // the root make exactly kMaxElements.
    for (const QByteArray& document : atBounds) {
        const auto svg = SvgImage::read(document);
        ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString() << "\n" << document.left(120).toStdString();
    }
}

// A <use> draws what the renderer follows, so that is what is counted: xlink:href as written
// before href, and no other prefix.
TEST(SvgImageBounds, countsWhatEachUseDrawsAsTheRendererFollowsIt)
{
    // Both rectangles fill the image and neither is drawn by itself, so the colour of one pixel
    // tells which reference was followed, and transparency tells that none was.
    const QByteArray parts = "<defs><rect id='red' width='20' height='20' fill='red'/>"
                             "<rect id='blue' width='20' height='20' fill='blue'/></defs>";
    // A non-empty xlink:href wins in either order, and an empty one gives way to href. One that
    // names nothing does not give way, so the blue rectangle stays undrawn. The prefix q is bound
    // to the same namespace but is still not followed.
    const std::pair<const char*, QColor> uses[] = {
        {"<use href='#blue' xlink:href='#red'/>", Qt::red},
        {"<use xlink:href='#red' href='#blue'/>", Qt::red},
        {"<use xlink:href='' href='#blue'/>", Qt::blue},
        {"<use xlink:href='#nothing' href='#blue'/>", Qt::transparent},
        {"<use q:href='#red' xmlns:q='http://www.w3.org/1999/xlink'/>", Qt::transparent},
    };
    for (const auto& [use, colour] : uses) {
        const auto svg = SvgImage::read(svgOf(parts + use));
        ASSERT_TRUE(svg.has_value()) << use << ": " << svg.error().description().toStdString();
        EXPECT_EQ(svg->draw(QSize(20, 20), QImage::Format_ARGB32).value().pixelColor(10, 10), QColor(colour)) << use;
    }
    // The levels below reached only by what the renderer does not follow are drawn nowhere.
    const auto unfollowed =
        SvgImage::read(QByteArray(usesPerLevel(10, 10, false)).replace("<use href=", "<use xlink:href='#none' href="));
    // Following href here would mean 10^10 circles and a refusal. As the non-empty
    // xlink:href='#none' wins, nothing is drawn and the document is accepted; with the two
    // attributes' targets swapped, the test above expects a refusal.
    EXPECT_TRUE(unfollowed.has_value()) << unfollowed.error().description().toStdString();
}

TEST(SvgImageBounds, readsIllustratorLogosByTheirNamespaceEntities)
{
    // As Illustrator writes its SVG 1.1 export, namespaces declared as entities of the DTD.
    const QByteArray logo =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- Generator: Adobe Illustrator 27.5.0, SVG Export Plug-In . SVG Version: 6.00 Build 0)  -->\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
        "\t<!ENTITY ns_extend \"http://ns.adobe.com/Extensibility/1.0/\">\n"
        "\t<!ENTITY ns_ai \"http://ns.adobe.com/AdobeIllustrator/10.0/\">\n"
        "\t<!ENTITY ns_graphs \"http://ns.adobe.com/Graphs/1.0/\">\n"
        "\t<!ENTITY ns_vars \"http://ns.adobe.com/Variables/1.0/\">\n"
        "\t<!ENTITY ns_imrep \"http://ns.adobe.com/ImageReplacement/1.0/\">\n"
        "\t<!ENTITY ns_sfw \"http://ns.adobe.com/SaveForWeb/1.0/\">\n"
        "\t<!ENTITY ns_custom \"http://ns.adobe.com/GenericCustomNamespace/1.0/\">\n"
        "\t<!ENTITY ns_adobe_xpath \"http://ns.adobe.com/XPath/1.0/\">\n"
        "\t<!ENTITY st0 \"fill:#D40000;\">\n"
        "]>\n"
        "<svg version=\"1.1\" id=\"Layer_1\" xmlns:x=\"&ns_extend;\" xmlns:i=\"&ns_ai;\" xmlns:graph=\"&ns_graphs;\"\n"
        "\t xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0px\" y=\"0px\" width=\"40px\"\n"
        "\t height=\"20px\" viewBox=\"0 0 40 20\" style=\"enable-background:new 0 0 40 20;\" xml:space=\"preserve\">\n"
        "<switch><foreignObject requiredExtensions=\"&ns_ai;\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">\n"
        "\t<i:aipgfRef xlink:href=\"#adobe_illustrator_pgf\"></i:aipgfRef></foreignObject>\n"
        "<g i:extraneous=\"self\"><rect x=\"20\" width=\"20\" height=\"20\" style=\"&st0;\"/></g></switch>\n"
        "<metadata><sfw xmlns=\"&ns_sfw;\"><slices></slices></sfw></metadata>\n"
        "</svg>\n";
    const auto svg = SvgImage::read(logo);
    ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString();
    // The size comes from width and height given in px; the view box has the same proportions, so
    // drawing at 40 × 20 maps one unit to one pixel.
    EXPECT_EQ(svg->naturalSize(), QSizeF(40, 20));
    const QImage drawn = svg->draw(QSize(40, 20), QImage::Format_ARGB32).value();
    // The rectangle covers x from 20 to 40 and its fill exists only as the entity st0, so this
    // colour proves that the entity was expanded inside the style attribute.
    EXPECT_EQ(drawn.pixelColor(30, 10), QColor(0xD4, 0, 0));
    // Nothing covers the left half, which must stay transparent and not be filled with a
    // background.
    EXPECT_EQ(drawn.pixelColor(10, 10).alpha(), 0);

    // Drawn exactly as the same logo written without its DTD.
    QByteArray plain = logo;
    // Removes the DTD with its closing "]>" and line break, three characters, hence the + 3. With
    // the DOCTYPE at 100 and the close at 900, 803 characters go. The positions are computed
    // before remove changes the array.
    plain.remove(plain.indexOf("<!DOCTYPE"), plain.indexOf("]>\n") + 3 - plain.indexOf("<!DOCTYPE"));
    // Lists just the entities the logo refers to; the others are declared in the DTD and used
    // nowhere, so they vanish with it.
    const std::pair<const char*, const char*> entities[] = {
        {"&ns_extend;", "http://ns.adobe.com/Extensibility/1.0/"}, {"&ns_ai;", "http://ns.adobe.com/AdobeIllustrator/10.0/"},
        {"&ns_graphs;", "http://ns.adobe.com/Graphs/1.0/"}, {"&ns_sfw;", "http://ns.adobe.com/SaveForWeb/1.0/"},
        {"&st0;", "fill:#D40000;"}};
    for (const auto& [reference, text] : entities)
        plain.replace(reference, text);
    // A reference left over would be undefined without the DTD and make the document malformed, so
    // a missing row above is caught here and not as a puzzling read failure.
    ASSERT_FALSE(plain.contains('&'));
    const auto withoutDtd = SvgImage::read(plain);
    ASSERT_TRUE(withoutDtd.has_value()) << withoutDtd.error().description().toStdString();
    // Both sides are drawn at the same size and in the same format, as QImage equality compares
    // the pixels.
    EXPECT_EQ(drawn, withoutDtd->draw(QSize(40, 20), QImage::Format_ARGB32).value());

    // What an entity stands for is checked as the renderer would read it.
    const QByteArray hidden = QByteArray(logo).replace("fill:#D40000;", "fill:url(https://evil.example/p);");
    // The address stands only in the DTD, while the style attribute still reads &st0;, so it can
    // be found only by checking the expanded value.
    EXPECT_EQ(SvgImage::read(hidden).error().code, ImageError::Code::notSelfContained);
}

TEST(SvgImageBounds, drawsOneDocumentFromManyThreadsAtOnce)
{
    const auto svg = SvgImage::read(svgOf("<defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                                          "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
                                          "<circle cx='10' cy='10' r='9' fill='url(#g)' stroke='black'/>"));
    ASSERT_TRUE(svg.has_value());
    // Drawn once before any thread starts, this is the reference for all later drawings. The
    // gradient and the smoothed edges give it many differing pixels, so a disturbed drawing is
    // likely to show.
    const QImage expected = svg->draw(QSize(64, 64), QImage::Format_ARGB32_Premultiplied).value();
    std::atomic<int> differing = 0;
    {
        // The inner scope ends by destroying the vector, and each jthread joins as it goes. That
        // keeps expected and differing, captured by reference, alive for as long as the threads
        // use them.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = *svg, &expected, &differing] {
                // Four threads of 25 rounds make 100 drawings, overlapping in time. A drawing that
                // fails holds no image, so it compares unequal and is counted as differing too.
                for (int i = 0; i < 25; ++i)
                    if (copy.draw(QSize(64, 64), QImage::Format_ARGB32_Premultiplied) != expected)
                        ++differing;
            });
    }
    EXPECT_EQ(differing, 0);
}
