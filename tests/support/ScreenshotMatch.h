#pragma once

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// Compares a rendered image with a committed reference PNG. A pixel matches when each channel
// differs by at most `tolerance`, and one pixel in 200 may miss, since fonts render slightly
// differently between machines. A missing reference is written from the image and the
// comparison passes with a note, so the first run creates the file to commit.
::testing::AssertionResult matchesScreenshot(const QImage& image, const QString& referencePath, int tolerance = 48);
