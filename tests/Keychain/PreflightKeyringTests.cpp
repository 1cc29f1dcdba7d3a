#include "Features/Preflight/PreflightReview.h"
#include "Features/Preflight/PreflightView.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/ClaudeReviewer.h"
#include "support/FakeLanguageModel.h"
#include "support/TempAppRoot.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The pre-flight review's own road to the key: the keyring of the private session, then the
// hosted model's loopback fake.
class PreflightKeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUINTARA_PRIVATE_KEYRING"))
            GTEST_SKIP() << "Needs the private keyring session: run through ctest (keychain_tests.preflight_keyring).";
        if (const auto reason = KeychainStore::unavailableReason())
            GTEST_SKIP() << "No keyring: " << reason->toStdString();
        KeychainStore::remove(KeychainStore::account(KeychainStore::Provider::anthropic));
        root.defaults().setString(ClaudeConnection::baseKey, fake.server().baseUrl());
    }
    void TearDown() override { KeychainStore::remove(KeychainStore::account(KeychainStore::Provider::anthropic)); }

    TempAppRoot root;
    FakeLanguageModel fake;
};

}  // namespace

TEST_F(PreflightKeyringTest, TheReviewSendsTheSavedKeyAndNothingWithoutOne)
{
    const PreflightView::Services services = PreflightView::Services::builtIn();
    EXPECT_FALSE(PreflightReview::withSavedKey(services.connection(root.defaults())));

    const QString key = QStringLiteral("sk-ant-keyring-0123456789");
    ASSERT_TRUE(KeychainStore::write(key, KeychainStore::account(KeychainStore::Provider::anthropic)));
    const std::optional<ClaudeConnection> connection = PreflightReview::withSavedKey(services.connection(root.defaults()));
    ASSERT_TRUE(connection);
    fake.setMessageReply(FakeLanguageModel::answer(
        {QString::fromUtf8(QJsonDocument(QJsonObject{{"findings", QJsonArray()}}).toJson(QJsonDocument::Compact))}));
    const auto findings = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm St"), QString(), *connection);
    ASSERT_TRUE(findings) << findings.error().description().toStdString();
    ASSERT_EQ(fake.messageCount(), 1);
    EXPECT_EQ(fake.messageRequests()[0].header("x-api-key"), key.toUtf8());

    fake.setMessageReply(FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"),
                                                  QStringLiteral("authentication_error")));
    const auto refused = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm St"), QString(), *connection);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().description().contains(key));
}
