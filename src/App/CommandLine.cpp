#include "App/CommandLine.h"

#include "SelfTest/DepthSpike.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace CommandLine {

std::optional<Command> find(const QList<Row>& table, const QStringList& arguments)
{
    for (const Row& row : table) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(row.flag));
        if (at < 0 || arguments.size() - (at + 1) < row.valueCount)
            continue;
        return Command{&row, arguments.mid(at + 1, row.valueCount)};
    }
    return std::nullopt;
}

const QList<Row>& table()
{
    // New rows keep their place in this order: an earlier row wins when several are present.
    static const QList<Row> rows{
        {"--analyze-beats", 1, analyzeBeats},
        {"--selftest-depth", 0, DepthSpike::runRow},
        {"--selftest-parallaxclip", 0, DepthSpike::runParallaxClipRow},
        {"--selftest-parallaxcompare", 0, DepthSpike::runParallaxCompareRow},
        {"--selftest-transition", 0, DepthSpike::runTransitionRow},
        {"--selftest-zoomramp", 0, DepthSpike::runZoomRampRow},
        {"--selftest-kling", 0, DepthSpike::runKlingRow},
        {"--selftest-kling-broll", 0, DepthSpike::runKlingBRollRow},
        {"--selftest-parallax", 0, DepthSpike::runParallaxRow},
    };
    return rows;
}

int analyzeBeats(const QStringList& values)
{
    const QString path = values.value(0);
    QString line;
    if (const auto analysis = BeatAnalyzer::analyze(path, true)) {
        line = QString::asprintf("bpm %.2f \u00b7 beat %.3fs \u00b7 firstBeatOffset %.3fs \u00b7 duration %.1fs",
                                 analysis->bpm, 60 / analysis->bpm, analysis->firstBeatOffset, analysis->duration);
    } else {
        // Named as the file's last path component, a trailing slash or not.
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        line = QStringLiteral("analysis FAILED for ") + QFileInfo(absolute).fileName();
    }
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

}  // namespace CommandLine
