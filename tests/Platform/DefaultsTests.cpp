/*
 * Checks that a settings store gives values back by type as well as by key. A handle comes from
 * atFile, tied to a path, or from inMemory, and the file tests open the path again to see what was
 * saved. The store behind Defaults::standard() is shared state, so the test that replaces it puts
 * a fresh one there at the end.
 */
#include "Platform/Defaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DefaultsTest, valuesKeepTheirTypeAcrossAReload)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings/defaults.json"));
    {
        // The first handle goes out of scope before the path is opened again, so the reads below
        // depend on a second atFile call.
        auto d = Defaults::atFile(path);
        d->setBool(QStringLiteral("flag"), true);
        d->setInt(QStringLiteral("count"), 3);
        // A whole real is easily saved as 1, so its type has to survive as well as its value.
        d->setDouble(QStringLiteral("ratio"), 1.0);
        d->setString(QStringLiteral("name"), QStringLiteral("true"));
        // The explicit length keeps the leading zero byte; without it the array would be empty.
        d->setData(QStringLiteral("blob"), QByteArray("\x00\x01{", 3));
        d->setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    }
    auto d = Defaults::atFile(path);
    EXPECT_EQ(d->boolValue(QStringLiteral("flag")), true);
    EXPECT_EQ(d->intValue(QStringLiteral("count")), 3);
    EXPECT_EQ(d->typeOf(QStringLiteral("ratio")), Defaults::Type::Double);
    EXPECT_EQ(d->doubleValue(QStringLiteral("ratio")), 1.0);
    EXPECT_EQ(d->stringValue(QStringLiteral("name")), QStringLiteral("true"));
    EXPECT_EQ(d->dataValue(QStringLiteral("blob")), QByteArray("\x00\x01{", 3));
    EXPECT_EQ(d->stringListValue(QStringLiteral("list")), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(DefaultsTest, aValueOfAnotherTypeReadsAsAbsent)
{
    auto d = Defaults::inMemory();
    d->setString(QStringLiteral("hasCompletedOnboardingV2"), QStringLiteral("true"));
    EXPECT_FALSE(d->boolValue(QStringLiteral("hasCompletedOnboardingV2")).has_value());
    EXPECT_TRUE(d->contains(QStringLiteral("hasCompletedOnboardingV2")));
    d->setInt(QStringLiteral("n"), 2);
    EXPECT_FALSE(d->boolValue(QStringLiteral("n")).has_value());
    EXPECT_EQ(d->doubleValue(QStringLiteral("n")), 2.0);  // a whole number is a valid real
    d->setDouble(QStringLiteral("r"), 2.5);
    EXPECT_FALSE(d->intValue(QStringLiteral("r")).has_value());
    d->remove(QStringLiteral("n"));
    EXPECT_FALSE(d->contains(QStringLiteral("n")));
}

TEST(DefaultsTest, everyReadSeesTheLatestWrite)
{
    auto d = Defaults::inMemory();
    // The handle d is kept, so writes through it must show through standard() without a second
    // setStandard.
    Defaults::setStandard(d);
    d->setBool(QStringLiteral("k"), false);
    EXPECT_EQ(Defaults::standard().boolValue(QStringLiteral("k")), false);
    d->setBool(QStringLiteral("k"), true);
    EXPECT_EQ(Defaults::standard().boolValue(QStringLiteral("k")), true);
    Defaults::setStandard(Defaults::inMemory());
}

TEST(DefaultsTest, aDamagedFileStartsEmptyAndIsReplacedOnWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    auto d = Defaults::atFile(path);
    EXPECT_TRUE(d->keys().isEmpty());
    d->setInt(QStringLiteral("a"), 1);
    // The path is opened again while d is still alive, so the write cannot wait for d to be
    // destroyed.
    EXPECT_EQ(Defaults::atFile(path)->intValue(QStringLiteral("a")), 1);
}
