#include "Platform/Svg/SvgTagScan.h"
#include "Platform/XmlScan.h"
#include "Platform/Xmp/XmpCrowding.h"
#include "Platform/Xmp/XmpReferences.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Markup that holds what looks like tags, quotes and ">" but is text to an XML reader.
struct Hiding {
    const char* name;
    QByteArray before;  // opens it
    QByteArray after;   // closes it
};

const Hiding kHidings[] = {
    {"a CDATA section", "<![CDATA[ > <a \" ", " ]]>"},
    {"a processing instruction", "<?note > <a \" ", " ?>"},
    {"a comment", "<!-- > <a \" ' ", " -->"},
    {"a DOCTYPE with its internal subset",
     "<!DOCTYPE x [ <!ENTITY e \"> <a ]\"> <!-- ] ' > --> <?pi ] \" ?> <!ATTLIST a b CDATA '>'> ", " ]>"},
};

QByteArray attributes(qsizetype count)
{
    QByteArray out;
    for (qsizetype i = 0; i < count; ++i)
        out += " p:a" + QByteArray::number(i) + "='x'";
    return out;
}

QByteArray packetOf(const QByteArray& inDescription, const QByteArray& descriptionAttributes)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:p='http://p/'>" + inDescription + "</rdf:Description>"
           "<rdf:Description rdf:about=''" + descriptionAttributes + "/></rdf:RDF></x:xmpmeta>";
}

bool crowdedFirstElement(const QByteArray& text)
{
    qsizetype cost = 0;
    XmpCrowding::count(text.constData(), text.size(), cost, true);
    return cost > XmpCrowding::kBudget;
}

}  // namespace

// Both looks pass over the same markup as a reader does: what comes after a CDATA section,
// instruction, comment or DOCTYPE is counted, and what they hold is not.
TEST(XmlScanTest, tagsAfterMarkupThatHoldsNoneAreCountedAndTagsInsideItAreNot)
{
    const QByteArray crowd = attributes(5 * Xmp::kMaxProperties);
    const qsizetype fewAttributes = 300;
    const QByteArray few = attributes(fewAttributes);
    for (const Hiding& h : kHidings) {
        const QByteArray hidden = h.before + h.after;
        const QByteArray crowded = packetOf("<p:note>" + hidden + "</p:note>", crowd);
        EXPECT_TRUE(XmpCrowding::tooCrowded(crowded.constData(), crowded.size())) << h.name;
        EXPECT_TRUE(crowdedFirstElement(crowded)) << h.name << ", counting the first element only";
        const QByteArray inside = packetOf("<p:note>" + h.before + "<rdf:Description" + crowd + "/>" + h.after + "</p:note>", {});
        EXPECT_FALSE(XmpCrowding::tooCrowded(inside.constData(), inside.size())) << h.name;

        const QByteArray svg = "<?xml version='1.0'?>" + hidden + "<svg><g>" + hidden + "<rect" + few + "/></g></svg>";
        EXPECT_EQ(SvgTagScan::mostAttributes(svg, 1000), fewAttributes) << h.name;
        const QByteArray svgInside = "<svg>" + h.before + "<rect" + few + "/>" + h.after + "<rect a='1'/></svg>";
        EXPECT_EQ(SvgTagScan::mostAttributes(svgInside, 1000), 1) << h.name;
        QStringEncoder wide(QStringConverter::Utf16LE);
        EXPECT_EQ(SvgTagScan::mostAttributes(wide.encode(QString::fromLatin1(svg)), 1000), fewAttributes) << h.name << " in UTF-16";
    }
}

// Markup that does not end takes the rest of the text with it, as it does in a reader; the end
// of a tag is the first ">" outside its quoted values.
TEST(XmlScanTest, readsTagsAndUnendedMarkupAsAReaderDoes)
{
    const std::string_view text = "<a b='>' c=\"x'y\" d=1/><!-- x";
    const auto tag = XmlScan::tagAt(text, 0);
    EXPECT_EQ(tag.name, "a");
    EXPECT_EQ(tag.attributes, 3);
    EXPECT_TRUE(tag.empty);
    EXPECT_EQ(tag.end, text.find("><!"));
    EXPECT_EQ(XmlScan::markupAt(text, tag.end + 1), XmlScan::Markup::comment);
    EXPECT_EQ(XmlScan::pastUntagged(text, tag.end + 1, XmlScan::Markup::comment), XmlScan::npos);
    EXPECT_EQ(XmlScan::tagAt(std::string_view("<p:x a='1"), 0).end, XmlScan::npos);
    const auto cut = XmlScan::tagAt(std::string_view("</p:x <y>"), 0);
    EXPECT_EQ(cut.name, "p:x");
    EXPECT_EQ(cut.end, 6u) << "a '<' outside quotes ends the tag";

    const QByteArray crowd = attributes(5 * Xmp::kMaxProperties);
    for (const Hiding& h : kHidings) {
        const QByteArray unended = packetOf("<p:note>" + h.before, crowd);
        EXPECT_FALSE(XmpCrowding::tooCrowded(unended.constData(), unended.size())) << h.name;
    }
}

// Hex character references are written in decimal wherever XML reads them as references, and
// nowhere else.
TEST(XmlScanTest, hexReferencesAreWrittenInDecimalOutsideText)
{
    struct Case {
        const char* packet;
        const char* decimal;  // null: nothing rewritten
    };
    const Case cases[] = {
        {"<a b='&#x26;&#xE9;' c=\"&#x41;\">&#x1F3E0;&#X41;</a>", "<a b='&#38;&#233;' c=\"&#65;\">&#127968;&#X41;</a>"},
        {"<a>&#x000009;&#xa;&#xD;&#xFFFD;&#x10FFFF;</a>", "<a>&#9;&#10;&#13;&#65533;&#1114111;</a>"},
        {"<a>&amp;#x26; &#38; &#x; &#xZZ; &#x26 &#x110000; &#xD800; &#x1F; &#xFFFE;</a>", nullptr},
        {"<!-- &#x26; --><?pi &#x26;?><a>&#x26;</a>", "<!-- &#x26; --><?pi &#x26;?><a>&#38;</a>"},
        // The toolkit misreads what looks like a reference in a CDATA section too: such a section
        // is written as the escaped text it means.
        {"<a><![CDATA[<b> & &#x41;]]>&#x41;<![CDATA[&#x]]]></a>", "<a>&lt;b&gt; &amp; &amp;#x41;&#65;&amp;#x]</a>"},
        {"<a><![CDATA[<b> & &#65; ]]></a>", nullptr},
        {"<!DOCTYPE a [<!ENTITY e '&#x26;'>]><a/>", nullptr},
        {"<a><!-- &#x26;", nullptr},
    };
    for (const Case& c : cases) {
        const auto rewritten = XmpReferences::decimal(c.packet);
        EXPECT_EQ(rewritten.has_value(), c.decimal != nullptr) << c.packet;
        if (rewritten && c.decimal) {
            EXPECT_EQ(*rewritten, c.decimal) << c.packet;
        }
    }
    const QByteArray wide = QStringEncoder(QStringConverter::Utf16LE).encode(QStringLiteral("<a>&#x26;</a>"));
    EXPECT_FALSE(XmpReferences::decimal(std::string_view(wide.constData(), size_t(wide.size()))).has_value());
}
