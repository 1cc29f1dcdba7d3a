#pragma once

#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The memory a film may spend on what would otherwise grow with the machine: the H.264
// encoder's frame threads, each holding frames of its own, and the frames made ahead of the
// encoder on the workers. Everything else a film holds (its stills, cards, decoders and the
// encoder's first thread) is what that film needs and the same on two cores as on sixty-four, so
// with these two shares, the first made smaller by a share for decoders in a film that plays
// clips, a 1080p film stays under 768 MB on any machine.
namespace FrameBudget {

// The encoder's frame threads past the first: x264 holds some ten bytes a pixel for each (its
// picture, the half-pixel planes, the lookahead's copies), about 20 MB at 1080p as its peak grows
// with its threads on small pages, so seventeen threads at 1080p. The larger share of the two: a
// film's frames are cheap beside encoding them, and x264 goes faster with more threads (less so
// past a dozen, once its lookahead has the threads of x264's own pick), so on a large machine the
// encoder, not the frames ahead, is what a film waits for.
inline constexpr qint64 kEncoderThreadsBytes = qint64(333) << 20;
inline constexpr qint64 kEncoderBytesPerThreadPixel = 10;
// What a film that plays clips holds for them beside the encoder, given from the encoder's share
// (fourteen threads at 1080p): a clip's decoder keeps a picture and tables for each of its frame
// threads besides the pictures its stream refers to, some 47 MB for a grainy 1080p clip read by
// four threads, and the next clip is opened beside it before it ends. A listing of twelve grainy
// clips and twenty photos peaked at 800 MB with seventeen encoder threads and at 737 MB with
// fourteen, and its film was no slower: it waited on its clips' first frames, not on x264. (The
// program itself has since shed the web engine: 714 MB from the command line, 742 from the window;
// and the clips' first pictures are decoded ahead, where no other clip's decoder is open.)
// Larger clips' decoders take what they hold beyond it from the encoder's share too
// (clipDecodersHeld).
inline constexpr qint64 kClipDecodersBytes = qint64(60) << 20;
// What a clip's decoder holds at its highest: a picture for each of its frame threads and some seven
// more (those its stream refers to and those on their way out), and its tables. Read off decoders
// of four threads: 60 MB for a grainy 1080p H.264 clip, 159 MB for 4K H.264, 295 MB for 4K HEVC at
// 10 bits, whose samples take two bytes each.
inline constexpr qint64 kDecoderPicturesBesideThreads = 7;
inline constexpr qint64 kDecoderTablesBytes = qint64(24) << 20;
inline qint64 storedPictureBytes(QSize stored, int bitDepth)
{
    return qint64(stored.width()) * stored.height() * 3 / 2 * (bitDepth > 8 ? 2 : 1);
}
inline qint64 clipDecoderBytes(QSize stored, int bitDepth, int threads)
{
    return storedPictureBytes(stored, bitDepth) * (std::max(1, threads) + kDecoderPicturesBesideThreads)
        + kDecoderTablesBytes;
}
// The same for a decoder whose pictures' bytes are known (MediaPictureForm: their sampling, bits
// and alpha): 8K at 4:2:2 and 10 bits is 142 MB a picture, three 4K pictures at 10 bits.
inline qint64 clipDecoderBytes(qint64 pictureBytes, int threads)
{
    return std::max<qint64>(0, pictureBytes) * (std::max(1, threads) + kDecoderPicturesBesideThreads)
        + kDecoderTablesBytes;
}
// The most a clip's decoder may hold in this program, counted at one thread: 5.1K at 10 bits
// (356 MB by this count; a drone's film held +224 MB with the large decoders' threads) decodes
// here as it did. Past it (8K: 422 MB at 8 bits, 1,157 MB for 8K DCI at 4:2:2 and 10 bits, whose
// film peaked 1 GB above a 1080p clip's with one thread) a clip is decoded in the media reader and
// its pictures handed back at the size the film shows them (MediaReadProcess::pictures); a picture
// larger than any film decodes is refused when its clip is admitted (MediaFFmpeg).
inline constexpr qint64 kMostDecoderBytesHere = qint64(400) << 20;
inline bool isDecodedHere(qint64 pictureBytes)
{
    return clipDecoderBytes(pictureBytes, 1) <= kMostDecoderBytesHere;
}
// The frame threads of a clip's decoder that would hold more than 200 MB at four (4K at 10 bits),
// where the film decodes it here (its pictures' bytes unknown; else the reader program decodes it):
// two on a small machine, where the encoder keeps the cores busy anyway, four from eight cores on.
// Two decode some 22 such pictures a second, and a phone's film of twelve such clips and twenty
// photos waited on them with half its cores idle: on eight cores it took 145 s with two and 84 s
// with four, its peak some 20 MB higher as the encoder gives up threads for them.
inline int largeClipDecodeThreads(int cores)
{
    return std::clamp(cores / 2, 2, 4);
}
// The frame threads of a clip's decoder here whose pictures have four times the film frame's
// pixels or more (4K in a 1080p film) but hold less than a large decoder's at four: four, as any
// clip's, five from eight cores and six from twelve. A drone's 1080p film of twelve 4K H.264 clips
// at 60 frames a second and twenty photos waited on its clips with four, each decoding some 90
// pictures a second, two for each frame: on fifteen cores 1.46 times its floor with four, 1.16 to
// 1.20 with six (1.42 once, the film alone slowed), and with eight 1.23 and past the program's
// bound (850 MB), as the encoder gave up threads for them; on eight cores 1.25 with four and 1.13
// to 1.20 with five (729 to 737 MB).
inline bool picturesDwarfFrame(QSize stored, QSize frame)
{
    return qint64(stored.width()) * stored.height() >= qint64(4) * frame.width() * frame.height();
}
inline int dwarfingClipDecodeThreads(int cores)
{
    return cores >= 12 ? 6 : cores >= 8 ? 5 : 4;
}
// Past four, each of such a decoder's frame threads holds some two of its pictures, not one: its
// picture and that picture's tables (motion vectors, block types), large beside an 8-bit picture.
// A 4K H.264 clip's decoder (read off ffmpeg alone, less what ffmpeg itself holds) held 159 MB at
// four threads, 202 MB at six and 261 MB at eight. Counted at one a thread, a drone's film of
// twelve such clips at six threads on fifteen cores left its encoder seven threads and peaked at
// 752 to 769 MB; counted so, it leaves five, and the film peaked at 736 MB and was no slower.
inline constexpr qint64 kDwarfingPicturesPerThreadPastFour = 2;
inline qint64 dwarfingClipDecoderBytes(qint64 pictureBytes, int threads)
{
    constexpr int kUsualThreads = 4;
    return clipDecoderBytes(pictureBytes, std::min(threads, kUsualThreads))
        + qint64(std::max(0, threads - kUsualThreads)) * kDwarfingPicturesPerThreadPastFour * std::max<qint64>(0, pictureBytes);
}
// Of such a clip's pictures, those the frames being made hold at once till they are placed,
// beyond what the frames ahead are counted by.
inline constexpr qint64 kDwarfingPicturesWhileMade = 2;
// The readers that decode a film's large clips (MediaReadProcess::pictures) hold their decoders
// in processes of their own, beside the program and outside the shares above, so they are held to
// a share of their own: together at most what one decoder of the film's largest clip holds at the
// machine's own thread count, as ffmpeg alone decoding it does, so that the film with its readers
// holds no more beyond that than the program's own bound. A reader holds some two pictures a
// thread (the one being decoded and the one its scaler's slices work from), the seven its stream
// refers to, and tables; ffmpeg's decoder some seven pictures for five threads. Read off a portrait
// 4K HEVC clip at 10 bits: a reader held 235 MB at one thread, 289 at two, 411 at four and 639 at
// seven; ffmpeg alone 357 MB at three threads, 579 at nine and 817 at sixteen. Two such readers
// at once, each on half the cores, took a phone's film to 1.9 GB on fifteen cores.
// Past six threads each holds some three, with the picture its sender has waiting to be scaled: a
// reader of that clip held 569 MB at six threads, 759 at nine and 889 at eleven. At eleven a
// phone's film on fifteen cores held 789 MB more with its readers than ffmpeg alone, past the
// 768 its bound allows; at nine, 652.
inline constexpr qint64 kReaderPicturesPerThread = 2;
inline constexpr int kReaderUsualThreads = 6;
inline constexpr qint64 kReaderPicturesPerThreadPastUsual = 3;
inline qint64 readerBytes(qint64 pictureBytes, int threads)
{
    threads = std::max(1, threads);
    const qint64 pictures = kReaderPicturesPerThread * std::min(threads, kReaderUsualThreads)
        + kReaderPicturesPerThreadPastUsual * std::max(0, threads - kReaderUsualThreads);
    return std::max<qint64>(0, pictureBytes) * (pictures + kDecoderPicturesBesideThreads) + kDecoderTablesBytes;
}
// ffmpeg's own pick of frame threads: one a core and one more, up to sixteen.
inline int machineDecodeThreads(int cores)
{
    return cores > 1 ? std::min(cores + 1, 16) : 1;
}
inline qint64 readersShare(qint64 largestPictureBytes, int cores)
{
    return std::max<qint64>(0, largestPictureBytes) * (machineDecodeThreads(cores) * 7 / 5 + kDecoderPicturesBesideThreads)
        + kDecoderTablesBytes;
}
// The reader program's decoder is given two threads at least (MediaFrameReader).
inline constexpr int kLeastReaderThreads = 2;
// The most threads, up to `wanted`, whose reader of pictures of `pictureBytes` holds at most
// `share`; the least where none does.
inline int readerThreadsWithin(qint64 pictureBytes, int wanted, qint64 share)
{
    int threads = std::max(kLeastReaderThreads, wanted);
    while (threads > kLeastReaderThreads && readerBytes(pictureBytes, threads) > share)
        --threads;
    return threads;
}
// How two clips the film plays one after the other in reader programs share the readers' share:
// side by side where both fit it at their threads; else the later one's reader starts only once the
// earlier's has gone, where the film lets them take turns (a cut, or the earlier's last pictures
// handed over before a crossfade); else, where the film shows both at once, side by side on fewer
// threads.
struct ReaderTurns {
    int earlierThreads = kLeastReaderThreads;
    int laterThreads = kLeastReaderThreads;
    bool laterWaits = false;
};
inline ReaderTurns readerTurns(qint64 earlierPictureBytes, qint64 laterPictureBytes, int wantedThreads, int cores,
                               bool mayTakeTurns)
{
    const qint64 share = readersShare(std::max(earlierPictureBytes, laterPictureBytes), cores);
    ReaderTurns turns{readerThreadsWithin(earlierPictureBytes, wantedThreads, share),
                      readerThreadsWithin(laterPictureBytes, wantedThreads, share), false};
    const auto together = [&](int earlier, int later) {
        return readerBytes(earlierPictureBytes, earlier) + readerBytes(laterPictureBytes, later) <= share;
    };
    if (together(turns.earlierThreads, turns.laterThreads))
        return turns;
    if (mayTakeTurns) {
        turns.laterWaits = true;
        return turns;
    }
    while ((turns.earlierThreads > kLeastReaderThreads || turns.laterThreads > kLeastReaderThreads)
           && !together(turns.earlierThreads, turns.laterThreads)) {
        // The larger reader gives up a thread first.
        if (turns.laterThreads > kLeastReaderThreads
            && (turns.earlierThreads <= kLeastReaderThreads
                || readerBytes(laterPictureBytes, turns.laterThreads) >= readerBytes(earlierPictureBytes, turns.earlierThreads)))
            --turns.laterThreads;
        else
            --turns.earlierThreads;
    }
    return turns;
}
// What a film holds for its clips' decoders beside the encoder, given what the most of them open at
// once hold: the share above sized for two 1080p clips at eight bits, and whatever larger ones hold
// beyond that, taken from the encoder's share too rather than added to the film's peak. Only until
// the film's last clip has gone (MediaWriterSettings::heldBesideEncoderUntil): the 2,427 frames of
// photos after a drone's twelve 4K clips took x264 alone 22.5 s at the seven threads left it beside
// their decoders and 16.4 s at the seventeen of its whole share.
inline qint64 clipDecodersHeld(qint64 openAtOnce, int threads)
{
    const qint64 sized = 2 * clipDecoderBytes(QSize(1920, 1080), 8, threads);
    return kClipDecodersBytes + std::max<qint64>(0, openAtOnce - sized);
}
// Frames larger than 1080p get less, three threads at 4K, where x264 is not what a film waits for:
// with three it encodes 18 frames a second alone, while a 4K stills film on 15 cores made 9.5.
// A fourth thread held 79 MB more and did not make that film faster (213 s against 190 s).
inline constexpr qint64 kLargeFrameEncoderThreadsBytes = qint64(224) << 20;
inline constexpr qint64 kLargestFullShareFramePixels = qint64(1920) * 1080;
// The looks for damage at a film's clips' in-points, all made before its first frame, while the
// film holds neither its encoder's frame threads nor its decoders: together they may hold the
// readers' share and what the encoder's threads will (the smaller share, a 4K film's). Within the
// readers' share alone, two looks at a time took a drone's twelve 4K H.264 clips 4.9 s on fifteen
// cores, most of them idle, and a phone's 4K HEVC clips at 10 bits as long.
inline qint64 looksShare(qint64 largestPictureBytes, int cores)
{
    return readersShare(largestPictureBytes, cores) + kLargeFrameEncoderThreadsBytes;
}
// The frames drawn or composed ahead of the encoder, with what each holds until it is taken: at
// 1080p two that blend a card into a still or three of a card alone being made, beside those made
// already, which hold their converted pictures only; or some twenty made on their stills' planes,
// which keep the encoder fed. More went to a film's peak, not its speed.
inline constexpr qint64 kFramesAheadBytes = qint64(64) << 20;
// Half of it in a film that plays a clip whose decoder takes the large decoders' thread count
// (4K at 10 bits): each frame being made holds that clip's decoded picture, 25 MB, until it is
// placed, and the decoder makes more of them meanwhile. A portrait 4K HEVC film of twelve clips
// and twenty photos peaked at 805 MB on fifteen cores and 771 MB on eight with the whole share, at
// 749 and 745 MB with half, and was no slower (52.5 s against 57.8 s, 62.5 s against 63.6 s): its
// frames wait on the decoder, not on each other.
inline constexpr qint64 kFramesAheadBesideLargeDecodersBytes = kFramesAheadBytes / 2;

// The stills prepared ahead of their shots (decoded in their readers, several at once), counted
// from the start of their reading to their shot's last frame by what each holds in the program:
// its picture at the size a film decodes it and that picture on the encoder's planes, 24 MB for
// a 12 MP photo in a 1080p film (the reader itself holds the photo's whole pixels, 48 MB, while it
// decodes). A phone's HEIC photo costs its reader a second or more, as long as its shot takes to
// make on a large machine, and three together keep the shots ahead of the encoder: the encoder
// waited 0.2 s for the photos of a drone's film on fifteen cores with three as with five, and five
// took the film's peak, the encoder's threads all regained after the clips, from 746 to 767 MB.
inline constexpr qint64 kStillsAheadBytes = qint64(72) << 20;
// Beside an open clip's decoder, whose pictures are the film's highest moments: two such photos
// beside a 1080p clip's, and beside a decoder larger than the usual pair's (4K at 10 bits) only
// the still whose shot is next (a second photo's picture took a portrait 4K HEVC film from 804 to
// 820 MB).
inline constexpr qint64 kStillsAheadBesideClipsBytes = qint64(48) << 20;
// What a still holds in the program once prepared, of `stored` pixels decoded with its longer side
// at most `longestSide`: its RGB32 picture and that picture's 4:2:0 planes.
inline qint64 preparedStillBytes(QSize stored, int longestSide)
{
    const int longer = std::max(stored.width(), stored.height());
    const double scale = longer > longestSide && longer > 0 ? double(longestSide) / longer : 1.0;
    const qint64 pixels = qint64(std::llround(stored.width() * scale)) * qint64(std::llround(stored.height() * scale));
    return pixels * 4 + pixels * 3 / 2;
}

// What a frame made and waiting for the encoder holds: its picture converted to 4:2:0.
inline qint64 convertedFrameBytes(QSize size)
{
    return qint64(size.width()) * size.height() * 3 / 2;
}

}  // namespace FrameBudget
