/*
 * Runs the refine diagnostic end to end against a saved listing and a loopback provider, and
 * judges it by exit status, printed lines, spend ledger and store file. The fixture saves a
 * listing of eight stills before each test, and a test that expects a call sets the fake's reply
 * before it starts the run. The diagnostic gets only a search text and a connection, so its
 * effects are read back from the store file and the shared defaults. A refusal ends with status 1,
 * while an error from the provider is reported and ends with 0.
 */
#include "SelfTest/DiagRefine.h"

#include "Services/Keychain/KeychainStore.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"

#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A status of -1 means that no run has filled the record yet.
struct RefineOutput {
    int status = -1;
    QStringList lines;
};

// The model's answer is itself JSON carried as text, so the shots are wrapped as {"shots": [...]}
// and serialised before they become the one text of the reply.
FakeHttpServer::Reply refineShots(const QJsonArray& shots)
{
    return FakeLanguageModel::answer(
        {QString::fromUtf8(QJsonDocument(QJsonObject{{"shots", shots}}).toJson(QJsonDocument::Compact))});
}

QJsonObject refineShot(int index, const char* zone, bool hero = false)
{
    return QJsonObject{{"index", index}, {"zone", zone}, {"hero", hero}};
}

// The user's store and ledger live in the temporary home; the provider is a loopback fake.
class DiagRefineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The refusals table shows that a good key is reported as missing while this switch is
        // off, so it has to be on before a call can succeed.
        root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic), true);
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        // The names run from s0.jpg to s7.jpg, which the verdict pattern s[0-7] relies on.
        for (int still = 0; still < 8; ++still) {
            const QString path = root.filePath(QStringLiteral("Shoot/s%1.jpg").arg(still));
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_FALSE(MediaFixtures::writeJpeg(path, QSize(64, 48)).isEmpty());
            harbor.photos.append(ProjectPhoto::make(path));
        }
        listing = harbor;
        ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), std::make_shared<FakeClock>()});
        store.setProjects({harbor});
        store.saveNow();
        storeFile = QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("projects.json"));
        ASSERT_TRUE(QFile::exists(storeFile));
    }

    RefineOutput refine(const QString& text, const ClaudeConnection& connection)
    {
        testing::internal::CaptureStdout();
        RefineOutput run;
        run.status = SelfTest::runDiagRefine(text, {connection});
        // Empty parts are dropped, so the closing newline adds no line and the line counts in the
        // tests cover printed text only.
        run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    QByteArray storedBytes() const
    {
        QFile file(storeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<SpendEntry> booked()
    {
        // A fresh ledger over the same defaults sees only what the run stored there.
        return SpendLedger(root.defaults(), QString(), std::make_shared<FakeClock>()).entries();
    }

    TempAppRoot root;
    FakeLanguageModel fake;
    Project listing;
    QString storeFile;
};

}  // namespace

TEST_F(DiagRefineTest, printsSixVerdictsOfTheListingAndBooksTheCallWithoutTouchingTheStore)
{
    QJsonArray shots;
    // Even indexes answer L, odd ones K, and only index 0 is a hero.
    for (int index = 0; index < 8; ++index)
        shots.append(refineShot(index, index % 2 ? "K" : "L", index == 0));
    fake.setMessageReply(refineShots(shots));
    const QByteArray before = storedBytes();

    const RefineOutput run = refine(QStringLiteral("harbor"), fake.connection());
    const std::string shown = run.lines.join('\n').toStdString();
    ASSERT_EQ(run.status, 0) << shown;
    // The eight lines are the listing, the OK count and six verdicts, although eight verdicts came
    // back.
    ASSERT_EQ(run.lines.size(), 8) << shown;
    EXPECT_EQ(run.lines[0], QString::fromUtf8("listing: Harbor House · media 8 · folderRef nil"));
    EXPECT_EQ(run.lines[1], QStringLiteral("OK: 8 verdicts (of 8 media)"));
    for (const QString& line : run.lines.mid(2))
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^  s[0-7]\.jpg: zone=[KL] sub=- room=- hero=(true|false)$)"))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    EXPECT_EQ(fake.messageCount(), 1);

    const QList<SpendEntry> entries = booked();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().detail, QStringLiteral("Room analysis"));
    EXPECT_DOUBLE_EQ(entries.first().amountUSD, 0.15);
    EXPECT_EQ(entries.first().projectID, listing.id);
    EXPECT_EQ(storedBytes(), before) << "the listing's tags and the store file stay as they were";
}

TEST_F(DiagRefineTest, eachRefusalStopsBeforeTheProviderIsAskedAndBooksNothing)
{
    ClaudeConnection keyless = fake.connection();
    // The rest of the connection still points to the fake, so a request sent without a key would
    // show in its message count.
    keyless.key = [] { return std::optional<QString>(); };
    const struct {
        const char* name;
        QString listingText;
        ClaudeConnection connection;
        bool switchedOn;
        // The last row allows 0.10 against a call priced at 0.15, so the budget refuses it; the
        // other rows set no limit.
        std::optional<double> budget;
        const char* line;
    } cases[] = {
        // The listing is looked up first: an unknown one is named even without a key.
        {"unknown listing", QStringLiteral("Nowhere"), keyless, true, std::nullopt,
         "FAILED: no listing matching \"Nowhere\""},
        {"switched off", QStringLiteral("harbor"), fake.connection(), false, std::nullopt,
         "FAILED: no Anthropic key in Keychain"},
        {"no key", QStringLiteral("harbor"), keyless, true, std::nullopt, "FAILED: no Anthropic key in Keychain"},
        {"blank key", QStringLiteral("harbor"), fake.connection(QStringLiteral(" \t ")), true, std::nullopt,
         "FAILED: no Anthropic key in Keychain"},
        {"budget spent", QStringLiteral("harbor"), fake.connection(), true, 0.10,
         "FAILED: the monthly AI budget leaves no room for a room analysis ($0.15)"},
    };
    for (const auto& c : cases) {
        // Switch and budget are written again for each row because the defaults outlive it;
        // otherwise the switched-off row would also decide the no-key row after it.
        root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic), c.switchedOn);
        SpendLedger(root.defaults(), QString(), std::make_shared<FakeClock>()).setMonthlyBudget(c.budget);
        const RefineOutput run = refine(c.listingText, c.connection);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.lines, QStringList{QString::fromUtf8(c.line)}) << c.name;
    }
    EXPECT_EQ(fake.messageCount(), 0);
    EXPECT_TRUE(booked().isEmpty());
}

TEST_F(DiagRefineTest, aFailedCallIsPrintedInFullEndsNormallyAndBooksNothing)
{
    fake.setMessageReply(FakeLanguageModel::error(400, QStringLiteral("bad image")));
    // The listing is named by its id this time, in upper case and without braces, instead of by
    // part of its name.
    const RefineOutput run = refine(listing.id.toString(QUuid::WithoutBraces).toUpper(), fake.connection());
    const std::string shown = run.lines.join('\n').toStdString();
    EXPECT_EQ(run.status, 0) << shown;
    // The three lines are the listing, the thrown error and its localized text.
    ASSERT_EQ(run.lines.size(), 3) << shown;
    EXPECT_TRUE(run.lines[1].startsWith(QStringLiteral("THREW: "))) << shown;
    EXPECT_TRUE(run.lines[1].contains(QStringLiteral("bad image"))) << shown;
    EXPECT_TRUE(run.lines[2].startsWith(QStringLiteral("localized: "))) << shown;
    EXPECT_FALSE(run.lines.join('\n').contains(FakeLanguageModel::testKey)) << "the key is never printed";
    EXPECT_TRUE(booked().isEmpty());
}
