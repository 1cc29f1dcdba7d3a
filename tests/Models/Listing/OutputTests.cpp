/*
 * Covers the JSON form of a deliverable and the table of built-in ones. Reading checks types and
 * enum words but not number ranges, and unset options leave no key behind. The built-in rows are
 * checked by position as well as by id, so adding or moving a row means updating the indexes here.
 */
#include "Models/Listing/Output.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Holds the eight required keys and no option; other tests insert or remove one key to get their
// input.
QJsonObject minimalOutput()
{
    return Json::parse(R"({"id":"x","name":"X","detail":"d","format":"vertical9x16","variant":"unbranded",
                           "includeMusic":false,"fileTag":"x","enabled":true})")->object();
}

}  // namespace

TEST(OutputTest, minimalDeliverableReadsWithNoOptionsAndWritesBackTheSameEightKeys)
{
    auto read = Output::fromJson(minimalOutput());
    ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
    // These are presence tests on optionals. A seamlessLoop set to false would count as present
    // here.
    EXPECT_FALSE(read->styleOverride || read->mediaSelection || read->lengthScale || read->seamlessLoop || read->photoCap ||
                 read->ririvStyleID || read->firstN || read->maxFileMB);
    EXPECT_EQ(toJson(*read), minimalOutput());
}

TEST(OutputTest, readingIsStrictButTakesNumbersAsTheyStand)
{
    struct Case {
        const char* key;
        QJsonValue value;
        bool ok;
    };
    // Null reads as unset, and -1.0 and 0 pass because ranges are not checked. A count of 2.5
    // fails, text is never turned into a number or a bool, and one bad id fails the whole
    // mediaSelection.
    const Case cases[] = {
        {"format", QStringLiteral("square"), false},
        {"variant", QStringLiteral("Branded"), false},
        {"enabled", QStringLiteral("true"), false},
        {"lengthScale", QJsonValue::Null, true},
        {"lengthScale", -1.0, true},
        {"photoCap", 0, true},
        {"photoCap", 2.5, false},
        {"mediaSelection", QJsonArray{QStringLiteral("not-a-uuid")}, false},
        {"styleOverride", QStringLiteral("cinematic"), false},
        {"maxFileMB", QStringLiteral("12"), false},
    };
    for (const Case& c : cases) {
        QJsonObject o = minimalOutput();
        o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(Output::fromJson(o).has_value(), c.ok) << c.key;
    }
    QJsonObject missing = minimalOutput();
    missing.remove(QStringLiteral("fileTag"));
    EXPECT_FALSE(Output::fromJson(missing).has_value());
}

TEST(OutputTest, everyOptionRoundTripsAndEveryFieldCountsForEquality)
{
    Output o = Output::standard().first();
    o.styleOverride = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    o.mediaSelection = QList<QUuid>{QUuid::createUuid(), QUuid::createUuid()};
    o.lengthScale = 0.8;
    // A set false differs from an unset option, so it has to be written and read back.
    o.seamlessLoop = false;
    o.photoCap = 3;
    o.ririvStyleID = QStringLiteral("teaser");
    o.firstN = 4;
    o.maxFileMB = 9.5;
    EXPECT_EQ(Output::fromJson(toJson(o)), o);

    // Only detail changes, which shows that display text takes part in both equality and the hash.
    Output other = o;
    other.detail += u'.';
    EXPECT_NE(other, o);
    EXPECT_NE(qHash(other), qHash(o));
}

TEST(OutputTest, theBuiltInDeliverables)
{
    const QList<Output> rows = Output::standard();
    // Ends the test on a wrong count, since the fixed indexes below would otherwise run past the
    // list.
    ASSERT_EQ(rows.size(), 10);
    QStringList ids, off;
    for (const Output& o : rows) {
        ids << o.id;
        if (!o.enabled)
            off << o.id;
        // The ping format is kept out of the standard rows, yet standardRow still finds it by id,
        // as the end of this test shows.
        EXPECT_NE(o.format, RenderFormat::ping9x16);
    }
    EXPECT_EQ(ids, QStringList({"youtube", "mls", "loop", "shorts", "reels", "feed45", "feature1", "feature2", "ririv", "teaser"}));
    EXPECT_EQ(off, QStringList({"loop", "feature1", "feature2", "teaser"}));
    // The file tag is separate from the id: the row "feed45" uses "feed".
    EXPECT_EQ(rows[5].fileTag, QStringLiteral("feed"));
    EXPECT_EQ(rows[6].detail, QStringLiteral("9:16 \u00b7 15\u201325s \u00b7 one room (pick shots in the grid)"));
    EXPECT_EQ(rows[2].seamlessLoop, true);
    EXPECT_EQ(rows[2].photoCap, 6);
    EXPECT_EQ(rows[9].ririvStyleID, QStringLiteral("teaser"));

    const Output ping = Output::defaultPing();
    EXPECT_EQ(ping.detail, QStringLiteral("9:16 \u00b7 fast \u00b7 silent \u00b7 sized for texting"));
    EXPECT_EQ(ping.firstN, 6);
    EXPECT_EQ(ping.maxFileMB, 12.0);
    EXPECT_FALSE(ping.includeMusic);
    EXPECT_EQ(Output::standardRow(QStringLiteral("ping")), ping);
    // An unknown id gives an empty result, not a fallback row.
    EXPECT_FALSE(Output::standardRow(QStringLiteral("tour")).has_value());
}
