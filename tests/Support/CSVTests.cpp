/*
 * Encodes tables that hold commas, quotes, line breaks and empty fields, parses them back and
 * compares, then checks exact texts that such a round trip alone could not settle.
 */
#include "Support/CSV.h"

#include <gtest/gtest.h>

TEST(CSVTest, encodedRowsParseBackAsTheyWere)
{
    const QList<QList<QStringList>> tables = {
        {{QStringLiteral("plain"), QStringLiteral("two words")}},
        {{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("line\nbreak"), QStringLiteral("cr\rhere")}},
        {{QString(), QString()}, {QStringLiteral("x")}},
        {{QString()}},
        {{QStringLiteral("\"\""), QStringLiteral(",")}, {QStringLiteral("trailing ")}},
    };
    for (const auto& rows : tables) {
        const QString text = CSV::encode(rows);
        EXPECT_TRUE(text.endsWith(QLatin1Char('\n'))) << text.toStdString();
        QList<QStringList> expected = rows;
        // A carriage return inside a field reads back as a line feed, as every line break does.
        for (QStringList& row : expected)
            for (QString& field : row)
                field.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(CSV::parse(text), expected) << text.toStdString();
    }
    // The round trip would pass with whatever quoting both sides agree on, so the literal form is
    // fixed here: the quote in q" is doubled and the field wrapped, giving "q""".
    EXPECT_EQ(CSV::encode({{QStringLiteral("a,b"), QStringLiteral("q\"")}}), QStringLiteral("\"a,b\",\"q\"\"\"\n"));
}

TEST(CSVTest, lineEndingsOfEveryKindEndARowOutsideQuotes)
{
    // The empty second field comes from the comma after c, whether a line ending or the end of the
    // text follows it, and a final line ending adds no third row.
    const QList<QStringList> twoRows = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QString()}};
    for (const QString& text : {QStringLiteral("a,b\r\nc,\r\n"), QStringLiteral("a,b\rc,"), QStringLiteral("a,b\nc,")})
        EXPECT_EQ(CSV::parse(text), twoRows) << text.toStdString();
    EXPECT_EQ(CSV::parse(QStringLiteral("\"x\r\ny\",z")), (QList<QStringList>{{QStringLiteral("x\ny"), QStringLiteral("z")}}));
    EXPECT_TRUE(CSV::parse(QString()).isEmpty());
}
