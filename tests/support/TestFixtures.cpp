#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>

namespace TestFixtures {

QString path(const QString& relative)
{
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

QStringList readerPrograms()
{
    const QByteArray given = qgetenv("TMPDIR");
    const QString temporary = given.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(QFile::decodeName(given));
    return {svgDrawProgram(), mediaReadProgram(), stillReadProgram(), readerProbeProgram(), QStringLiteral("/bin/sh"),
            QStringLiteral("/bin/sleep"), temporary + u'/'};
}

}  // namespace TestFixtures
