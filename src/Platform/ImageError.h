#pragma once

#include <QString>

// A still that could not be read, decoded, encoded or drawn.
struct ImageError {
    enum class Code {
        openFailed,      // missing or unreadable file
        notAnImage,      // no decoder recognises the bytes
        tooLarge,        // dimensions beyond what is ever decoded
        decodeFailed,
        encodeFailed,
        invalidRequest,
        notSelfContained,  // a vector image that refers to files or addresses outside itself
    };

    Code code = Code::openFailed;
    QString path;  // empty for images in memory
    QString detail;

    QString description() const;
    // Why, in a few words that follow a file's name: the detail, else what the code says.
    QString reason() const;
};
