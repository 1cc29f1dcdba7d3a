#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"
#include "support/SpendFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace SpendFixtures;

namespace {

using SpendLedgerFileTest = LedgerFixture;


QByteArray fileOf(const QList<SpendEntry>& entries)
{
    return Json::serialize(Json::write(entries));
}

QList<SpendEntry> entries(int count)
{
    QList<SpendEntry> out;
    for (int i = 0; i < count; ++i)
        out.append(entry(kListing, 1 + i));
    return out;
}

// Three elements, the second without its amount.
QByteArray fileMissingAnAmount()
{
    QJsonArray array = Json::write(entries(3)).toArray();
    QJsonObject second = array[1].toObject();
    second.remove(QStringLiteral("amountUSD"));
    array[1] = second;
    return Json::serialize(array);
}

qsizetype entriesIn(const QString& path)
{
    const auto bytes = fileBytes(path);
    return bytes ? Json::parse(*bytes)->array().size() : -1;
}

}  // namespace

TEST_F(SpendLedgerFileTest, aFileThatReadsWholeLoadsWithoutAWord)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        qsizetype entries;
    };
    const Case cases[] = {
        {"no file at first launch", std::nullopt, 0},
        {"an empty list", QByteArray("[]"), 0},
        {"two entries, written by any tool", QByteArray(" [ ") + Json::serialize(toJson(entry(kListing, 2)), false) + ",\n"
                                                 + Json::serialize(toJson(entry(kListing, 3)), false) + "]",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file(QStringLiteral("spend.json")));
        if (c.file)
            write(QStringLiteral("spend.json"), *c.file);
        Log::Capture log;
        auto ledger = open();
        EXPECT_EQ(ledger->entries().size(), c.entries);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
        EXPECT_FALSE(ledger->recoveryNotice());
    }
}

TEST_F(SpendLedgerFileTest, theFirstSaveMakesTheFileAndTheSecondItsBackup)
{
    auto ledger = open();
    SpendEntry first = entry(kListing, 0.1 + 0.2);
    first.date = first.date.addMSecs(400);
    ledger->append(first);
    ledger->save();
    const auto firstFile = fileBytes(file(QStringLiteral("spend.json")));
    ASSERT_TRUE(firstFile);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("spend.json.bak"))));
    EXPECT_TRUE(QFileInfo(AppPaths::renderCache()).isDir()) << "the standard folders are made before the write";

    SpendEntry second = entry(SpendLedger::appWideProjectID(), 2);
    second.listingName = QStringLiteral("4/12 Harbour Rd");
    ledger->append(second);
    ledger->save();
    EXPECT_EQ(fileBytes(file(QStringLiteral("spend.json.bak"))), firstFile);

    first.date = first.date.addMSecs(-400);
    EXPECT_EQ(open()->entries(), (QList<SpendEntry>{first, second}));
}

TEST_F(SpendLedgerFileTest, aDamagedFileIsSetAsideRecoveredAndReplacedWithoutLosingTheBackup)
{
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QByteArray> backup;
        qsizetype loaded;
        QString logLine;
        QString notice;
    };
    const Case cases[] = {
        {"an element without its amount", fileMissingAnAmount(), fileOf(entries(1)), 2,
         QStringLiteral("Quintara: recovered 2/3 spend entries element-wise; damaged file preserved aside."),
         QStringLiteral("Only 2 of the 3 entries in your spending history could be read.")},
        {"not JSON, with a good backup", QByteArray("[{\"id\": "), fileOf(entries(5)), 5,
         QStringLiteral("Quintara: spend.json corrupt — recovered 5 entries from backup; damaged file preserved aside."),
         QStringLiteral("restored its most recent backup (5 entries)")},
        {"not a list, with a backup that is partly damaged", QByteArray("{}"), fileMissingAnAmount(), 2,
         QStringLiteral("Quintara: spend.json corrupt — recovered 2 entries from backup; damaged file preserved aside."),
         QStringLiteral("(2 entries)")},
        {"not JSON, without a backup", QByteArray("garbage"), std::nullopt, 0,
         QStringLiteral("Quintara: spend.json corrupt with no usable backup — damaged file preserved aside."),
         QStringLiteral("no usable backup was found")},
        {"not JSON, with a backup that is not JSON either", QByteArray("garbage"), QByteArray("more garbage"), 0,
         QStringLiteral("Quintara: spend.json corrupt with no usable backup — damaged file preserved aside."),
         QStringLiteral("no usable backup was found")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(AppPaths::applicationFolder()).removeRecursively();
        write(QStringLiteral("spend.json"), c.file);
        if (c.backup)
            write(QStringLiteral("spend.json.bak"), *c.backup);

        Log::Capture log;
        auto ledger = open();
        EXPECT_EQ(ledger->entries().size(), c.loaded);
        EXPECT_EQ(log.lines(), QStringList{c.logLine});
        EXPECT_EQ(fileBytes(file(corruptCopy)), c.file) << "the damaged bytes are copied aside";
        EXPECT_EQ(fileBytes(file(QStringLiteral("spend.json"))), c.file) << "and left in place until a save";
        ASSERT_TRUE(ledger->recoveryNotice());
        EXPECT_TRUE(ledger->recoveryNotice()->contains(c.notice)) << ledger->recoveryNotice()->toStdString();
        EXPECT_TRUE(ledger->recoveryNotice()->contains(corruptCopy));

        ledger->append(entry(kListing, 9));
        ledger->save();
        EXPECT_EQ(entriesIn(file(QStringLiteral("spend.json"))), c.loaded + 1);
        EXPECT_EQ(fileBytes(file(QStringLiteral("spend.json.bak"))), c.backup) << "the last good copy survives";

        const auto goodFile = fileBytes(file(QStringLiteral("spend.json")));
        ledger->save();
        EXPECT_EQ(fileBytes(file(QStringLiteral("spend.json.bak"))), goodFile) << "once a good file is written";
        EXPECT_EQ(open()->entries(), ledger->entries());
    }
}

TEST_F(SpendLedgerFileTest, aFileThatCannotBeReadIsLeftAloneAndTheUserIsTold)
{
    QDir().mkpath(file(QStringLiteral("spend.json")));
    Log::Capture log;
    auto ledger = open();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Quintara: spend.json unreadable (")));
    EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral(") — recording in memory only this session.")));
    ASSERT_TRUE(ledger->recoveryNotice());
    EXPECT_TRUE(ledger->recoveryNotice()->startsWith(QStringLiteral("Your spending history could not be read")));
    EXPECT_TRUE(ledger->recoveryNotice()->contains(QStringLiteral("kept in memory only")));

    const SpendEntry spent = entry(kListing, 3);
    EXPECT_TRUE(ledger->append(spent));
    ledger->save();
    ledger->save();
    EXPECT_EQ(ledger->entries(), QList<SpendEntry>{spent}) << "this session's spending is kept";
    EXPECT_EQ(log.lines().count(QStringLiteral("Quintara: skipping spend save — spend.json was unreadable at launch.")), 2);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("spend.json"))).isDir());
    EXPECT_EQ(QDir(AppPaths::applicationFolder()).entryList(QDir::Files), QStringList());

    int announced = 0;
    QObject::connect(ledger.get(), &SpendLedger::recoveryNoticeChanged, [&] { ++announced; });
    ledger->dismissRecoveryNotice();
    ledger->dismissRecoveryNotice();
    EXPECT_FALSE(ledger->recoveryNotice());
    EXPECT_EQ(announced, 1);
}

TEST_F(SpendLedgerFileTest, aDamagedFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    for (const QByteArray& damaged : {QByteArray("garbage"), fileMissingAnAmount()}) {
        SCOPED_TRACE(damaged.left(20).toStdString());
        QDir(AppPaths::applicationFolder()).removeRecursively();
        write(QStringLiteral("spend.json"), damaged);
        QDir().mkpath(file(corruptCopy));  // takes the copy's name

        Log::Capture log;
        auto ledger = open();
        ASSERT_TRUE(ledger->recoveryNotice());
        EXPECT_TRUE(ledger->recoveryNotice()->contains(QStringLiteral("could not be set aside")));
        EXPECT_TRUE(log.contains(QStringLiteral("could not be copied aside")));

        ledger->append(entry(kListing, 1));
        ledger->save();
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: skipping spend save")));
        EXPECT_EQ(fileBytes(file(QStringLiteral("spend.json"))), damaged);
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("spend.json.bak"))));
    }
}

TEST_F(SpendLedgerFileTest, aFailedSaveKeepsEveryEntryForTheNextOne)
{
    const QString folder = root.filePath(QStringLiteral("ledger"));
    SpendLedger ledger(root.defaults(), folder, clock);
    ledger.append(entry(kListing, 1));
    root.writeFile(QStringLiteral("ledger"), "a file where the folder should be");

    Log::Capture log;
    ledger.save();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Quintara: failed to save spend ledger: ")));

    QFile::remove(folder);
    ledger.append(entry(kListing, 2));
    ledger.save();
    EXPECT_EQ(entriesIn(folder + QStringLiteral("/spend.json")), 2);
    EXPECT_EQ(ledger.filePath(), folder + QStringLiteral("/spend.json"));
}
