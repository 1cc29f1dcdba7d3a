#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaFrameReader.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

bool writeClipBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray clipBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MediaDamageHoldTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

}  // namespace

// A clip whose edit list starts past its last sample (an hour in, or at the 2^33 ticks of a
// broadcast's start a remuxer left) has no picture at any time: it is refused as it is opened, in
// words that say why, not found frameless once a film is under way.
TEST_F(MediaDamageHoldTest, aClipWhoseEditListStartsPastItsSamplesIsRefusedSayingSo)
{
    MediaShapes::EncodedClip shape;
    shape.stretches = {MediaShapes::Stretch{QSize(64, 48), 20}};
    shape.options = {{"bf", "2"}};  // its pictures reordered: the edit list skips the first one's delay
    const QString plain = MediaShapes::encodeClip(path(QStringLiteral("plain.mov")), shape);
    ASSERT_FALSE(plain.isEmpty());
    const QByteArray bytes = clipBytes(plain);
    const qsizetype mdhd = bytes.indexOf("mdhd") - 4;
    ASSERT_GT(mdhd, 0);
    const qint64 ticks = qFromBigEndian<quint32>(bytes.constData() + mdhd + 20);
    {
        auto reader = MediaFrameReader::open(plain);
        ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
        EXPECT_TRUE((*reader)->frame({}).has_value());
    }
    for (const qint64 start : {3600 * ticks, qint64(1) << 33}) {
        SCOPED_TRACE(start);
        const QByteArray edited = MediaShapes::withEditStartingAt(bytes, start);
        ASSERT_FALSE(edited.isEmpty());
        const QString clip = path(QStringLiteral("late-%1.mov").arg(start));
        ASSERT_TRUE(writeClipBytes(clip, edited));
        AdmittedMedia::forgetAll();
        auto reader = MediaFrameReader::open(clip);
        ASSERT_FALSE(reader.has_value());
        EXPECT_EQ(reader.error().detail, QStringLiteral("its edit list starts after its last picture"));
    }
}

namespace {

// How near two pictures of one size are, in decibels of their mean squared difference; 99 when
// they are the same.
double nearness(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int r = qRed(p) - qRed(q), g = qGreen(p) - qGreen(q), bl = qBlue(p) - qBlue(q);
            sum += r * r + g * g + bl * bl;
        }
    const double mean = sum / (3.0 * a.width() * a.height());
    return mean <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace

// Over and after damage a clip shows what its decoder makes at its best: each picture of a film's
// walk through it is the plain clip's at its time, or the last whole one held over pictures the
// decoder could not make or made from what the damage lost, which is never a second of the clip
// past the damage but where a stretch lost whole spoils all to a key picture; a walk from
// an in-point past the damage starts on its own picture there. Each clip is compared picture by
// picture with the same clip undamaged, in this program and in the reader program: HEVC that has
// one key picture only, as screen recorders write it, or x265's own interval, one sample garbled
// or ten zeroed; H.264 refreshed a column at a time, or of open groups of pictures, five samples
// zeroed, or of closed ones, ten.
TEST_F(MediaDamageHoldTest, overAndAfterDamageEachPictureIsTheTrueOneOrTheLastWholeOneHeld)
{
    using Samples = QList<QPair<qint64, int>>;
    MediaShapes::EncodedClip oneKey;
    oneKey.encoder = "libx265";
    oneKey.frameRate = 25;
    oneKey.stretches = {MediaShapes::Stretch{QSize(320, 180), 100}};
    // x265's own reordering: sample 10 is a picture that two others lean on.
    oneKey.options = {{"preset", "ultrafast"}, {"bf", "4"}, {"x265-params", "keyint=-1:log-level=error"}};
    MediaShapes::EncodedClip ownInterval = oneKey;
    ownInterval.stretches = {MediaShapes::Stretch{QSize(160, 90), 300}};
    ownInterval.options = {{"bf", "4"}, {"x265-params", "keyint=250:log-level=error"}};
    MediaShapes::EncodedClip refreshed;
    refreshed.frameRate = 30;
    refreshed.stretches = {MediaShapes::Stretch{QSize(320, 180), 90}};
    refreshed.options = {{"preset", "veryfast"}, {"x264-params", "intra-refresh=1:keyint=5"}};
    MediaShapes::EncodedClip groups = refreshed;
    groups.options = {{"preset", "veryfast"}, {"bf", "3"}, {"x264-params", "keyint=60:scenecut=0"}};
    MediaShapes::EncodedClip openGroups = refreshed;
    openGroups.options = {{"preset", "veryfast"}, {"bf", "3"}, {"x264-params", "open-gop=1:keyint=15:scenecut=0"}};
    const auto zeroed = [](int first, int last) {
        return [=](QByteArray& bytes, const Samples& samples) {
            for (int i = first; i <= last; ++i)
                bytes.replace(samples[i].first, samples[i].second, QByteArray(samples[i].second, '\0'));
        };
    };
    struct Case {
        const char* name;
        const MediaShapes::EncodedClip* shape;
        std::function<void(QByteArray&, const Samples&)> damage;
        double inPoint;
        int mostHeld;  // pictures shown held: a second's
    };
    const QList<Case> cases = {
        {"HEVC of one key picture, sample 10 garbled", &oneKey, [](QByteArray& b, const Samples& s) { MediaShapes::garble(b, s[10]); },
         2.0, 25},
        {"HEVC at x265's own interval, sample 10 garbled", &ownInterval,
         [](QByteArray& b, const Samples& s) { MediaShapes::garble(b, s[10]); }, 2.0, 25},
        // A stretch lost whole, as a card's bad block loses it: every picture to the key one at
        // 10 s leans on what its decoder made up for it, and the last whole one is held to there.
        {"HEVC at x265's own interval, samples 10 to 19 zeroed", &ownInterval, zeroed(10, 19), 10.4, 250},
        // Its recovery points end the hold as its refresh comes round, before a second.
        {"H.264 refreshed a column at a time, samples 40 to 44 zeroed", &refreshed, zeroed(40, 44), 2.5, 25},
        // Across the key picture at 1.5 s that its leading pictures lean on the group before.
        {"H.264 of open groups, samples 43 to 47 zeroed", &openGroups, zeroed(43, 47), 2.5, 30},
        // Every picture to the key one at 2 s leans on the copies its decoder made for the stretch.
        {"H.264 of two-second groups, samples 20 to 29 zeroed", &groups, zeroed(20, 29), 2.5, 45},
    };
    const QSize box(160, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = MediaShapes::encodeClip(path(QString::fromLatin1(c.name) + QStringLiteral(" plain.mov")), *c.shape);
        ASSERT_FALSE(plain.isEmpty());
        const Samples samples = MediaShapes::samplesOf(plain);
        ASSERT_EQ(samples.size(), c.shape->stretches[0].frames);
        QByteArray bytes = clipBytes(plain);
        c.damage(bytes, samples);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".mov"));
        ASSERT_TRUE(writeClipBytes(file, bytes));
        AdmittedMedia::forgetAll();

        // The plain clip's pictures, each at its time.
        std::vector<std::pair<double, QImage>> truth;
        {
            auto reader = MediaFrameReader::open(plain);
            ASSERT_TRUE(reader.has_value());
            MediaFrameRequest at;
            at.maxSize = box;
            at.notBefore = true;
            for (auto shown = (*reader)->frame(at); shown; shown = (*reader)->frame(at)) {
                truth.emplace_back((*reader)->pickedSeconds(), *shown);
                at.seconds = (*reader)->pickedSeconds() + 1e-3;
            }
            // The muxer's edit list leaves out the last of reordered pictures.
            ASSERT_GE(truth.size() + 1, size_t(samples.size()));
        }
        {
            // A shot from the in-point of the plain clip, decoded from the key picture or the
            // recovery point before it, meets no damage.
            auto shot = MediaFrameReader::open(plain);
            ASSERT_TRUE(shot.has_value());
            MediaFrameRequest from;
            from.seconds = c.inPoint;
            from.maxSize = box;
            from.notBefore = true;
            ASSERT_TRUE((*shot)->frame(from).has_value());
            EXPECT_NEAR((*shot)->pickedSeconds(), c.inPoint, 1e-3);
            EXPECT_FALSE((*shot)->damage().any()) << (*shot)->damage().span().toStdString();
        }
        const auto trueAt = [&](double seconds) {
            size_t at = 0;
            while (at + 1 < truth.size() && truth[at + 1].first <= seconds + 1e-6)
                ++at;
            return at;
        };
        for (const MediaDecodingPlace& place : {MediaDecodingPlace{}, MediaDecodingPlace{box, 0, 0}}) {
            SCOPED_TRACE(place.box.isEmpty() ? "in this program" : "in the reader program");
            auto walk = MediaFrameReader::open(file, 4, {}, place);
            ASSERT_TRUE(walk.has_value());
            QImage last;
            int held = 0;
            for (size_t picture = 0; picture < truth.size(); ++picture) {
                MediaFrameRequest at;
                at.seconds = truth[picture].first;
                at.maxSize = box;
                at.notAfter = true;
                const auto shown = (*walk)->frame(at);
                ASSERT_TRUE(shown.has_value()) << picture << " " << shown.error().description().toStdString();
                const size_t picked = trueAt((*walk)->pickedSeconds());
                ASSERT_LE(picked, picture);
                // Held over the damage: the last one shown, which the reader program gives again
                // under the time it has reached each second it holds it.
                if (picked < picture || (!last.isNull() && *shown == last)) {
                    ++held;
                    EXPECT_EQ(*shown, last) << "picture " << picture << " holds another";
                } else
                    EXPECT_GE(nearness(*shown, truth[picked].second), 30.0) << "picture " << picture << " as " << picked;
                last = *shown;
            }
            EXPECT_GT(held, 0);
            EXPECT_LE(held, c.mostHeld);
            // A film's frames at its own rate, the nearest picture each: the true one there, or the
            // one held over the damage, never one early.
            auto film = MediaFrameReader::open(file, 4, {}, place);
            ASSERT_TRUE(film.has_value());
            last = QImage();
            for (int frame = 0; frame / 30.0 < truth.back().first; ++frame) {
                MediaFrameRequest at;
                at.seconds = frame / 30.0;
                at.maxSize = box;
                const auto shown = (*film)->frame(at);
                ASSERT_TRUE(shown.has_value()) << frame;
                size_t nearest = trueAt(at.seconds);
                if (nearest + 1 < truth.size() && truth[nearest + 1].first - at.seconds < at.seconds - truth[nearest].first)
                    ++nearest;
                EXPECT_TRUE(nearness(*shown, truth[nearest].second) >= 30.0 || *shown == last) << "frame " << frame;
                last = *shown;
            }
            // A shot from past the damage: its first picture is its own, however the clip is read.
            auto shot = MediaFrameReader::open(file, 1, {}, place);
            ASSERT_TRUE(shot.has_value());
            MediaFrameRequest from;
            from.seconds = c.inPoint;
            from.maxSize = box;
            from.notBefore = true;
            const auto first = (*shot)->frame(from);
            ASSERT_TRUE(first.has_value()) << first.error().description().toStdString();
            EXPECT_NEAR((*shot)->pickedSeconds(), c.inPoint, 1e-3);
            EXPECT_GE(nearness(*first, truth[trueAt(c.inPoint)].second), 30.0);
        }
    }
}

// A look at the first picture from an in-point, in the reader program a run of one picture, gives
// what the clip decoded here gives there: at a key picture's own time, at a time between key
// pictures, and where the key picture there is damaged and the look has to read on past it.
TEST_F(MediaDamageHoldTest, aLookAtOnePictureFromAnInPointGivesWhatTheClipDecodedHereGives)
{
    using Samples = QList<QPair<qint64, int>>;
    MediaShapes::EncodedClip hevc;
    hevc.encoder = "libx265";
    hevc.frameRate = 25;
    hevc.stretches = {MediaShapes::Stretch{QSize(160, 90), 30}};
    hevc.options = {{"preset", "ultrafast"}, {"bf", "2"}, {"x265-params", "keyint=10:min-keyint=10:scenecut=0:log-level=error"}};
    MediaShapes::EncodedClip h264 = hevc;
    h264.encoder = "libx264";
    h264.options = {{"preset", "veryfast"}, {"bf", "2"}, {"x264-params", "keyint=10:min-keyint=10:scenecut=0"}};
    const QSize box(160, 160);
    for (const MediaShapes::EncodedClip* shape : {&hevc, &h264}) {
        const QString plain = MediaShapes::encodeClip(path(QString::fromLatin1(shape->encoder) + QStringLiteral(".mov")), *shape);
        ASSERT_FALSE(plain.isEmpty());
        const Samples samples = MediaShapes::samplesOf(plain);
        ASSERT_EQ(samples.size(), 30);
        // Undamaged; its first key picture garbled; its second.
        for (const int garbled : {-1, 0, 10}) {
            SCOPED_TRACE(QStringLiteral("%1, sample %2 garbled").arg(QString::fromLatin1(shape->encoder)).arg(garbled).toStdString());
            QString file = plain;
            if (garbled >= 0) {
                QByteArray bytes = clipBytes(plain);
                MediaShapes::garble(bytes, samples[garbled]);
                file = path(QStringLiteral("%1-%2.mov").arg(QString::fromLatin1(shape->encoder)).arg(garbled));
                ASSERT_TRUE(writeClipBytes(file, bytes));
            }
            AdmittedMedia::forgetAll();
            for (const double inPoint : {0.0, 0.4, 0.52}) {
                SCOPED_TRACE(inPoint);
                MediaFrameRequest look;
                look.seconds = inPoint;
                look.maxSize = box;
                look.notBefore = true;
                auto here = MediaFrameReader::open(file, 1, {}, MediaDecodingPlace{});
                auto there = MediaFrameReader::open(file, 1, {}, MediaDecodingPlace{box, 0, 1});
                ASSERT_TRUE(here.has_value() && there.has_value());
                const auto expected = (*here)->frame(look);
                const auto got = (*there)->frame(look);
                ASSERT_EQ(got.has_value(), expected.has_value());
                if (!expected)
                    continue;
                EXPECT_NEAR((*there)->pickedSeconds(), (*here)->pickedSeconds(), 1e-6);
                EXPECT_GE(nearness(*got, *expected), 30.0);
            }
        }
    }
}
