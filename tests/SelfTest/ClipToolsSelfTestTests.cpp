#include "SelfTest/ClipToolsSelfTest.h"
#include "SelfTest/PrivateScratch.h"

#include <QDir>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList walkFixtures()
{
    return QDir(SelfTest::privateBase())
        .entryList({QStringLiteral("velloran-export-*"), QStringLiteral("ListingTagTest-*")}, QDir::Dirs | QDir::Hidden);
}

struct ClipToolsOutput {
    int status = -1;
    QStringList lines;
    std::string shown;
};

ClipToolsOutput captureClipTools(const SelfTest::ClipToolsInputs& inputs)
{
    testing::internal::CaptureStdout();
    ClipToolsOutput run;
    run.status = SelfTest::runClipTools(inputs);
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    run.shown = run.lines.join('\n').toStdString();
    return run;
}

// Reads typed times the way the trim sheet does: "12.5", "12.5s" or "m:ss.s".
std::optional<double> typedTime(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.endsWith(u's'))
        plain.chop(1);
    double minutes = 0;
    if (const qsizetype colon = plain.indexOf(u':'); colon >= 0) {
        bool ok = false;
        minutes = plain.left(colon).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        plain = plain.mid(colon + 1);
    }
    bool ok = false;
    const double seconds = plain.toDouble(&ok);
    return ok ? std::optional<double>(minutes * 60 + seconds) : std::nullopt;
}

// Mistakes a reader could make: minutes taken as seconds, a unit refused, text read as zero.
std::optional<double> minutesIgnored(const QString& text)
{
    return typedTime(QString(text).replace(u':', QString()));
}
std::optional<double> unitRefused(const QString& text)
{
    return text.endsWith(u's') ? std::nullopt : typedTime(text);
}
std::optional<double> garbageAsZero(const QString& text)
{
    return typedTime(text).value_or(0.0);
}

}  // namespace

TEST(ClipToolsSelfTestTest, everySectionPassesInOrderAgainstTheRealModelAndFolderWalk)
{
    const QStringList fixturesBefore = walkFixtures();
    const ClipToolsOutput run = captureClipTools({typedTime});
    ASSERT_EQ(run.status, 0) << run.shown;
    EXPECT_EQ(walkFixtures(), fixturesBefore) << "a passed run leaves a fixture folder behind";
    EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << run.shown;
    const QStringList expected{
        QStringLiteral("OK: ClipTiming math — speed halves/doubles, freeze adds, ramp composes, mirror maps"),
        QStringLiteral("OK: ProjectPhoto round-trip — speedRamp + all Tier 1/2 tools persist"),
        QStringLiteral("OK: duplicate as second shot — placed after the original in every cut, membership inherited"),
        QStringLiteral("OK: cut lists — one fact per lane; P3c flips hold as amended (video seeds + fills the films, "
                       "stills to Ririv, legacy frozen)"),
        QStringLiteral("OK: folder walk prunes Velloran's True/originals/annotations, keeps room subfolders, "
                       "honors direct picks"),
        QStringLiteral("OK: build-room add — addToCut appends, refuses duplicates and strangers"),
        QStringLiteral("OK: P3d-B — films refuse new stills, Ririv takes them, setFilm honors legacy grace"),
        QStringLiteral("OK: P3d-C — the 4K gate is data-driven: recorded tiers rule, legacy blocks, Studio passes"),
        QStringLiteral("OK: Kling quality ladder — priced tiers, tier-rotated cache identity, standard default"),
        QStringLiteral("OK: fabrication pool — the Factory authors over the library; bench honored; render walks untouched"),
        QStringLiteral("OK: opt-out lane state migrates to explicit cuts once, then never again"),
        QStringLiteral("OK: ListingTag filename tier — codes, sub-codes, V suffix; DJI/IMG never false-parse"),
        QStringLiteral("OK: ListingTag carriers — sidecar beats filename, code authoritative, Codable rides"),
        QStringLiteral("OK: zone tier — SOP rank order holds; broad zones carry their room lists"),
        QStringLiteral("OK: vision tier mapping — subjects hit their zones, noise maps to nothing"),
        QStringLiteral("OK: duplicate never inherits the pair pointer; the original keeps its B"),
        QStringLiteral("OK: legacy pairWithNext migrates to pairs-by-ID once, then never again"),
    };
    EXPECT_EQ(run.lines, expected) << run.shown;
}

// The handed-in reader is the one planted fault this routine can take from outside: each
// mistake stops the run at the round-trip section with one FAILED line, and nothing runs after.
TEST(ClipToolsSelfTestTest, aWrongTimeReaderFailsTheRoundTripSectionAndStopsTheRun)
{
    struct Case {
        SelfTest::ClipToolsInputs inputs;
        const char* failedLine;
    };
    const Case cases[] = {
        {{minutesIgnored}, "FAILED: readout time parser wrong"},
        {{unitRefused}, "FAILED: readout time parser wrong"},
        {{garbageAsZero}, "FAILED: readout time parser wrong"},
        {{nullptr}, "FAILED: the readout time parser was not handed in"},
    };
    for (const Case& c : cases) {
        const ClipToolsOutput run = captureClipTools(c.inputs);
        EXPECT_EQ(run.status, 1) << run.shown;
        ASSERT_EQ(run.lines.size(), 2) << run.shown;
        EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("OK: ClipTiming math"))) << run.shown;
        EXPECT_EQ(run.lines.last(), QString::fromUtf8(c.failedLine)) << run.shown;
    }
}
