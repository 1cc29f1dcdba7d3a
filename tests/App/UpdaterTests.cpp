/*
 * Runs the updater against a loopback server with freshly made signing keys, and checks what it
 * reports and what it leaves on disk. Two signatures are in play: one over the feed's exact bytes,
 * served beside it, and one over the download, carried inside the feed. Settings are written
 * before an Updater is built, or are followed by refresh(). check() then turns the presenter
 * callback into a returned outcome: an error, a success without an offer, or an offer naming the
 * saved file.
 */
#include "App/UpdateFeed.h"
#include "App/Updater.h"
#include "Platform/Json.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// A signing key pair made anew for each instance, so two instances stand for two unrelated
// signers. Both buffers are sized up front because libsodium writes straight into them.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    KeyPair()
    {
        // sodium_init() returns 0 the first time and 1 when the library is already initialised, so
        // both count as success; a negative result is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    QString publicText() const { return QString::fromLatin1(publicKey.toBase64()); }

    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The length output may be null because a detached signature has the fixed size the buffer
        // was given. The result is returned as Base64 text, the form in which both the feed and
        // the .sig file carry it.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), message.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature.toBase64();
    }
};

// A loopback update server: fixed bodies by path, each request counted. "/slow" holds its
// answer until the client goes.
class FeedServer {
public:
    FeedServer()
    {
        m_server.setReply(FakeHttpServer::Reply{404, {}, {}});
        m_server.setReply("/slow", FakeHttpServer::Reply::hanging());
    }

    QString url(const QString& path) const { return m_server.baseUrl() + path; }
    void put(const QString& path, const QByteArray& body)
    {
        m_server.setReply(path.toUtf8(), FakeHttpServer::Reply{200, body, "application/octet-stream"});
    }
    // The count runs over the server's whole life, so a test that loops over cases must compare it
    // with an earlier reading.
    int hits(const QString& path) const { return m_server.count(path.toUtf8()); }

private:
    FakeHttpServer m_server;
};

const QByteArray kDownload = QByteArrayLiteral("the new application, byte for byte");
const QString kDownloadPath = QStringLiteral("/Quintara-9.0.0.tar.gz");

// GoogleTest builds a new fixture for each test, so settings, request counts and the key start
// fresh. Cases looped over inside one test share them and have to reset what they change.
class UpdaterTest : public ::testing::Test {
protected:
    void configure(const QString& publicKey)
    {
        root.defaults().setString(Updater::feedURLKey, server.url(QStringLiteral("/feed.json")));
        root.defaults().setString(Updater::publicKeyKey, publicKey);
    }

    QByteArray feedBytes(const QString& version, const QByteArray& downloadSignature) const
    {
        // mid(1) drops the leading slash, so the feed names the plain file "Quintara-9.0.0.tar.gz"
        // while the server path keeps the slash. The file name stays the same whatever version is
        // passed.
        const UpdateFeed feed{version, kDownloadPath.mid(1), QString::fromLatin1(downloadSignature),
                              QStringLiteral("Faster renders.")};
        return Json::serialize(toJson(feed));
    }

    // Serves a feed signed by `feedSigner` whose download is signed by `downloadSigner`.
    void publish(const QString& version, const KeyPair& feedSigner, const KeyPair& downloadSigner)
    {
        // The same byte array is signed and served. Serializing a second time for either use would
        // make the signature depend on identical JSON output.
        const QByteArray feed = feedBytes(version, downloadSigner.sign(kDownload));
        server.put(QStringLiteral("/feed.json"), feed);
        server.put(QStringLiteral("/feed.json.sig"), feedSigner.sign(feed));
        server.put(kDownloadPath, kDownload);
    }

    // Starts a check and waits until the presenter has been called. It replaces a presenter set
    // earlier on this updater.
    Updater::Outcome check(Updater& updater)
    {
        std::optional<Updater::Outcome> outcome;
        updater.setPresenter([&](const Updater::Outcome& o) { outcome = o; });
        updater.checkForUpdates();
        EXPECT_TRUE(StoreFixtures::waitUntil([&] { return outcome.has_value(); }));
        // If the wait runs out, the expectation above has already failed; the cancelled error
        // merely gives the caller a value to inspect instead of reading an empty optional.
        return outcome.value_or(std::unexpected(UpdateError{UpdateError::Code::cancelled, {}}));
    }

    // The slash at the start of kDownloadPath serves as the separator between folder and file
    // name.
    QString savedPath() const { return Updater::updatesFolder() + kDownloadPath; }

    TempAppRoot root;
    FeedServer server;
    KeyPair key;
};

TEST_F(UpdaterTest, aFeedAndDownloadSignedByTheConfiguredKeyAreSavedAndOfferedButNeverMadeRunnable)
{
    configure(key.publicText());
    publish(QStringLiteral("9.0.0"), key, key);
    Updater updater;
    const auto outcome = check(updater);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().description().toStdString();
    // The outer value says the check succeeded, the inner one that there is an offer. Both are
    // asserted before the offer is dereferenced.
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->version, QStringLiteral("9.0.0"));
    EXPECT_EQ((*outcome)->notes, QStringLiteral("Faster renders."));
    EXPECT_EQ((*outcome)->filePath, savedPath());
    QFile saved(savedPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kDownload);
    // A good signature does not make the file executable, and neither the group nor others may
    // read it.
    EXPECT_FALSE(QFileInfo(savedPath()).isExecutable());
    EXPECT_FALSE(saved.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
}

TEST_F(UpdaterTest, everyFailedSignatureCheckSaysWhyAndChangesNothing)
{
    const KeyPair other;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        UpdateError::Code expected;
        bool downloadFetched;
    };
    // Cases that break the feed's signature expect no download request, since the feed is rejected
    // before its contents are used. Cases that break the download's signature need a valid feed
    // first, so there the file is fetched and then refused.
    const QList<Case> cases = {
        {"tampered feed",
         [this] {
             publish(QStringLiteral("9.0.0"), key, key);
             // Signed as 9.0.0, served as 9.0.1.
             const QByteArray genuine = feedBytes(QStringLiteral("9.0.0"), key.sign(kDownload));
             server.put(QStringLiteral("/feed.json.sig"), key.sign(genuine));
             server.put(QStringLiteral("/feed.json"), feedBytes(QStringLiteral("9.0.1"), key.sign(kDownload)));
         },
         UpdateError::Code::feedSignatureInvalid, false},
        {"tampered download",
         [this] {
             // The feed still carries the signature of the original bytes, so the longer body no
             // longer matches it.
             publish(QStringLiteral("9.0.0"), key, key);
             server.put(kDownloadPath, kDownload + QByteArrayLiteral(" and a payload"));
         },
         UpdateError::Code::downloadSignatureInvalid, true},
        {"feed signed with another key",
         [this, &other] { publish(QStringLiteral("9.0.0"), other, other); },
         UpdateError::Code::feedSignatureInvalid, false},
        {"download signed with another key",
         [this, &other] { publish(QStringLiteral("9.0.0"), key, other); },
         UpdateError::Code::downloadSignatureInvalid, true},
        {"feed signature not Base64",
         [this] {
             publish(QStringLiteral("9.0.0"), key, key);
             server.put(QStringLiteral("/feed.json.sig"), QByteArrayLiteral("not base64 at all"));
         },
         UpdateError::Code::feedSignatureInvalid, false},
        {"feed signature empty",
         [this] {
             publish(QStringLiteral("9.0.0"), key, key);
             server.put(QStringLiteral("/feed.json.sig"), {});
         },
         UpdateError::Code::feedSignatureInvalid, false},
    };
    configure(key.publicText());
    // Stands for a file saved by a previous successful check; a failed one must neither overwrite
    // nor remove it.
    const QByteArray earlier = QByteArrayLiteral("an earlier verified download");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(Updater::updatesFolder());
        {
            // Written again for each case, so a file damaged by one case cannot affect the next.
            QFile file(savedPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        // Earlier cases may have fetched the download already, so only a rise above this reading
        // counts as a fetch by this case.
        const int downloadsBefore = server.hits(kDownloadPath);
        c.arrange();
        Updater updater;
        const auto outcome = check(updater);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().code, c.expected);
        EXPECT_FALSE(outcome.error().description().isEmpty());
        EXPECT_EQ(server.hits(kDownloadPath) > downloadsBefore, c.downloadFetched);
        QFile file(savedPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        // Hidden files are listed too, so a partial or temporary download left behind would raise
        // the count above the one earlier file.
        EXPECT_EQ(QDir(Updater::updatesFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(UpdaterTest, aFeedNamingNoNewerVersionDownloadsNothing)
{
    configure(key.publicText());
    publish(QStringLiteral("0.0.1"), key, key);
    // The current version is passed in, so the comparison is fixed: 0.0.1 from the feed is older
    // than 1.2.0. The signatures are valid, which leaves the version as the reason for not
    // downloading.
    Updater updater(QStringLiteral("1.2.0"), nullptr);
    const auto outcome = check(updater);
    // Finding nothing newer is a success with an empty offer, not an error.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(server.hits(kDownloadPath), 0);
    EXPECT_FALSE(QFileInfo::exists(savedPath()));
}

TEST_F(UpdaterTest, updatesStayOffUnlessAFeedAddressAndARealPublicKeyAreBothSet)
{
    struct Case {
        const char* name;
        std::optional<QString> feed;
        std::optional<QString> key;
    };
    const QString goodFeed = server.url(QStringLiteral("/feed.json"));
    // An absent setting is nullopt, while QString() is stored as an empty one; both must leave
    // updates off. The placeholder case holds a real key behind a prefix, and the wrong length
    // case is valid Base64 of 16 bytes, half of a full key.
    const QList<Case> cases = {
        {"nothing set", std::nullopt, std::nullopt},
        {"no key", goodFeed, std::nullopt},
        {"no feed", std::nullopt, key.publicText()},
        {"empty key", goodFeed, QString()},
        {"placeholder key", goodFeed, QStringLiteral("PLACEHOLDER") + key.publicText()},
        {"key of the wrong length", goodFeed, QString::fromLatin1(key.publicKey.left(16).toBase64())},
        {"feed that is not http", QStringLiteral("file:///tmp/feed.json"), key.publicText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive each pass, so both are removed first; otherwise the "no feed" case
        // would still see the address from the case before.
        root.defaults().remove(Updater::feedURLKey);
        root.defaults().remove(Updater::publicKeyKey);
        if (c.feed)
            root.defaults().setString(Updater::feedURLKey, *c.feed);
        if (c.key)
            root.defaults().setString(Updater::publicKeyKey, *c.key);
        Updater updater;
        EXPECT_FALSE(updater.canCheckForUpdates());
        // Starting a check while it is unavailable still reaches the presenter, so the caller gets
        // an error rather than silence.
        const auto outcome = check(updater);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().code, UpdateError::Code::notConfigured);
    }
    EXPECT_EQ(server.hits(QStringLiteral("/feed.json")), 0);
}

TEST_F(UpdaterTest, theMenuStateFollowsTheSettingsAndIsOffWhileACheckRuns)
{
    Updater updater;
    QList<bool> announced;
    // Connected after construction, so the list holds changes only and not the initial state.
    QObject::connect(&updater, &Updater::canCheckForUpdatesChanged, [&](bool canCheck) { announced.append(canCheck); });
    EXPECT_FALSE(updater.canCheckForUpdates());
    configure(key.publicText());
    // The updater was built before the settings existed; refresh() makes it take them up.
    updater.refresh();
    EXPECT_TRUE(updater.canCheckForUpdates());
    publish(QStringLiteral("9.0.0"), key, key);
    check(updater);
    // The first true comes from refresh(), the false from the start of the check and the last true
    // from its end.
    EXPECT_EQ(announced, (QList<bool>{true, false, true}));
    EXPECT_TRUE(updater.canCheckForUpdates());
}

TEST_F(UpdaterTest, aCancelledCheckEndsQuietlyAndSavesNothing)
{
    // The unanswered request keeps the check running, so cancel() is sure to meet it midway.
    root.defaults().setString(Updater::feedURLKey, server.url(QStringLiteral("/slow")));
    root.defaults().setString(Updater::publicKeyKey, key.publicText());
    Updater updater;
    std::optional<Updater::Outcome> outcome;
    updater.setPresenter([&](const Updater::Outcome& o) { outcome = o; });
    updater.checkForUpdates();
    EXPECT_TRUE(updater.isChecking());
    updater.cancel();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return outcome.has_value(); }));
    ASSERT_FALSE(outcome->has_value());
    EXPECT_TRUE(outcome->error().isCancelled());
    EXPECT_FALSE(updater.isChecking());
    // Even the folder must be missing, so it may not be created before there is something to save.
    EXPECT_FALSE(QFileInfo::exists(Updater::updatesFolder()));
}

}  // namespace
