#include "Platform/MediaLimits.h"
#include "Platform/Tasks.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const TestEnvironment environment;
    MediaLimits::apply();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The shared pool's threads end while the application still stands: a thread that drew text
    // frees its font cache on the way out, which it cannot do once the application has gone.
    Tasks::shared().waitForAll();
    return status;
}
