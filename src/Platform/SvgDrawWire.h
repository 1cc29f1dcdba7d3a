#pragma once

#include <QtGlobal>

// What the program and its drawing program (src/SvgDraw) tell each other through the pipes of
// one draw: the request, followed by the checked document's bytes; and the reply, followed by
// the image's bytes, or an error text on the standard error with a nonzero exit. Both run on
// the same machine, so the numbers go as they lie in memory.
struct SvgDrawRequest {
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;  // a QImage::Format
};

struct SvgDrawReply {
    qint32 width = 0;
    qint32 height = 0;
    qint32 bytesPerLine = 0;
    qint32 format = 0;
};
