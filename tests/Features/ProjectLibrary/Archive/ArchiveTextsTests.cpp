/*
 * Checks the sentences, file names and row lines that ArchiveTexts builds from plain values,
 * mostly as tables of input and expected result. The outcome sentences are written out, so a
 * change of wording has to be made here too. The free-name test alone works in a folder on disk,
 * since its result depends on what lies there.
 */
#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The leading space belongs to the note, because it is appended straight after the full stop of
// another sentence. The singular and plural forms differ in the verbs too, so each is written out
// whole.
const QString kNoteOne = QStringLiteral(
    " Note: 1 source file was missing on disk and is not in the bundle (listed in missing-sources.txt inside it).");
const QString kNoteTwo = QStringLiteral(
    " Note: 2 source files were missing on disk and are not in the bundle (listed in missing-sources.txt inside it).");

}  // namespace

// A clip count of 0 picks a different sentence, not "0 clips", and 1 takes the singular. The
// missing files are only counted in the sentence: "a" and "b" give "2 source files", without their
// names.
TEST(ArchiveTextsTest, outcomeSentencesCountTheirClipsAndCarryTheMissingNote)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {ArchiveTexts::missingNote({}), QString()},
        {ArchiveTexts::missingNote({"a.jpg"}), kNoteOne},
        {ArchiveTexts::missingNote({"a.jpg", "b.mov"}), kNoteTwo},
        {ArchiveTexts::exported("Oak", 0, {}),
         "Exported “Oak” with all its source assets. No cached AI clips were bundled — this listing either uses the "
         "local motion engine (free to re-render anyway) or hasn’t been rendered with its current settings yet, so "
         "re-rendering may bill for AI video."},
        {ArchiveTexts::exported("Oak", 1, {"a.jpg"}),
         "Exported “Oak” as a library — it carries your assets plus 1 paid AI clip, so re-rendering those costs "
         "nothing." + kNoteOne},
        {ArchiveTexts::exported("Oak", 3, {}),
         "Exported “Oak” as a library — it carries your assets plus 3 paid AI clips, so re-rendering those costs "
         "nothing."},
        {ArchiveTexts::saved("Oak", "~/Videos/Quintara Libraries", 0, {"a", "b"}),
         "Saved “Oak” to ~/Videos/Quintara Libraries. Re-open it anytime to re-render." + kNoteTwo},
        {ArchiveTexts::saved("Oak", "~/L", 2, {}), "Saved “Oak” to ~/L with 2 paid AI clips — re-open it anytime to "
                                                   "re-render free."},
        {ArchiveTexts::reopened("Oak", 0),
         "Opened “Oak”. No cached AI clips were bundled, so re-rendering may bill for AI video."},
        {ArchiveTexts::reopened("Oak", 1), "Opened “Oak”. Restored 1 cached AI clip — re-rendering those is free."},
        {ArchiveTexts::reopened("Oak", 4), "Opened “Oak”. Restored 4 cached AI clips — re-rendering those is free."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// The comparison is case-sensitive, and any other ending counts as part of the name, as in "v1.2".
// A file called just ".quintara" has nothing before the extension, so it is taken as a name and
// gets the extension added.
TEST(ArchiveTextsTest, theExtensionIsAddedUnlessItIsExactlyTheBundles)
{
    const std::pair<QString, QString> cases[] = {
        {"/d/Smith House", "/d/Smith House.quintara"},
        {"/d/Smith House.quintara", "/d/Smith House.quintara"},
        {"/d/Smith House.Quintara", "/d/Smith House.Quintara.quintara"},
        {"/d/v1.2", "/d/v1.2.quintara"},
        {"/d/.quintara", "/d/.quintara.quintara"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ArchiveTexts::withBundleExtension(typed), expected) << typed.toStdString();
}

// Slashes become dashes, so "../up" can't lead out of the folder, and control characters are
// dropped. A name with nothing left, such as "\n\r", falls back to "Listing" just like an empty
// one, while outer spaces are kept.
TEST(ArchiveTextsTest, aListingNameBecomesAFileNameThatIsSafeAndFits)
{
    const std::pair<QString, QString> cases[] = {
        {"12/14 Oak St", "12-14 Oak St"},
        {"", "Listing"},
        {" Oak ", " Oak "},
        {QStringLiteral("Oak\tSt\n\u0007"), "OakSt"},
        {"\n\r", "Listing"},
        {"../up", "..-up"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ArchiveTexts::bundleBase(name), expected) << name.toStdString();

    // Long names are cut at whole characters, leaving room for a number and the extension.
    for (const QString& unit : {QStringLiteral("é"), QStringLiteral("\U0001F3E0")}) {
        // Repeated 300 times, "é" takes 600 bytes in UTF-8 and the house 1200, so both have to be
        // cut.
        const QString base = ArchiveTexts::bundleBase(unit.repeated(300));
        // Many file systems allow 255 bytes for a file name. The suffix takes 18 of them, which
        // leaves the base at most 237.
        EXPECT_LE((base + QStringLiteral(" 12345678.quintara")).toUtf8().size(), 255);
        // Keeps the cut from being far shorter than the limit needs.
        EXPECT_GT(base.toUtf8().size(), 200);
        EXPECT_TRUE(base.startsWith(unit));
        // The house is two UTF-16 units long, so an odd size would mean half of a surrogate pair
        // was left at the end.
        EXPECT_EQ(base.size() % unit.size(), 0) << "a character was split";
    }
}

// The name without a number is tried first, then 2, then 3. The listing's name passes through the
// same clean-up as bundleBase(), so a slash or an empty name is handled here as well.
TEST(ArchiveTextsTest, theFreeNameCountsUpPastWhatLiesInTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    EXPECT_EQ(ArchiveTexts::uniqueBundlePath(folder.path(), "Oak"), dir.filePath("Oak.quintara"));
    ASSERT_TRUE(dir.mkdir("Oak.quintara"));
    QFile file(dir.filePath("Oak 2.quintara"));  // a plain file takes the name as well
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ArchiveTexts::uniqueBundlePath(folder.path(), "Oak"), dir.filePath("Oak 3.quintara"));
    EXPECT_EQ(ArchiveTexts::uniqueBundlePath(folder.path(), "12/14 Oak St"), dir.filePath("12-14 Oak St.quintara"));
    EXPECT_EQ(ArchiveTexts::uniqueBundlePath(folder.path(), ""), dir.filePath("Listing.quintara"));
}

TEST(ArchiveTextsTest, aRowsSecondLineShowsTheDateThenTheCountsThatAreKnown)
{
    // The time is given in UTC and shown in local time, so the expected date is converted the same
    // way and the test holds in every time zone. The C locale keeps it independent of the
    // machine's settings.
    const QDateTime when(QDate(2026, 3, 4), QTime(15, 30), Qt::UTC);
    const QLocale locale = QLocale::c();
    const QDateTime local = when.toLocalTime();
    const QString date = QStringLiteral("Archived ") + locale.toString(local.date(), QLocale::ShortFormat) +
                         QStringLiteral(", ") + locale.toString(local.time(), QLocale::ShortFormat);
    // An unknown count is left out. A known 0 is shown for assets but left out for clips.
    const struct {
        std::optional<int> photos;
        std::optional<int> clips;
        QString tail;
    } cases[] = {
        {12, std::nullopt, " · 12 assets"},
        {1, 3, " · 1 asset · 3 paid AI clips"},
        {std::nullopt, std::nullopt, ""},
        {0, 0, " · 0 assets"},
        {std::nullopt, 1, " · 1 paid AI clip"},
    };
    for (const auto& c : cases) {
        const ArchivedListing archive{"/a/Oak.quintara", "Oak", when, c.photos, c.clips};
        EXPECT_EQ(ArchiveTexts::subtitle(archive, locale), date + c.tail);
    }
}
