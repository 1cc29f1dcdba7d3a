#pragma once

#include <QtGlobal>

// What the program and its drawing program (src/SvgDraw) tell each other through the pipes of
// one run: the request, followed by the checked document's bytes; and the reply, or an error
// text on the standard error with a nonzero exit. Both run on the same machine, so the numbers
// go as they lie in memory.
struct SvgDrawRequest {
    enum Mode : qint32 {
        read = 1,  // whether the renderer takes the document, and the size it asks for
        draw = 2,  // the document stretched over a transparent image of width × height
    };
    qint32 mode = read;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;  // a QImage::Format
};

// The reply to a read.
struct SvgReadReply {
    qint32 valid = 0;
    qint32 reserved = 0;
    double width = 0;  // the size it asks for: its width and height, else its view box's
    double height = 0;
};

// The reply to a draw, followed by the image's bytes.
struct SvgDrawReply {
    qint32 width = 0;
    qint32 height = 0;
    qint32 bytesPerLine = 0;
    qint32 format = 0;
};
