/*
 * Checks the names a listing bundle gives its files, the note it writes about missing sources, and
 * its manifest as JSON. The name functions get fixed paths and are compared with literal results,
 * while names that hold a fresh UUID are matched by pattern through matchesWhole. The manifest is
 * built once, turned into JSON, checked as text and read back, then spoilt one key at a time to
 * show that a partial one is refused. No test here creates a file: the source paths are only
 * strings to derive names from.
 */
#include "Platform/Json.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchiveManifest.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Only uppercase hex digits match, so a UUID in lowercase or wrapped in braces would fail the
// tests that use this.
const QString kArchiveUuid = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

// The pattern is anchored at both ends; without that, a name with extra text before or after the
// UUID would still match.
bool matchesWhole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}  // namespace

TEST(ListingArchiveNamesTest, bundleNamesFollowTheirSourcesAndFallBackWithoutAnExtension)
{
    EXPECT_EQ(ListingArchive::sourcePath(2, QStringLiteral("/shoot/day 1/IMG_1.JPG")), QStringLiteral("2/IMG_1.JPG"));
    EXPECT_EQ(ListingArchive::audioPath(QStringLiteral("music-horizontal"), QStringLiteral("/m/bed.mp3")),
              QStringLiteral("audio/music-horizontal.mp3"));
    EXPECT_EQ(ListingArchive::audioPath(QStringLiteral("music-vertical"), QStringLiteral("/m/bed")),
              QStringLiteral("audio/music-vertical.m4a"));
    // The dot here belongs to the folder. Taking the last dot of the whole path would give "d/bed"
    // as the extension instead of the m4a fallback.
    EXPECT_EQ(ListingArchive::audioPath(QStringLiteral("music-vertical"), QStringLiteral("/m.d/bed")),
              QStringLiteral("audio/music-vertical.m4a"));
    EXPECT_EQ(ListingArchive::sectionStem(QStringLiteral("vertical"), 1, QStringLiteral("tour")),
              QStringLiteral("voiceover-vertical-1-tour"));
    // A stored role cannot reach into another folder through the file name.
    EXPECT_EQ(ListingArchive::sectionStem(QStringLiteral("horizontal"), 0, QStringLiteral("../x")),
              QStringLiteral("voiceover-horizontal-0-..-x"));

    EXPECT_TRUE(matchesWhole(QStringLiteral("branding/assets/") + kArchiveUuid + QStringLiteral("\\.png"),
                        ListingArchive::assetPath(QStringLiteral("/logos/wide.png"))));
    EXPECT_TRUE(matchesWhole(QStringLiteral("branding/assets/") + kArchiveUuid + QStringLiteral("\\.img"),
                        ListingArchive::assetPath(QStringLiteral("/logos/wide"))));
    // The same source asked for twice gets two names, so assets that share a file name do not
    // collide in the bundle.
    EXPECT_NE(ListingArchive::assetPath(QStringLiteral("a.png")), ListingArchive::assetPath(QStringLiteral("a.png")));
    EXPECT_TRUE(matchesWhole(QStringLiteral("\\.") + kArchiveUuid + QStringLiteral("\\.quintara-build"),
                        ListingArchive::stagingFolderName()));
}

TEST(ListingArchiveNamesTest, aBundleIsRecognisedByItsExtensionInAnyCase)
{
    // The staging suffix only begins like the bundle's, and the bare word has no dot, so neither
    // counts as a bundle.
    const struct {
        const char* name;
        bool bundle;
    } cases[] = {
        {"Main St.quintara", true}, {"Main St.QUINTARA", true}, {"x.Quintara", true},
        {".1234.quintara-build", false}, {"notes.txt", false}, {"quintara", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListingArchive::hasBundleExtension(QString::fromUtf8(c.name)), c.bundle) << c.name;
}

TEST(ListingArchiveNamesTest, theMissingSourcesNoteCountsAndNamesEachFileOnItsOwnLine)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDateTime when(QDate(2025, 3, 4), QTime(15, 7), Qt::LocalTime);
    const QString note = ListingArchive::missingSourcesNote({QStringLiteral("a.jpg"), QStringLiteral("b.mov")}, when, us);
    // The space before "PM" is the locale's own (newer locale data uses a narrow one).
    EXPECT_EQ(note, QStringLiteral("2 source file(s) were missing at export time (Mar 4, 2025 at %1) and are not in "
                                   "this bundle:\na.jpg\nb.mov\n")
                        .arg(us.toString(QTime(15, 7), QLocale::ShortFormat)));
    // The expected text above takes its time from the same locale, so this pins the hour
    // independently: 15:07 must read as 3:07.
    EXPECT_TRUE(note.contains(QStringLiteral("3:07")));
}

TEST(ListingArchiveManifestTest, writesSortedKeysAndReadsOnlyAWholeManifest)
{
    ListingArchiveManifest manifest;
    // A UTC time makes the text checked below end in Z and come out the same in whatever time zone
    // the test runs.
    manifest.exportedAt = QDateTime(QDate(2025, 3, 4), QTime(15, 7, 9), Qt::UTC);
    manifest.app = QStringLiteral("1.4");
    manifest.clipCount = 3;
    manifest.photoCount = 12;

    const QByteArray text = Json::serialize(toJson(manifest));
    // indexOf gives -1 for an absent key. As the list must ascend from a first entry of at least
    // 0, one check proves both the order and the presence of all five keys.
    const QList<qsizetype> positions = {text.indexOf("\"app\""), text.indexOf("\"clipCount\""),
                                        text.indexOf("\"exportedAt\""), text.indexOf("\"photoCount\""),
                                        text.indexOf("\"version\"")};
    EXPECT_TRUE(std::is_sorted(positions.cbegin(), positions.cend()) && positions.first() >= 0) << text.toStdString();
    EXPECT_TRUE(text.contains("\"2025-03-04T15:07:09Z\""));
    EXPECT_EQ(ListingArchiveManifest::fromJson(toJson(manifest)), manifest);

    // Each key is first removed and then given an array, a type none of them takes, so neither a
    // missing nor a mistyped value may fall back to a default.
    for (const char* key : {"version", "exportedAt", "app", "clipCount", "photoCount"}) {
        QJsonObject missing = toJson(manifest);
        missing.remove(QString::fromUtf8(key));
        EXPECT_FALSE(ListingArchiveManifest::fromJson(missing)) << "without " << key;
        QJsonObject wrong = toJson(manifest);
        wrong.insert(QString::fromUtf8(key), QJsonArray());
        EXPECT_FALSE(ListingArchiveManifest::fromJson(wrong)) << "wrong type of " << key;
    }
}
