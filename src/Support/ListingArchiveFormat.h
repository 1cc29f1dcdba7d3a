#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The one definition of a listing archive bundle: a folder "<name>.quintara" holding the
// listing, its media, audio, AI clips, branding and optionally its films. Writers and readers
// take every name from here.
namespace ListingArchive {

inline const QString kExtension = QStringLiteral("quintara");
inline const QString kStagingExtension = QStringLiteral("quintara-build");
inline const QString kTypeIdentifier = QStringLiteral("com.morrowicklabs.quintara.library");
inline const QString kOlderTypeIdentifier = QStringLiteral("com.pellmarsh.quintara.library");

inline const QString kProjectFile = QStringLiteral("project.json");
inline const QString kManifestFile = QStringLiteral("manifest.json");
inline const QString kMissingSourcesFile = QStringLiteral("missing-sources.txt");
inline const QString kSourcesFolder = QStringLiteral("sources");
inline const QString kClipsFolder = QStringLiteral("clips");
inline const QString kAudioFolder = QStringLiteral("audio");
inline const QString kBrandingFolder = QStringLiteral("branding");
inline const QString kAssetsFolder = QStringLiteral("branding/assets");
inline const QString kOutputsFolder = QStringLiteral("outputs");

inline const QString kNationalFile = QStringLiteral("national.json");
inline const QString kBrokerageFile = QStringLiteral("brokerage.json");
inline const QString kTeamFile = QStringLiteral("team.json");
inline const QString kAgentFile = QStringLiteral("agent.json");
inline const QString kCoAgentFile = QStringLiteral("coagent.json");

// Paths stored in "project.json" and the branding files that point into the bundle.
inline const QString kAudioPrefix = QStringLiteral("audio/");
inline const QString kBrandingPrefix = QStringLiteral("branding/");

// The hidden folder a bundle is built in, beside its destination: "." + fresh UUID +
// ".quintara-build". Its extension keeps it off the shelf if a crash leaves it behind.
QString stagingFolderName();

// "<zero-based position>/<file name>", relative to "sources".
QString sourcePath(qsizetype position, const QString& sourceFile);

// "audio/<stem>.<extension of the source, or m4a>", relative to the bundle.
QString audioPath(const QString& stem, const QString& sourceFile);
// The stems of voice-over sections: "voiceover-<lane>-<position>-<role>".
QString sectionStem(const QString& lane, qsizetype position, const QString& role);

// "branding/assets/<fresh UUID>.<extension of the image, or img>", relative to the bundle.
QString assetPath(const QString& sourceFile);

// The path's extension as a bundle name may carry it, or the fallback when it has none. An
// extension is whatever follows the last dot of the last component.
QString extensionOr(const QString& path, const QString& fallback);

// Whether a name ends in ".quintara" in any letter case.
bool hasBundleExtension(const QString& name);

// The note of the media files that were gone when the bundle was made: a count line, then one
// file name a line, every line ended by a line feed.
QString missingSourcesNote(const QStringList& fileNames, const QDateTime& when, const QLocale& locale = QLocale());

// The version the manifest records: the application's own, or "dev" without one.
QString appVersion();

}  // namespace ListingArchive
