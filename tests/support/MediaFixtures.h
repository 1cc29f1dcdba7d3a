#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QStringList>
#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

// Small media files made at run time: stills with and without an EXIF orientation, HEIC, and
// short synthetic H.264/AAC clips.
namespace MediaFixtures {

// A JPEG whose stored pixels are `size`; orientation 0 writes no EXIF block at all. The left
// half is `left`, the right half `right`, so a test can tell how it was turned.
QByteArray jpegBytes(QSize size, int orientation = 0, QColor left = Qt::red, QColor right = Qt::blue);
QString writeJpeg(const QString& path, QSize size, int orientation = 0, QColor left = Qt::red, QColor right = Qt::blue);
QString writePng(const QString& path, QSize size, QColor color = Qt::green);
// Empty string when this machine's libheif cannot encode HEVC.
QString writeHeic(const QString& path, QSize size, QColor color = Qt::yellow);
QString writeSvg(const QString& path, QSize viewBox);

struct ClipOptions {
    QSize size{64, 48};          // invalid: audio only
    int frameRate = 10;
    double seconds = 1.0;
    int audioSampleRate = 48000; // 0: no audio
    int audioChannels = 2;
    int rotation = 0;
    int frameRateDenominator = 1;
    bool noise = false;          // grey noise instead of flat grey: a clip that is large for its size
    QMap<QString, QString> metadata;
};

// Frame i is filled with grey level frameGrey(i), with a red left half-stripe at the top-left
// quarter so orientation is visible (with `noise`, random greys around that level); audio is a
// 440 Hz tone at half scale.
QString writeClip(const QString& path, const ClipOptions& options = {});
int frameGrey(int index);

// An MP4 with an audio track and a JPEG cover picture, and no real video.
QString writeAudioWithCover(const QString& path);

// The clip of `options` (its video only) as a fragmented MP4, one fragment a frame with no
// index in its header, as a camera or a live stream writes it, then cut off part way through
// its fragments as a broken download leaves it: its first frames still decode.
QString writeDamagedFragmentedClip(const QString& path, const ClipOptions& options = {});

// A tiny clip cut into `fragments` movie fragments of two samples each, with no index in its
// header: thousands of them in a megabyte or two, the shape of a damaged or hostile file. The
// first fragment holds the clip's first two frames; every later one two samples that hold only
// an access unit delimiter, no picture. With `strayReferences`, segment index boxes before the
// fragments list that many one-byte segments, all past the end of the file.
QString writeManyFragmentClip(const QString& path, int fragments, int strayReferences = 0);

// The video of `options` (its video only) copied as it is into an MP4 written with libavformat's
// `movflags` ("frag_every_frame+empty_moov+default_base_moof", …), as encoders and cameras cut
// their clips into fragments.
QString writeFragmentedClip(const QString& path, const char* movflags, const ClipOptions& options = {});

// The video of `options` copied as it is into the container of libavformat's muxer `muxer`
// ("nut", "matroska", "mov", …), whatever the name of `path` says.
QString writeClipAs(const QString& path, const char* muxer, const ClipOptions& options = {});

// A MOV of three uncompressed 16 × 16 RGB frames: a container the program reads around a
// picture format it does not.
QString writeRawVideoMov(const QString& path);

// A test with a folder of its own for the clips it makes.
class ClipFolderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString clip(const QString& name, const ClipOptions& options = {})
    {
        const QString made = writeClip(path(name), options);
        EXPECT_FALSE(made.isEmpty()) << "fixture clip " << name.toStdString();
        return made;
    }
    // Every file of the folder, hidden ones too, by name.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_dir;
};

}  // namespace MediaFixtures
