#include "Support/ExceptionLog.h"

#include "Platform/KeyRedaction.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace ExceptionLog {

namespace {

constexpr std::size_t kPathCapacity = 4096;
constexpr int kFrameCapacity = 128;
// A reason longer than this is cut: what() of a failed request may quote its whole reply.
constexpr std::size_t kReasonCapacity = 4096;

// Made when the handler is installed, so the handler needs no allocation to find it.
char g_path[kPathCapacity];

bool writeAll(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text += written;
        length -= std::size_t(written);
    }
    return true;
}

bool writeText(int fd, const char* text) { return writeAll(fd, text, std::strlen(text)); }

// "2025-03-01 17:05:09 +0000" into a buffer of at least 26 bytes.
void formatMoment(std::time_t when, char* out)
{
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    const int fields[] = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    const char separators[] = {'-', '-', ' ', ':', ':', ' '};
    char* p = out;
    for (int i = 0; i < 6; ++i) {
        int value = fields[i];
        for (int digit = widths[i] - 1; digit >= 0; --digit) {
            p[digit] = char('0' + value % 10);
            value /= 10;
        }
        p += widths[i];
        *p++ = separators[i];
    }
    std::memcpy(p, "+0000", 6);
}

bool copyPath(const QString& path, char* out)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.size() + 1 > qsizetype(kPathCapacity))
        return false;
    std::memcpy(out, native.constData(), std::size_t(native.size()) + 1);
    return true;
}

[[noreturn]] void onTerminate() noexcept
{
    if (const std::exception_ptr current = std::current_exception(); current && g_path[0] != '\0') {
        const std::type_info* type = abi::__cxa_current_exception_type();
        const char* name = type ? type->name() : "unknown exception";
        int status = 0;
        if (char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status); status == 0 && readable)
            name = readable;  // never freed: the process is ending
        const char* reason = nullptr;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            reason = exception.what();
        } catch (...) {
        }
        void* frames[kFrameCapacity];
        const int count = ::backtrace(frames, kFrameCapacity);
        // The first frame is this handler.
        writeTrace(g_path, std::time(nullptr), name, reason, frames + 1, count > 0 ? count - 1 : 0);
    }
    std::abort();
}

}  // namespace

QString filePath()
{
    const QString folder = AppPaths::applicationFolder();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/last-uncaught-exception.txt");
}

bool writeTrace(const char* path, std::time_t when, const char* name, const char* reason, void* const* frames,
                int frameCount) noexcept
{
    char temporary[kPathCapacity + 8];
    const std::size_t pathLength = std::strlen(path);
    if (pathLength + 5 > sizeof temporary)
        return false;
    std::memcpy(temporary, path, pathLength);
    std::memcpy(temporary + pathLength, ".tmp", 5);

    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char moment[32];
    formatMoment(when, moment);
    // An exception may quote a request or its reply, keys and all.
    char redacted[kReasonCapacity];
    const bool hasReason = reason && reason[0] != '\0';
    if (hasReason)
        KeyRedaction::redact(reason, ::strnlen(reason, kReasonCapacity * 2), redacted, sizeof redacted);
    bool ok = writeText(fd, moment) && writeText(fd, "\n") && writeText(fd, name ? name : "unknown exception")
              && writeText(fd, ": ") && writeText(fd, hasReason ? redacted : "(no reason)")
              && writeText(fd, "\n\n");
    if (ok && frameCount > 0) {
        // Writes each frame followed by a line feed, straight to the file without allocating;
        // the last line feed is then cut, as the trace ends without one.
        ::backtrace_symbols_fd(frames, frameCount, fd);
        const off_t end = ::lseek(fd, 0, SEEK_END);
        ok = end > 0 && ::ftruncate(fd, end - 1) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary, path) == 0)
        return true;
    ::unlink(temporary);
    return false;
}

void install()
{
    if (!copyPath(filePath(), g_path))
        g_path[0] = '\0';
    // The first call of backtrace() loads the unwinder, which allocates; done here, it cannot
    // happen for the first time inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    std::set_terminate(onTerminate);
}

}  // namespace ExceptionLog
