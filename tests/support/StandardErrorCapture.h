#pragma once

#include <QString>

#include <cstdio>

// Everything the process writes to its standard error while one lives (FFmpeg's and Qt's own
// log lines go there), held in a temporary file; the error stream is given back by text() or
// at the end.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    bool capturing() const { return m_saved >= 0; }
    // Ends the capture and answers what was written.
    QString text();

private:
    void restore();

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};
