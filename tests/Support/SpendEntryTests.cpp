#include "Support/SpendEntry.h"
#include "support/SpendFixtures.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString kID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kProject = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");

QJsonObject element()
{
    return QJsonObject{
        {QStringLiteral("id"), kID},
        {QStringLiteral("projectID"), kProject},
        {QStringLiteral("provider"), QStringLiteral("elevenLabs")},
        {QStringLiteral("detail"), QStringLiteral("Voice-over")},
        {QStringLiteral("amountUSD"), 0.25},
        {QStringLiteral("date"), QStringLiteral("2026-01-01T00:00:00Z")},
        {QStringLiteral("isEstimate"), true},
        {QStringLiteral("listingName"), QStringLiteral("12 Elm Street")},
    };
}

}  // namespace

TEST(SpendEntryTest, eachElementReadsWholeOrNotAtAll)
{
    struct Case {
        const char* name;
        QString key;
        QJsonValue value;  // undefined removes the key
        bool reads;
    };
    const Case cases[] = {
        {"a complete element", {}, {}, true},
        {"no listing name", QStringLiteral("listingName"), QJsonValue::Undefined, true},
        {"a null listing name", QStringLiteral("listingName"), QJsonValue::Null, true},
        {"an unknown key", QStringLiteral("currency"), QStringLiteral("USD"), true},
        {"lower-case ids", QStringLiteral("id"), kID.toLower(), true},
        {"a provider no longer offered", QStringLiteral("provider"), QStringLiteral("runway"), true},
        {"a date with fractions and an offset", QStringLiteral("date"), QStringLiteral("2026-01-01T02:00:00.250+02:00"), true},
        {"a provider that is a number", QStringLiteral("provider"), 3, false},
        {"no amount", QStringLiteral("amountUSD"), QJsonValue::Undefined, false},
        {"a null amount", QStringLiteral("amountUSD"), QJsonValue::Null, false},
        {"an amount in text", QStringLiteral("amountUSD"), QStringLiteral("0.25"), false},
        {"no estimate flag", QStringLiteral("isEstimate"), QJsonValue::Undefined, false},
        {"an id that is no UUID", QStringLiteral("id"), QStringLiteral("entry-1"), false},
        {"a date that is no date", QStringLiteral("date"), QStringLiteral("yesterday"), false},
        {"a listing name that is a number", QStringLiteral("listingName"), 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = element();
        if (c.value.isUndefined())
            json.remove(c.key);
        else if (!c.key.isEmpty())
            json.insert(c.key, c.value);
        const auto read = SpendEntry::fromJson(json);
        ASSERT_EQ(read.has_value(), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(read->id, QUuid(kID));
        EXPECT_EQ(read->date.toSecsSinceEpoch(), QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
        EXPECT_DOUBLE_EQ(read->amountUSD, 0.25);
        const bool named = c.key != QStringLiteral("listingName");
        EXPECT_EQ(read->listingName, named ? std::optional(QStringLiteral("12 Elm Street")) : std::nullopt);
        EXPECT_EQ(read->provider, c.key == QStringLiteral("provider") ? SpendProvider::fal : SpendProvider::elevenLabs);
    }
}

TEST(SpendEntryTest, writesTheStoredFormAndReadsItBack)
{
    SpendEntry e = SpendFixtures::entry(QUuid(kProject), 0.1 + 0.2);
    e.id = QUuid(kID.toLower());
    e.date = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 750), Qt::UTC);
    e.provider = SpendProvider::fal;
    e.detail = QStringLiteral("AI Cinematic (Kling) 16/9");

    const QJsonObject json = toJson(e);
    EXPECT_EQ(json.keys(), (QStringList{"amountUSD", "date", "detail", "id", "isEstimate", "projectID", "provider"}))
        << "no listing name is left out, never written as null";
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), kID);
    EXPECT_EQ(json.value(QStringLiteral("provider")).toString(), QStringLiteral("fal"));
    EXPECT_EQ(json.value(QStringLiteral("date")).toString(), QStringLiteral("2026-01-01T00:00:00Z"));

    e.listingName = QString();
    const QByteArray text = QJsonDocument(toJson(e)).toJson();
    const auto back = SpendEntry::fromJson(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->amountUSD, 0.1 + 0.2) << "the amount reads back to the same double";
    EXPECT_EQ(back->listingName, QString()) << "an empty name is still a name";
    EXPECT_EQ(back->date, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)) << "dates keep whole seconds";
    e.date = back->date;
    EXPECT_EQ(*back, e);
}
