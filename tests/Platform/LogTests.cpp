/*
 * Checks that a scoped capture takes log lines from two threads and hands later ones back to the
 * sink set before it.
 */
#include "Platform/Log.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LogTest, captureCollectsLinesFromEveryThreadAndRestoresTheSink)
{
    QStringList outer;
    auto previous = Log::setSink([&](Log::Level, const QString& line) { outer.append(line); });
    {
        Log::Capture capture;
        Log::info(QStringLiteral("Quintara: one"));
        std::thread([] { Log::warning(QStringLiteral("Quintara: two")); }).join();
        EXPECT_EQ(capture.lines(), QStringList({QStringLiteral("Quintara: one"), QStringLiteral("Quintara: two")}));
        EXPECT_TRUE(capture.contains(QStringLiteral("two")));
    }
    Log::error(QStringLiteral("after"));
    EXPECT_EQ(outer, QStringList({QStringLiteral("after")}));
    // The sink holds a reference to the local list, so it is replaced before that list goes.
    Log::setSink(previous);
}
