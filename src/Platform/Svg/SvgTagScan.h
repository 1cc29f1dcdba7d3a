#pragma once

#include <QByteArray>

// A look at an XML document's raw text, before any reader parses it. Pure; any thread.
namespace SvgTagScan {

// The most attributes one start tag holds, counted as "=" outside quotes between "<" and ">"
// (comments, CDATA sections, processing instructions and declarations skipped as a reader
// skips them). Stops looking once a tag holds more than `enough`. UTF-16 and UTF-32 text is
// read as such.
qsizetype mostAttributes(const QByteArray& document, qsizetype enough);

}  // namespace SvgTagScan
