/*
 * Checks where output and libraries are stored: a default below the user's Videos folder, or a
 * custom folder kept as a file reference in the defaults. OutputSettings and LibrarySettings work
 * alike but use separate keys. Each test starts with a TempAppRoot, which supplies both the home
 * folder and the defaults, so it has to exist before a setting is read or written. Writing a
 * reference, reading it back and probing the folder are separate steps, and a failed probe does
 * not change the stored choice.
 */
#include "Support/OutputSettings.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(OutputSettingsTest, defaultsLiveInTheVideosFolder)
{
    TempAppRoot root;
    EXPECT_EQ(OutputSettings::baseURL(), root.path() + QStringLiteral("/Videos/Quintara"));
    EXPECT_EQ(LibrarySettings::baseURL(), root.path() + QStringLiteral("/Videos/Quintara Libraries"));
    EXPECT_FALSE(OutputSettings::isCustom());
    EXPECT_FALSE(LibrarySettings::isCustom());
    // With no custom folder set the answer is true straight away, although the default folder does
    // not exist yet.
    EXPECT_TRUE(OutputSettings::customFolderIsWritable());
    EXPECT_FALSE(QFileInfo::exists(OutputSettings::baseURL()));  // the default is not probed
    EXPECT_EQ(LibrarySettings::displayPath(), QStringLiteral("~/Videos/Quintara Libraries"));
}

TEST(OutputSettingsTest, aCustomFolderIsStoredAsAFileReference)
{
    TempAppRoot root;
    const QString folder = root.path() + QStringLiteral("/Out");
    QDir().mkpath(folder);
    OutputSettings::setCustomFolderRef(FileRef::make(folder));
    EXPECT_TRUE(OutputSettings::isCustom());
    EXPECT_EQ(OutputSettings::baseURL(), folder);
    const QByteArray stored = *root.defaults().dataValue(QStringLiteral("customOutputFolder"));
    EXPECT_TRUE(stored.startsWith("{\"bookmark\":\""));  // the compact JSON form of the reference

    EXPECT_TRUE(OutputSettings::customFolderIsWritable());
    // Runs after the probe to show that it leaves nothing behind. The Hidden flag matters, since a
    // leftover file with a leading dot would not be listed without it.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    OutputSettings::setCustomFolderRef(std::nullopt);
    // Clearing the choice removes the key altogether instead of storing an empty reference.
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("customOutputFolder")));
}

TEST(OutputSettingsTest, aMissingOrUnwritableFolderFailsTheProbeButIsStillNamed)
{
    TempAppRoot root;
    const QString gone = root.path() + QStringLiteral("/Gone");
    // Built from its fields, with a path and no bookmark, because there is no such folder.
    OutputSettings::setCustomFolderRef(FileRef{gone, std::nullopt, std::nullopt});
    EXPECT_EQ(OutputSettings::baseURL(), gone);
    EXPECT_FALSE(OutputSettings::customFolderIsWritable());

    const QString readOnly = root.path() + QStringLiteral("/ReadOnly");
    QDir().mkpath(readOnly);
    // Creating a file in a folder takes write permission on that folder; reading and entering it
    // are still allowed.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    OutputSettings::setCustomFolderRef(FileRef{readOnly, std::nullopt, std::nullopt});
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_FALSE(OutputSettings::customFolderIsWritable());
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(OutputSettingsTest, storedDataThatIsNoReferenceReadsAsNone)
{
    TempAppRoot root;
    // Well-formed JSON is not enough to count as a reference.
    root.defaults().setData(QStringLiteral("customLibraryFolder"), "{\"bookmark\":\"AA==\"}");
    EXPECT_FALSE(LibrarySettings::isCustom());
    // Here the stored type is wrong: a plain string is not taken as a folder even when it holds a
    // usable path.
    root.defaults().setString(QStringLiteral("customOutputFolder"), QStringLiteral("/tmp"));
    EXPECT_FALSE(OutputSettings::isCustom());
    EXPECT_TRUE(root.defaults().contains(QStringLiteral("customLibraryFolder")));  // left until the next write
}

TEST(LibrarySettingsTest, displayPathShowsHomeAsTilde)
{
    TempAppRoot root;
    // A path outside the home folder is shown in full, and it does not have to exist.
    LibrarySettings::setCustomFolderRef(FileRef{QStringLiteral("/srv/archive"), std::nullopt, std::nullopt});
    EXPECT_EQ(LibrarySettings::displayPath(), QStringLiteral("/srv/archive"));
    LibrarySettings::setCustomFolderRef(FileRef{root.path() + QStringLiteral("/Lib"), std::nullopt, std::nullopt});
    EXPECT_EQ(LibrarySettings::displayPath(), QStringLiteral("~/Lib"));
}
