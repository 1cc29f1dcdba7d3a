/*
 * Makes a FIFO for the life of an object and runs work against it under a time limit, using brief
 * non-blocking writer opens to free a reader that got stuck.
 */
#include "support/NamedPipe.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

NamedPipe::NamedPipe(QString path)
    : m_path(std::move(path))
    , m_made(::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0)
{
}

NamedPipe::~NamedPipe()
{
    // A path that was already taken makes mkfifo fail, and whatever stands there is then left
    // alone.
    if (m_made)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool NamedPipe::returnsWithin(std::chrono::milliseconds limit, const std::function<void()>& work) const
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    // Settled before the loop starts freeing readers, so work that ends only with that help still
    // counts as late.
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    const QByteArray native = QFile::encodeName(m_path);
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        // Succeeds only while a reader has the pipe open or waits in its open.
        const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    // Rethrows in the caller whatever work threw on its thread.
    done.get();
    return inTime;
}
