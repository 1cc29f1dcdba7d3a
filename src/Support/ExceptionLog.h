#pragma once

#include <QString>

#include <ctime>

// Leaves a trace on disk of the last exception that nothing caught: "last-uncaught-exception.txt"
// in the application folder, replaced as a whole by the next one. Its lines: the moment
// ("2025-03-01 17:05:09 +0000"), "<exception type>: <what() or (no reason)>", an empty line,
// then the call stack, one frame per line, with no line feed at the end.
namespace ExceptionLog {

// Where the trace goes. Asking for it makes the application folder when it is missing; a
// folder that cannot be made is not reported.
QString filePath();

// Makes the terminate handler of the process the one that writes the trace and then aborts,
// replacing any handler set before. It sees C++ exceptions that leave a thread or a noexcept
// function; signals and other crashes pass it by.
void install();

// The handler's writer, callable on its own: nothing but POSIX calls on fixed buffers, since the
// process may be in any state by then. The text goes to a temporary beside path, is flushed and
// renamed over it. reason may be null or empty; keys in it are taken out (KeyRedaction) and it is
// cut at 4 KB. Answers whether the file was replaced.
bool writeTrace(const char* path, std::time_t when, const char* name, const char* reason, void* const* frames,
                int frameCount) noexcept;

}  // namespace ExceptionLog
