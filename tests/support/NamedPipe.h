#pragma once

#include <QString>

#include <chrono>
#include <functional>

// A named pipe standing where a media file should be. Opening one for reading blocks until
// someone opens it for writing, so code that wrongly opens it would hang its test; returnsWithin
// turns that hang into a failure.
class NamedPipe {
public:
    explicit NamedPipe(QString path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return m_made; }
    const QString& path() const { return m_path; }

    // Runs work on a thread of its own and answers whether it returned within the limit. When it
    // did not, the pipe is opened for writing and closed again until the work returns, so a
    // reader stuck on it sees the end of the data and the test goes on to fail.
    bool returnsWithin(std::chrono::milliseconds limit, const std::function<void()>& work) const;

private:
    QString m_path;
    bool m_made = false;
};
