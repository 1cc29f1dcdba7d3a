/*
 * Builds the table of library names, versions and licences afresh on each call. A version comes
 * from the library's own call, passed through one helper that turns null or blank text into a
 * fixed word. For the two entries without such a call, the loader's list of mapped files is
 * searched and the number is cut from a file name.
 */
#include "Platform/LibraryVersions.h"

#include <QFileInfo>

#include <curl/curl.h>
#include <exiv2/version.hpp>
#include <libheif/heif.h>
#include <opencv2/core/utility.hpp>
#include <sodium.h>
#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/avutil.h>
}

#include <link.h>

namespace {

const QString kUnknown = QStringLiteral("unknown");

QString orUnknown(const char* text)
{
    const QString version = QString::fromUtf8(text ? text : "").trimmed();
    return version.isEmpty() ? kUnknown : version;
}

// The version in the real name of the loaded library whose file name starts with stem
// ("libx264.so." finds "libx264.so.164"): what the library's file says of itself.
QString loadedFileVersion(const QString& stem)
{
    // The loader's callback is a plain C function pointer, so the lambda cannot capture; what it
    // needs and finds travels through this struct as the data pointer.
    struct Search {
        QString stem;
        QString found;
    } search{stem, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            const QFileInfo loaded(QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : ""));
            // Zero lets the walk go on and any other value ends it, so the first match wins. The
            // main program, listed with an empty name, is passed over here.
            if (!loaded.fileName().startsWith(search->stem))
                return 0;
            // Libraries are usually loaded through a symbolic link, whose target may carry a
            // longer version. If the target is gone or named differently, the loaded name serves:
            // "libx264.so.164" less the 11 characters of its stem gives "164".
            const QString real = QFileInfo(loaded.canonicalFilePath()).fileName();
            search->found = (real.startsWith(search->stem) ? real : loaded.fileName()).mid(search->stem.size());
            return 1;
        },
        &search);
    return search.found.isEmpty() ? kUnknown : search.found;
}

QString ffmpegLicence()
{
    // What FFmpeg was configured as: with x264 inside, it is the GPL.
    QString licence = orUnknown(avcodec_license());
    // "GPL version 2 or later" becomes "GNU GPL version 2 or later"; the fallback word matches
    // neither prefix and stays bare.
    if (licence.startsWith(QStringLiteral("GPL")) || licence.startsWith(QStringLiteral("LGPL")))
        licence.prepend(QStringLiteral("GNU "));
    return licence;
}

}  // namespace

namespace LibraryVersions {

QList<Library> linked()
{
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    return {
        {QStringLiteral("FFmpeg"), orUnknown(av_version_info()), ffmpegLicence()},
        {QStringLiteral("x264 (the H.264 encoder FFmpeg uses)"), QStringLiteral("build ") + loadedFileVersion(QStringLiteral("libx264.so.")),
         QStringLiteral("GNU GPL version 2 or later")},
        {QStringLiteral("Qt"), orUnknown(qVersion()), QStringLiteral("GNU LGPL version 3")},
        {QStringLiteral("libcurl"), orUnknown(curl ? curl->version : nullptr), QStringLiteral("curl licence (MIT/X style)")},
        {QStringLiteral("OpenCV"), orUnknown(cv::getVersionString().c_str()), QStringLiteral("Apache License 2.0")},
        {QStringLiteral("Exiv2"), orUnknown(Exiv2::versionString().c_str()), QStringLiteral("GNU GPL version 2 or later")},
        {QStringLiteral("libheif"), orUnknown(heif_get_version()), QStringLiteral("GNU LGPL version 3 or later")},
        {QStringLiteral("libsodium"), orUnknown(sodium_version_string()), QStringLiteral("ISC licence")},
        {QStringLiteral("QtKeychain"), loadedFileVersion(QStringLiteral("libqt6keychain.so.")), QStringLiteral("BSD 2-clause licence")},
        {QStringLiteral("zlib"), orUnknown(zlibVersion()), QStringLiteral("zlib licence")},
    };
}

}  // namespace LibraryVersions
