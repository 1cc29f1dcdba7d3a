/*
 * Checks when a telemetry signal is sent, the exact JSON it carries, how the install identifier is
 * kept and hashed, and that trouble at the service stays away from the caller. The fixture starts
 * from settings that allow sending, and the tests then change what they are about. Most go through
 * sendAndWait(), which returns after the request has ended, so the fake server's list can be read
 * at once and in sending order. The hanging request and the shared pool are instead followed by
 * waiting on the server.
 */
#include "Support/Telemetry.h"
#include "support/FakeHttpServer.h"
#include "support/TempAppRoot.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kAppID = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// Settings pointed at a loopback fake of the ingestion service, opted in.
class TelemetryTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the settings land in the temporary root and
    // the server can already give its address.
    TelemetryTest()
    {
        root.defaults().setString(Telemetry::kIngestURLKey, server.baseUrl());
        root.defaults().setString(Telemetry::kAppIDKey, kAppID);
        root.defaults().setBool(Telemetry::kOptInKey, true);
    }

    // Sends and waits for the request to end; false when nothing was sent.
    bool sendAndWait(const QString& type, const QMap<QString, QString>& payload = {},
                     std::optional<double> number = std::nullopt)
    {
        const TaskHandle handle = Telemetry::sendOn(tasks, type, payload, number);
        handle.wait();
        // True means only that a request was started: a reply of status 500 or a dropped
        // connection gives true as well.
        return handle.isValid();
    }

    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. With
    // an empty array, at(0) gives an undefined value and so an empty object, and the caller's
    // comparison fails without a crash.
    QJsonObject onlySignalOf(const FakeHttpServer::Request& request) const
    {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        EXPECT_TRUE(document.isArray());
        EXPECT_EQ(document.array().size(), 1);
        return document.array().at(0).toObject();
    }

    // Hashes the UTF-8 bytes and gives 64 lower-case hex digits, the form expected in clientUser.
    static QString sha256Hex(const QString& text)
    {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    }

    TempAppRoot root;
    FakeHttpServer server;
    // Declared last and so destroyed first: the pool is gone before the server and the settings
    // its requests use.
    Tasks tasks{1};
};

}  // namespace

TEST_F(TelemetryTest, nothingAtAllHappensUnlessTheUserOptedIn)
{
    // Each entry overwrites the same key, so the three states are tried one after another: absent,
    // false, and text where a Bool belongs.
    const std::function<void(Defaults&)> optOuts[] = {
        [](Defaults& d) { d.remove(Telemetry::kOptInKey); },
        [](Defaults& d) { d.setBool(Telemetry::kOptInKey, false); },
        [](Defaults& d) { d.setString(Telemetry::kOptInKey, QStringLiteral("true")); },  // not a Bool
    };
    for (const auto& optOut : optOuts) {
        optOut(root.defaults());
        EXPECT_FALSE(sendAndWait(QStringLiteral("App.launched")));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // Making an install identifier is a lasting trace too, so it must not happen before the user
    // has opted in.
    EXPECT_FALSE(root.defaults().contains(Telemetry::kInstallIDKey));
}

TEST_F(TelemetryTest, withoutAnAppIdentifierOrAUsableAddressNothingIsSent)
{
    const std::function<void(Defaults&)> unusable[] = {
        [](Defaults& d) { d.setString(Telemetry::kAppIDKey, QString()); },
        [](Defaults& d) { d.remove(Telemetry::kAppIDKey); },
        [](Defaults& d) { d.setString(Telemetry::kIngestURLKey, QStringLiteral("ftp://127.0.0.1")); },
        [](Defaults& d) { d.setString(Telemetry::kIngestURLKey, QStringLiteral("not an address")); },
    };
    for (const auto& spoil : unusable) {
        // Both settings are restored first, so each case fails for its own reason and not for what
        // the one before it left behind.
        root.defaults().setString(Telemetry::kAppIDKey, kAppID);
        root.defaults().setString(Telemetry::kIngestURLKey, server.baseUrl());
        spoil(root.defaults());
        EXPECT_FALSE(sendAndWait(QStringLiteral("App.launched")));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // The settings are checked before the identifier is made: a refused send leaves none behind.
    EXPECT_FALSE(root.defaults().contains(Telemetry::kInstallIDKey));
}

TEST_F(TelemetryTest, eachSignalIsPostedAsAnArrayOfOneObjectInItsExactShape)
{
    struct Case {
        QString type;
        QMap<QString, QString> payload;
        std::optional<double> number;
        QJsonObject extra;
    };
    // The extra object holds the keys expected on top of the common ones: floatValue when a number
    // is given, payload when the map has entries, and nothing for the plain signal.
    const Case cases[] = {
        {QStringLiteral("App.launched"), {}, std::nullopt, {}},
        {QStringLiteral("Render.completed"), {}, 3.0, {{QStringLiteral("floatValue"), 3}}},
        {QStringLiteral("Render.failed"),
         {{QStringLiteral("App.Render.reason"), QStringLiteral("renderError")}},
         std::nullopt,
         {{QStringLiteral("payload"), QJsonObject{{QStringLiteral("App.Render.reason"), QStringLiteral("renderError")}}}}},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(sendAndWait(c.type, c.payload, c.number));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    // The sends above have created the identifier; reading it before them would dereference an
    // empty optional.
    const QString installID = *root.defaults().stringValue(Telemetry::kInstallIDKey);
    // Each send was waited for before the next, so request i belongs to case i.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].type.toStdString());
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, "/v2/namespace/com.morrowicklabs/");
        EXPECT_EQ(requests[i].header("Content-Type"), "application/json; charset=utf-8");
        QJsonObject expected{
            {QStringLiteral("appID"), kAppID},
            {QStringLiteral("clientUser"), sha256Hex(installID)},
            {QStringLiteral("type"), cases[i].type},
            {QStringLiteral("sessionID"), Telemetry::sessionID()},
            {QStringLiteral("isTestMode"), false},
        };
        for (auto it = cases[i].extra.begin(); it != cases[i].extra.end(); ++it)
            expected.insert(it.key(), it.value());
        // Whole objects are compared, so a surplus key, such as an empty payload on the first
        // signal, fails just as a missing one does.
        EXPECT_EQ(onlySignalOf(requests[i]), expected);
        EXPECT_FALSE(requests[i].body.contains('\n'));  // compact
    }
}

TEST_F(TelemetryTest, theInstallIdentifierIsMadeOnceAndKeptAcrossOptingOutAndIn)
{
    ASSERT_TRUE(sendAndWait(QStringLiteral("App.launched")));
    const auto made = root.defaults().stringValue(Telemetry::kInstallIDKey);
    ASSERT_TRUE(made.has_value());
    // Upper-case hex in groups of 8-4-4-4-12, without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(*made).hasMatch());

    // Opting out stops the sending but must leave the identifier stored; otherwise the same
    // install would come back as a new client user.
    root.defaults().setBool(Telemetry::kOptInKey, false);
    EXPECT_FALSE(sendAndWait(QStringLiteral("App.launched")));
    root.defaults().setBool(Telemetry::kOptInKey, true);
    ASSERT_TRUE(sendAndWait(QStringLiteral("App.launched")));

    EXPECT_EQ(root.defaults().stringValue(Telemetry::kInstallIDKey), made);
    const auto requests = server.requests();
    // The send while opted out leaves no request, so these are the first and the last.
    ASSERT_EQ(requests.size(), 2);
    const QString clientUser = onlySignalOf(requests[0])[QStringLiteral("clientUser")].toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(clientUser).hasMatch());
    EXPECT_EQ(onlySignalOf(requests[1])[QStringLiteral("clientUser")].toString(), clientUser);
    // Opting out and in again does not start a new session within the same process.
    EXPECT_EQ(onlySignalOf(requests[1])[QStringLiteral("sessionID")], onlySignalOf(requests[0])[QStringLiteral("sessionID")]);
}

TEST_F(TelemetryTest, aStoredInstallIdentifierIsHashedExactlyAsStored)
{
    // As an earlier run may have left it: lower case is not rewritten.
    const QString stored = QStringLiteral("a1b2c3d4-0000-4000-8000-00000000abcd");
    root.defaults().setString(Telemetry::kInstallIDKey, stored);
    ASSERT_TRUE(sendAndWait(QStringLiteral("App.launched")));
    // The hash depends on letter case, so upper-casing the stored text first would turn this
    // install into a different client user.
    EXPECT_EQ(onlySignalOf(server.requests().at(0))[QStringLiteral("clientUser")].toString(), sha256Hex(stored));
    EXPECT_EQ(root.defaults().stringValue(Telemetry::kInstallIDKey), stored);
}

TEST_F(TelemetryTest, aBaseAddressWithATrailingSlashGivesTheSamePath)
{
    // Simply joining this address and the path would give a path that starts with two slashes.
    root.defaults().setString(Telemetry::kIngestURLKey, server.baseUrl() + u'/');
    ASSERT_TRUE(sendAndWait(QStringLiteral("App.launched")));
    EXPECT_EQ(server.requests().at(0).path, "/v2/namespace/com.morrowicklabs/");
}

TEST_F(TelemetryTest, aNumberJsonCannotHoldSendsNothing)
{
    // JSON has no form for NaN, and Qt would write it as null, so the whole signal is held back
    // instead of going out without its number.
    EXPECT_FALSE(sendAndWait(QStringLiteral("Render.completed"), {}, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TelemetryTest, theServiceFailingOrHangingNeverReachesTheCaller)
{
    // One reply is an error status and the other drops the connection. Both requests still end
    // normally for the caller, and the count of two below shows that neither was tried again.
    for (const auto& reply : {FakeHttpServer::Reply{500, "oops"}, FakeHttpServer::Reply::dropping()}) {
        server.setReply(reply);
        EXPECT_TRUE(sendAndWait(QStringLiteral("App.launched")));
    }
    EXPECT_EQ(server.requests().size(), 2);

    // A service that never answers: the caller returns while the request is still waiting (one
    // that waited for it would return only once it had ended), and the request is dropped when
    // the pool shuts down.
    server.setReply(FakeHttpServer::Reply::hanging());
    TaskHandle handle = Telemetry::sendOn(tasks, QStringLiteral("App.launched"));
    // Two requests came before, so the third is the hanging one. Waiting for it to arrive proves
    // that it is under way when isFinished() is checked.
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_FALSE(handle.isFinished());
    // Cancelling has to come before the wait, which would otherwise last as long as the unanswered
    // request.
    handle.cancel();
    handle.wait();
}

TEST_F(TelemetryTest, theSharedPoolSendsForTheApplication)
{
    Telemetry::send(QStringLiteral("App.launched"));
    // send() is used without a handle here, so the request's arrival at the server is the only
    // thing to wait for.
    EXPECT_TRUE(server.waitForRequests(1));
}
