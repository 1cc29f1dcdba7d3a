#pragma once

#include <QImage>
#include <QString>

// Compares a rendered widget with a committed reference picture. Fonts differ a little between
// machines, so a pixel counts as different only beyond a per-channel tolerance, and a small share
// of different pixels is let through. A missing reference is written from the shot, so the first
// run creates it.
struct ScreenshotCheck {
    enum class Outcome { matches, differs, referenceWritten };
    Outcome outcome;
    QString detail;  // what differed and where the shot was kept, or where the reference went

    static ScreenshotCheck compare(const QImage& shot, const QString& referencePath, int channelTolerance = 40,
                                   double allowedShare = 0.02);
};
