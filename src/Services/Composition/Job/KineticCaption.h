#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

// A caption whose words come in one by one, each popping past full size and settling. The
// words are drawn once; the frame writer places and scales them per frame.
struct KineticCaption {
    struct Word {
        QImage image;
        QRectF rect;  // in the caption's own coordinates, origin top-left
        double delay = 0;  // seconds after the caption appears
        bool emphasis = false;
    };

    QList<Word> words;
    QSizeF size;     // the caption's own size
    QImage composed;  // the whole caption as one image

    // The scale of a word `t` seconds after its delay: 0.6 before it, rising to a peak (1.18 with
    // emphasis, else 1.12) at 0.08 s, settling to 1 at 0.16 s.
    static double scale(double t, bool emphasis);
};
