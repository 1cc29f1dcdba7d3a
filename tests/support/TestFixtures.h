#pragma once

#include <QString>
#include <QStringList>

namespace TestFixtures {

// A committed fixture: `relative` below tests/fixtures of this checkout, as written ("/x.png",
// "/../Features/screenshots/y.png"). The folder is known to this one file only, so no other
// test object names the checkout and each of them is cached for any clone of the same code.
QString path(const QString& relative);

// This build's drawing program of SVG documents, which lies beside the application's, not the
// tests'.
QString svgDrawProgram();
// This build's reader program of clips and sound files, beside the drawing program.
QString mediaReadProgram();
// The tests' own reader (tests/ReaderProbe), confined as the reader programs are.
QString readerProbeProgram();
// This build's still reader.
QString stillReadProgram();
// The test environment's private folder for the scripts tests have readers run; a test writes
// its own in a folder of its own made below it. Known before that environment stands.
QString scriptFolder();
// What the tests' launcher of readers may start: this build's three readers, the tests' own, the
// shell and sleep the runner's own tests start as readers, and any program below scriptFolder()
// (nothing else of the temporary folder, where a build folder may lie). Read before the test
// environment stands.
QStringList readerPrograms();

}  // namespace TestFixtures
