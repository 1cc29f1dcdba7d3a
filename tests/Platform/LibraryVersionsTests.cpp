#include "Platform/LibraryVersions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/avutil.h>
}

namespace {

TEST(LibraryVersionsTest, everyShippedLibraryTellsItsRunningVersionAndItsLicence)
{
    const QList<LibraryVersions::Library> libraries = LibraryVersions::linked();
    QStringList names;
    for (const LibraryVersions::Library& library : libraries) {
        names.append(library.name.section(u' ', 0, 0));
        EXPECT_FALSE(library.version.isEmpty() || library.version.contains(QStringLiteral("unknown"))) << library.name.toStdString();
        EXPECT_FALSE(library.licence.isEmpty()) << library.name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"FFmpeg", "x264", "Qt", "libcurl", "OpenCV", "Exiv2", "libheif", "libsodium", "QtKeychain", "zlib"}));
    // What the loaded libraries say now, not what the program was built against.
    EXPECT_EQ(libraries[0].version, QString::fromUtf8(av_version_info()));
    EXPECT_EQ(libraries[2].version, QString::fromUtf8(qVersion()));
    // FFmpeg with x264 inside is under the GPL, and says so itself.
    EXPECT_TRUE(libraries[0].licence.startsWith(QStringLiteral("GNU GPL"))) << libraries[0].licence.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^build \\d+$")).match(libraries[1].version).hasMatch())
        << libraries[1].version.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(libraries[8].version).hasMatch())
        << "the keychain library is known by its file: " << libraries[8].version.toStdString();
}

}  // namespace
