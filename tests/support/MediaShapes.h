#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

// Clips and sound files in the shapes cameras, recorders and hostile files give, made at run
// time with FFmpeg's encoders and a few bytes of our own: small, whatever size they declare.
namespace MediaShapes {

// One stretch of a clip's pictures, encoded by one encoder of its own.
struct Stretch {
    QSize size{64, 48};
    int frames = 10;
    // The stretch's own pixel format, where it changes from the clip's: sampling or depth
    // switched part way at one size.
    const char* pixelFormat = nullptr;
};

struct EncodedClip {
    const char* encoder = "libx264";
    const char* pixelFormat = "yuv420p";
    const char* muxer = "mov";
    int frameRate = 10;
    // Each later stretch carries its parameter sets inside its samples, as a camera that
    // switches its picture size part way writes them; the file's header describes the first.
    QList<Stretch> stretches{Stretch{}};
    bool interlaced = false;
    // The encoder's own options ("preset", "x265-params", …), and the muxer's ("movflags", …).
    QMap<QByteArray, QByteArray> options;
    QMap<QByteArray, QByteArray> muxerOptions;
    // With an encoder named ("ac3", "eac3", …), the clip's length of tone at 48 kHz beside its
    // pictures, in `soundChannels` of the encoder's usual layout.
    const char* soundEncoder = nullptr;
    int soundChannels = 2;
};

// Empty when this machine's FFmpeg lacks the encoder or writing fails.
QString encodeClip(const QString& path, const EncodedClip& clip);

// A WAV of 16-bit samples whose header says `sampleRate` and `channels`, holding `dataBytes` of
// silence.
QString writeWav(const QString& path, quint32 sampleRate, quint16 channels, int dataBytes = 40'000);

// An MP3 of a second of tone behind an ID3 tag whose cover picture holds `cover` and then
// `padding` bytes more, left as a hole in the file so a large cover costs no disk. Empty when
// this machine's FFmpeg has no MP3 encoder.
QString writeMp3WithCover(const QString& path, const QByteArray& cover, qint64 padding = 0);

// ADTS AAC whose first second is stereo and whose next is mono, as a broadcast recording
// switches: the decoder's frames change their channels part way.
QString writeAacOfChangingChannels(const QString& path);

// `seconds` of stereo tone at 48 kHz as a stream of `encoder`'s frames, as `muxer` writes it
// ("ac3", "eac3", "dts", "truehd", "ipod"); empty when this machine's FFmpeg lacks either. With
// `clicksPerMinute`, the tone is heard 20 ms at each beat, silence between. With `jumpSeconds`,
// the times of the frames from `jumpAt` on lie that much later, as over a stretch the file lacks.
QString writeBareSound(const QString& path, const char* muxer, const char* encoder, double seconds = 1,
                       double clicksPerMinute = 0, double jumpAt = 0, double jumpSeconds = 0);

// Rewrites the file's sample table in place: every sample's duration made zero, or the first
// sample's size made `bytes`. False when the file has no such table.
bool zeroSampleDurations(const QString& path);
bool setFirstSampleSize(const QString& path, quint32 bytes);

// A second of 160 × 90 H.264 at 30 a second whose every sample is zeroed, as a copy that lost
// the clip's data but kept its header leaves it: a clip with no good picture at all.
QString writeDamagedThroughout(const QString& path);
// `pictures` of the same, a key picture every 15, whose first `zeroed` samples are zeroed: a clip
// whose first good picture is the key picture after them.
QString writeDamagedAtItsStart(const QString& path, int pictures, int zeroed);

// Where each sample of a clip's first stream lies in its file, in order: its offset and size.
QList<QPair<qint64, int>> samplesOf(const QString& path);

// A sample's bytes changed as FFmpeg's noise filter changes them at its amount 3: one in three,
// from the first, its length prefixes and headers too.
void garble(QByteArray& bytes, const QPair<qint64, int>& sample);

// The bytes of a QuickTime clip whose one edit starts at `mediaTime` in its track's own ticks,
// as a 64-bit edit list where the time needs it, as a remuxer leaves a broadcast's start; empty
// when the clip has no edit list of one edit to change.
QByteArray withEditStartingAt(QByteArray bytes, qint64 mediaTime);

}  // namespace MediaShapes
