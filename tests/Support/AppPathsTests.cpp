/*
 * Checks how folder and file names are built from free text, where the application's folders lie,
 * and how stored paths from another machine are mapped to the present one. The tests that touch
 * the disk first create a TempAppRoot, which has to exist before a path is asked for, so that all
 * folders fall under a temporary directory. The name rules tested first return in the output
 * folder test, where an address becomes a folder name.
 */
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

// Characters that separate or are reserved in paths turn into dashes, control characters vanish,
// and spaces at both ends and dots at the start go. Only a name that is exactly "." or ".."
// becomes dashes instead, so "../.." gives "-.." but ". .." gives an empty name, which the caller
// has to replace.
TEST(AppPathsTest, safeFileComponent)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("12 Oak St, Austin/TX"), QStringLiteral("12 Oak St, Austin-TX")},
        {QStringLiteral("a::b"), QStringLiteral("a--b")},
        {QStringLiteral("  A?B  "), QStringLiteral("A-B")},
        {QStringLiteral("*"), QStringLiteral("-")},
        {QString(), QString()},
        {QStringLiteral("a\\b|c<d>e\"f"), QStringLiteral("a-b-c-d-e-f")},
        {QStringLiteral("1 Main St #4 & co."), QStringLiteral("1 Main St #4 & co.")},
        {QStringLiteral("\t\u00a0x\u2003"), QStringLiteral("x")},
        // Control characters are dropped, line breaks among them, before the trimming.
        {QStringLiteral("x\n"), QStringLiteral("x")},
        {QStringLiteral("update") + QChar(0) + QStringLiteral(".zip"), QStringLiteral("update.zip")},
        {QString::fromUtf16(u" \u0001a\tb\u007F\u009F\r\n "), QStringLiteral("ab")},
        {QString(QChar(0)), QString()},
        {QStringLiteral(".") + QChar(0) + QStringLiteral("."), QStringLiteral("--")},
        // Names that would climb out of or stand for their folder.
        {QStringLiteral(".."), QStringLiteral("--")},
        {QStringLiteral(" . "), QStringLiteral("-")},
        {QStringLiteral("../.."), QStringLiteral("-..")},
        // A name that begins with a dot would be hidden.
        {QStringLiteral(".Hidden Listing"), QStringLiteral("Hidden Listing")},
        {QStringLiteral(" ... 12 Elm St."), QStringLiteral("12 Elm St.")},
        {QStringLiteral(". .."), QString()},
        {QStringLiteral(". . x"), QStringLiteral("x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppPaths::safeFileComponent(c.in), c.out) << c.in.toStdString();
}

// A name of a Linux file system holds 255 bytes: a longer one is cut where a character ends,
// never inside a letter's bytes, between a letter and its accent, or inside a joined emoji.
TEST(AppPathsTest, namesAreCutToTheBytesAFileSystemTakesAtACharactersEnd)
{
    // Three emoji of 4 bytes and two joiners of 3 bytes each: 12 + 6 = 18.
    const QString family = QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 18 bytes
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    // The limit counts UTF-8 bytes. An é takes 2, so 127 fit in 254; an e with a separate accent
    // takes 3, so 85 fill exactly 255; 14 families take 252 and a fifteenth would not fit. In the
    // row with the space, the cut at 255 would leave it at the end, so it goes as well. The
    // leading dots are removed before measuring and cost no letters.
    const Case cases[] = {
        {"300 ASCII letters", QString(300, u'a'), QString(255, u'a')},
        {"200 accented letters", QString(200, u'\u00e9'), QString(127, u'\u00e9')},
        {"200 letters with their accents apart", QStringLiteral("e\u0301").repeated(200), QStringLiteral("e\u0301").repeated(85)},
        {"emoji joined into families", family.repeated(20), family.repeated(14)},
        {"a cut before a space", QString(254, u'a') + QStringLiteral(" b"), QString(254, u'a')},
        {"dots then a long name", QStringLiteral("..") + QString(300, u'x'), QString(255, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString safe = AppPaths::safeFileComponent(c.in);
        EXPECT_EQ(safe, c.out);
        EXPECT_LE(safe.toUtf8().size(), 255);
    }

    // What keeps a name apart, and its extension, stay whole; the text before them gives way.
    struct Fitted {
        // The stem is the part that may be shortened; the end is kept whole.
        QString stem, end, out;
    };
    // The ending with the dash has 11 bytes, as the dash alone takes 3, which leaves 244 for the
    // stem. Before ".jpg" 251 remain, enough for 125 letters of 2 bytes. In the last row the cut
    // at 244 falls just after the space, which is dropped too, leaving 243.
    const Fitted fitted[] = {
        {QStringLiteral("12 Elm"), QStringLiteral(" \u2014 01.mp4"), QStringLiteral("12 Elm \u2014 01.mp4")},
        {QString(300, u'a'), QStringLiteral(" \u2014 01.mp4"), QString(244, u'a') + QStringLiteral(" \u2014 01.mp4")},
        {QString(200, u'\u00e9'), QStringLiteral(".jpg"), QString(125, u'\u00e9') + QStringLiteral(".jpg")},
        {QString(243, u'a') + QStringLiteral(" b"), QStringLiteral(" \u2014 01.mp4"), QString(243, u'a') + QStringLiteral(" \u2014 01.mp4")},
    };
    for (const Fitted& f : fitted) {
        EXPECT_EQ(AppPaths::fittedName(f.stem, f.end), f.out) << f.out.toStdString();
        EXPECT_LE(AppPaths::fittedName(f.stem, f.end).toUtf8().size(), 255);
    }
}

TEST(AppPathsTest, foldersLiveUnderTheApplicationFolder)
{
    TempAppRoot root;
    const QString app = root.path() + QStringLiteral("/.local/share/Quintara");
    EXPECT_EQ(AppPaths::applicationFolder(), app);
    EXPECT_EQ(AppPaths::musicLibrary(), app + QStringLiteral("/Music"));
    EXPECT_EQ(AppPaths::renderCache(), app + QStringLiteral("/RenderCache"));
    EXPECT_EQ(AppPaths::brandAssets(), app + QStringLiteral("/BrandAssets"));
    // Given in small letters, while the folder name below is in capitals. On a file system that
    // tells them apart, another spelling would be another folder.
    const QUuid id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    EXPECT_EQ(AppPaths::libraryMedia(id), app + QStringLiteral("/ImportedMedia/3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_FALSE(QFileInfo::exists(app));  // naming a folder creates nothing
}

TEST(AppPathsTest, ensureStandardFoldersCreatesOnlyTheStandardOnesAndIsRepeatable)
{
    TempAppRoot root;
    AppPaths::ensureStandardFolders();
    for (const QString& folder : {AppPaths::musicLibrary(), AppPaths::renderCache(), AppPaths::brandAssets(), AppPaths::moviesFolder()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // The folder for imported media is not among the standard ones, so it must not appear here.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::importedMedia()));
    // The folders exist by now, and a second call has to accept that.
    AppPaths::ensureStandardFolders();
    EXPECT_TRUE(QFileInfo(AppPaths::renderCache()).isDir());
}

TEST(AppPathsTest, outputFolderIsNamedFromTheAddress)
{
    TempAppRoot root;
    const QString base = root.path() + QStringLiteral("/Videos/Quintara/");
    EXPECT_EQ(AppPaths::outputFolder(QString()), base + QStringLiteral("Untitled Listing"));
    // An address that is empty once cleaned gets the fallback name, or the files would land in the
    // base folder itself. ".." is cleaned to two dashes, so it keeps a name of its own.
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral("   ")), base + QStringLiteral("Untitled Listing"));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral("1 Main St #4")), base + QStringLiteral("1 Main St #4"));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral("Unit 3/4")), base + QStringLiteral("Unit 3-4"));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral("..")), base + QStringLiteral("--"));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral(".12 Elm")), base + QStringLiteral("12 Elm"));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral(". ..")), base + QStringLiteral("Untitled Listing"));
    EXPECT_EQ(AppPaths::outputFolder(QString(300, u'a')), base + QString(255, u'a'));

    const QString custom = root.path() + QStringLiteral("/Deliveries");
    QDir().mkpath(custom);
    // Comes last because the checks above expect the default base. Addresses then become folders
    // directly inside the chosen one.
    OutputSettings::setCustomFolderRef(FileRef::make(custom));
    EXPECT_EQ(AppPaths::outputFolder(QStringLiteral("9 Elm")), custom + QStringLiteral("/9 Elm"));
}

TEST(AppPathsTest, healedPath)
{
    TempAppRoot root;
    // The part that stays the same on every machine; only what stands before it differs.
    const QString tail = QStringLiteral("ImportedMedia/L1/I1/a.jpg");
    const QString present = root.writeFile(QStringLiteral(".local/share/Quintara/") + tail, "x");
    const QString oldMac = QStringLiteral("/Users/old/Library/Containers/x/Data/Library/Application Support/Quintara/") + tail;
    const QString oldLinux = QStringLiteral("/home/someone/.local/share/Quintara/") + tail;

    EXPECT_EQ(AppPaths::healedPath(oldMac), present);
    EXPECT_EQ(AppPaths::healedPath(oldLinux), present);
    // The marker appears twice, and only the text after the last one names a file that is there.
    EXPECT_EQ(AppPaths::healedPath(QStringLiteral("/x/Application Support/Quintara/Application Support/Quintara/") + tail), present);
    // The marker is found but no such file exists under the current folder, so no path is returned
    // rather than a broken one.
    EXPECT_FALSE(AppPaths::healedPath(QStringLiteral("/x/Application Support/Quintara/ImportedMedia/none.jpg")));
    EXPECT_FALSE(AppPaths::healedPath(present));                                       // exists: nothing to heal
    EXPECT_FALSE(AppPaths::healedPath(QStringLiteral("/elsewhere/a.jpg")));            // no marker
    EXPECT_FALSE(AppPaths::healedPath(QStringLiteral("/x/Application Support/Quintara/")));  // nothing after it
    EXPECT_FALSE(AppPaths::healedPath(QString()));

    // Stored paths are outside input: a tail that climbs never leaves the application folder.
    root.writeFile(QStringLiteral("secret.txt"), "s");
    EXPECT_FALSE(AppPaths::healedPath(QStringLiteral("/x/Application Support/Quintara/../../../secret.txt")));

    // An injected root and existence test.
    auto exists = [](const QString& p) { return p == QStringLiteral("/new/root/") + QStringLiteral("ImportedMedia/L1/I1/a.jpg"); };
    // Nothing is on disk at this root, so the result shows that the passed function decides
    // whether the file exists.
    EXPECT_EQ(AppPaths::healedPath(oldMac, QStringLiteral("/new/root"), exists), QStringLiteral("/new/root/ImportedMedia/L1/I1/a.jpg"));
}
