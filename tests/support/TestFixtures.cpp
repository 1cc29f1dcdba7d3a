/*
 * Turns the paths the build compiles in into strings and gathers the programs readers may be
 * started from. Nothing here needs the test environment to stand, as the script folder's path is
 * worked out on first request.
 */
#include "support/TestFixtures.h"

#include "support/TestEnvironment.h"

#include <QFile>

namespace TestFixtures {

QString path(const QString& relative)
{
    // Joined with no separator, so `relative` brings its own leading slash.
    return QStringLiteral(QUINTARA_TEST_FIXTURES_DIR) + relative;
}

QString svgDrawProgram()
{
    return QStringLiteral(QUINTARA_SVG_DRAW_PROGRAM);
}

QString mediaReadProgram()
{
    return QStringLiteral(QUINTARA_MEDIA_READ_PROGRAM);
}

QString readerProbeProgram()
{
    return QStringLiteral(QUINTARA_READER_PROBE_PROGRAM);
}

QString stillReadProgram()
{
    return QStringLiteral(QUINTARA_STILL_READ_PROGRAM);
}

QString scriptFolder()
{
    return QFile::decodeName(TestEnvironment::scriptFolder().c_str());
}

QStringList readerPrograms()
{
    // The closing slash marks the script folder as standing for what lies below it; the other
    // entries name one program each.
    return {svgDrawProgram(), mediaReadProgram(), stillReadProgram(), readerProbeProgram(), QStringLiteral("/bin/sh"),
            QStringLiteral("/bin/sleep"), scriptFolder() + u'/'};
}

}  // namespace TestFixtures
