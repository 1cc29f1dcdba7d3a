/*
 * Swaps the standard error descriptor for a temporary file and back, so writes that go round stdio
 * are caught too. A saved descriptor of -1 means no capture is running, which lets text() and then
 * the destructor both call restore() without harm.
 */
#include "support/StandardErrorCapture.h"

#include <QByteArray>

#include <unistd.h>

StandardErrorCapture::StandardErrorCapture()
    : m_file(std::tmpfile())
{
    if (!m_file)
        return;
    // Text still buffered from before the capture goes to the old target first, not into the file.
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    if (m_saved >= 0 && dup2(fileno(m_file), STDERR_FILENO) < 0) {
        close(m_saved);
        m_saved = -1;
    }
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
    if (m_file)
        std::fclose(m_file);
}

void StandardErrorCapture::restore()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
}

QString StandardErrorCapture::text()
{
    restore();
    if (!m_file)
        return {};
    QByteArray bytes;
    std::rewind(m_file);
    char chunk[4096];
    for (size_t read = 0; (read = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;)
        bytes.append(chunk, qsizetype(read));
    return QString::fromLocal8Bit(bytes);
}
