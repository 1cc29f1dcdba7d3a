/*
 * Checks how labels and spoken captions are placed in time. The label checks build four-second
 * segments and read the merged overlay spans from a render timeline. The caption checks go from
 * characters to words, from words to phrases, from there onto the output timeline, and last
 * through the sidecar file. One shared word list feeds the chunking, shifting and saving checks,
 * so a change to its times moves the expected numbers in several places. Only the sidecar checks
 * touch the disk, with placeholder files in the private base.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Support/SpokenCaptions.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cmath>

namespace SelfTest::Overlay {

namespace {

// Built on first use and then shared by all segments, so the spans under test can differ only by
// their keys.
const QImage& pillImage()
{
    static const QImage pill = [] {
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return pill;
}

// Without a key the segment gets neither overlay nor key, which makes a four-second gap between
// labels.
RenderSegment labelled(const std::optional<QString>& key)
{
    RenderSegment segment;
    segment.image = pillImage();
    segment.duration = 4.0;
    if (key) {
        segment.overlay = pillImage();
        segment.overlayKey = key;
    }
    return segment;
}

QList<RenderTimeline::OverlaySpan> spansOf(const QList<std::optional<QString>>& keys)
{
    QList<RenderSegment> segments;
    for (const auto& key : keys)
        segments.append(labelled(key));
    // A hard cut with no transition time means that clips do not overlap: segment n starts at 4n
    // seconds, and the expected bounds are whole multiples of four.
    return RenderTimeline(segments, 0, TransitionStyle::cut).overlaySpans();
}

// Times built from steps of 0.1 are not exact in binary, so computed values are compared within a
// tiny tolerance instead of with ==.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

QStringList textsOf(const QList<TimedTextSpan>& spans)
{
    QStringList texts;
    for (const TimedTextSpan& span : spans)
        texts.append(span.text);
    return texts;
}

// A new one-byte file under the private base; empty when it cannot be made.
QString placeholderAudio(const QString& stem)
{
    const QString base = privateBase();
    if (base.isEmpty())
        return {};
    const QString path = QDir(base).filePath(QStringLiteral("qn-%1-%2.mp3").arg(stem, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile file(path);
    // NewOnly makes the open fail when the path already exists, so no earlier file is overwritten.
    // A failed open and a short write both give the empty path that callers test for.
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write(QByteArray(1, '\0')) != 1)
        return {};
    return path;
}

void removeWithSidecar(const QString& audio)
{
    // An empty path stands for a placeholder that could not be made, so there is neither a file
    // nor a sidecar to remove.
    if (audio.isEmpty())
        return;
    QFile::remove(audio);
    QFile::remove(SpokenCaptions::sidecarPath(audio));
}

}  // namespace

const QList<WordTiming>& narrationWords()
{
    // The gaps between these words are at most 0.1 s, far below the 0.45 s pause limit, so only
    // the full stop and the five-word limit can break them into phrases. The last word ends at
    // 3.4, from which the closing tail is counted.
    static const QList<WordTiming> words{
        {QStringLiteral("Welcome"), 0.0, 0.4}, {QStringLiteral("home."), 0.5, 0.9}, {QStringLiteral("Four"), 1.0, 1.3},
        {QStringLiteral("bedrooms"), 1.4, 1.9}, {QStringLiteral("with"), 2.0, 2.2}, {QStringLiteral("a"), 2.3, 2.35},
        {QStringLiteral("pool"), 2.4, 2.8},     {QStringLiteral("and"), 2.9, 3.0},  {QStringLiteral("more"), 3.1, 3.4},
    };
    return words;
}

int labelSpans()
{
    const QString kitchen = QStringLiteral("Kitchen");
    const QString bath = QStringLiteral("Bath");
    // The segments cover 0–4 and 4–8 (Kitchen), 8–12 (Bath), 12–16 (no label) and 16–20 (Bath).
    // Only neighbours with the same key merge, so the unlabelled clip keeps the two Bath spans
    // apart although their keys are equal.
    const QList<RenderTimeline::OverlaySpan> spans = spansOf({kitchen, kitchen, bath, std::nullopt, bath});
    if (!check(spans.size() == 3, QStringLiteral("5 segments → 3 spans (adjacent same-key merged)")))
        return 1;
    if (!check(spans[0].start == 0 && spans[0].end == 8, QStringLiteral("Kitchen span holds across both clips (0–8s)")))
        return 1;
    if (!check(spans[1].start == 8 && spans[1].end == 12, QStringLiteral("first Bath is its own span (8–12s)")))
        return 1;
    if (!check(spans[2].start == 16 && spans[2].end == 20, QStringLiteral("second Bath is a separate span (16–20s)")))
        return 1;
    const QString foyer = QStringLiteral("Foyer");
    const QList<RenderTimeline::OverlaySpan> one = spansOf({foyer, foyer, foyer});
    if (!check(one.size() == 1 && one[0].start == 0 && one[0].end == 12, QStringLiteral("all-same-label → one continuous span")))
        return 1;
    return 0;
}

int spokenCaptionTiming(QString& captionsAudio)
{
    const QStringList characters{QStringLiteral("H"), QStringLiteral("i"), QStringLiteral(" "), QStringLiteral("y"), QStringLiteral("'"),
                                 QStringLiteral("a"), QStringLiteral("l"), QStringLiteral("l"), QStringLiteral(".")};
    QList<double> starts;
    QList<double> ends;
    // Character i lasts from i * 0.1 to i * 0.1 + 0.1. "Hi" takes characters 0 and 1, so 0 to 0.2;
    // the blank at 2 belongs to no word; "y'all." takes 3 to 8, so 0.3 to 0.9, with its apostrophe
    // and full stop kept.
    for (int i = 0; i < characters.size(); ++i) {
        starts.append(i * 0.1);
        ends.append(i * 0.1 + 0.1);
    }
    const QList<WordTiming> words = SpokenCaptions::words(characters, starts, ends);
    if (!check(words.size() == 2 && words[0].text == QStringLiteral("Hi") && words[0].start == 0 && near(words[0].end, 0.2) &&
                   words[1].text == QStringLiteral("y'all.") && near(words[1].start, 0.3) && near(words[1].end, 0.9),
               QStringLiteral("character alignment collapses to words with first→last windows")))
        return 1;

    // The first phrase closes at the full stop after two words, the second on reaching five words
    // at "pool", and the remaining two words form the third.
    const QList<TimedTextSpan> phrases = SpokenCaptions::chunk(narrationWords(), 5, 0.45, 0.9);
    if (!check(textsOf(phrases) == QStringList{QStringLiteral("Welcome home."), QStringLiteral("Four bedrooms with a pool"),
                                               QStringLiteral("and more")},
               QStringLiteral("chunker: sentence punctuation + max-5 break into readable phrases")))
        return 1;
    // "home." ends at 0.9, but its phrase holds until "Four" starts at 1.0, so captions do not
    // flicker off between phrases. The last phrase has no successor and ends at 3.4 + 0.9 = 4.3.
    if (!check(phrases[0].start == 0 && phrases[0].end == 1.0 && near(phrases[2].end, 4.3),
               QStringLiteral("spans hold until the next phrase; the last gets the 0.9s tail")))
        return 1;
    // The gap of 0.1 s before "views" is too short to break; the gap from 1.0 to 2.0 before
    // "everywhere" is over 0.45 s and starts a second phrase.
    const QList<WordTiming> pause{{QStringLiteral("Stunning"), 0.0, 0.5}, {QStringLiteral("views"), 0.6, 1.0},
                                  {QStringLiteral("everywhere"), 2.0, 2.6}};
    if (!check(SpokenCaptions::chunk(pause, 5, 0.45, 0.9).size() == 2, QStringLiteral("a >0.45s pause breaks the phrase")))
        return 1;
    // "Granite," ends in a comma but is a single word so far, so the phrase goes on. At "steel,"
    // it has two words, and the comma closes it.
    const QList<WordTiming> commas{{QStringLiteral("Granite,"), 0.0, 0.5}, {QStringLiteral("steel,"), 0.6, 1.0},
                                   {QStringLiteral("done"), 1.1, 1.4}};
    if (!check(textsOf(SpokenCaptions::chunk(commas, 5, 0.45, 0.9)) == QStringList{QStringLiteral("Granite, steel,"), QStringLiteral("done")},
               QStringLiteral("a comma breaks after ≥2 words (a lone leading comma-word carries on)")))
        return 1;
    // The number of spans is compared with the chunk call above that names its limits, so this
    // also fails if spans breaks the same words into a different number of phrases.
    const QList<TimedTextSpan> shifted = SpokenCaptions::spans(narrationWords(), 3.5);
    if (!check(!shifted.isEmpty() && near(shifted[0].start, 3.5) && shifted.size() == phrases.size(),
               QStringLiteral("spans shift onto the output timeline by the narration start")))
        return 1;

    // Set before the checks that follow, so the caller's variable holds the path whichever of them
    // fails; the file and its sidecar are gone by the time this returns.
    captionsAudio = placeholderAudio(QStringLiteral("captions"));
    const QString bare = placeholderAudio(QStringLiteral("bare"));
    const auto cleanUp = [&] {
        removeWithSidecar(bare);
        removeWithSidecar(captionsAudio);
    };
    // The && keeps save from being called with an empty path, and the next && does the same for
    // load.
    const bool saved = !captionsAudio.isEmpty() && SpokenCaptions::save(narrationWords(), captionsAudio).has_value();
    if (!check(saved && SpokenCaptions::load(captionsAudio) == std::optional(narrationWords()),
               QStringLiteral("word timings round-trip through the sidecar"))) {
        cleanUp();
        return 1;
    }
    // Has to come before the empty save below, which gives this same file its sidecar.
    if (!check(!bare.isEmpty() && !SpokenCaptions::load(bare), QStringLiteral("no sidecar at all loads as nil"))) {
        cleanUp();
        return 1;
    }
    const bool emptySaved = SpokenCaptions::save({}, bare).has_value();
    const std::optional<QList<WordTiming>> empty = SpokenCaptions::load(bare);
    // Both results are already in memory, so the files can go before the check and its failure
    // branch needs no cleanup of its own.
    cleanUp();
    // A list with no words differs from no list: the optional must hold a value and that value
    // must be empty, whereas the check before it expects no value at all.
    if (!check(emptySaved && empty && empty->isEmpty(), QStringLiteral("an empty sidecar loads as [] — the timing-less cache hit sticks")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
