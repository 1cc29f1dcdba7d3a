#include "Support/StoreFile.h"
#include "Platform/Files/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <expected>
#include <optional>

namespace {

// A file whose whole content is one JSON array, read as its length.
std::expected<qsizetype, JsonError> arrayLength(const QByteArray& bytes)
{
    auto document = Json::parse(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isArray())
        return std::unexpected(JsonError{QStringLiteral("not an array"), {}});
    return document->array().size();
}

}  // namespace

TEST(StoreFileLoadTest, readsTheFileElseItsBackupAndNeverPutsTheBackupOverAnUnreadableFile)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> file;    // none: no file
        std::optional<QByteArray> backup;  // none: no backup
        BackedOutcome outcome;
        std::optional<qsizetype> value;
    };
    const QList<Case> cases = {
        {"good", QByteArray("[1,2]"), QByteArray("[1]"), BackedOutcome::read, 2},
        {"damaged, good backup", QByteArray("[1,"), QByteArray("[1,2,3]"), BackedOutcome::restored, 3},
        {"both damaged", QByteArray("[1,"), QByteArray("{}"), BackedOutcome::lost, std::nullopt},
        {"damaged, no backup", QByteArray("nul"), std::nullopt, BackedOutcome::lost, std::nullopt},
        {"missing, good backup", std::nullopt, QByteArray("[1]"), BackedOutcome::missing, std::nullopt},
    };
    for (const Case& each : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.json"));
        if (each.file) {
            ASSERT_TRUE(AtomicFile::write(path, *each.file));
        }
        if (each.backup) {
            ASSERT_TRUE(AtomicFile::write(AtomicFile::backupPath(path), *each.backup));
        }

        const auto loaded = StoreFile::load(path, arrayLength);
        EXPECT_EQ(loaded.outcome, each.outcome) << each.what;
        EXPECT_EQ(loaded.value, each.value) << each.what;
        // The damaged bytes come back so that the caller can set them aside.
        EXPECT_EQ(loaded.bytes, each.file.value_or(QByteArray())) << each.what;
        EXPECT_EQ(loaded.backupBytes, each.outcome == BackedOutcome::restored ? *each.backup : QByteArray()) << each.what;
    }

    // A folder where the file should be cannot be read; it is not missing, and its backup is
    // left alone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.json"));
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(AtomicFile::write(AtomicFile::backupPath(path), "[1]"));
    const auto unreadable = StoreFile::load(path, arrayLength);
    EXPECT_EQ(unreadable.outcome, BackedOutcome::unreadable);
    EXPECT_FALSE(unreadable.value);
    EXPECT_FALSE(unreadable.error.description().isEmpty());
}
