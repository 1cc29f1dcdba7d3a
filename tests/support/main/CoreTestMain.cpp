#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/Tasks.h"
#include "support/TestEnvironment.h"
#include "support/TestFixtures.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    LimitedProcess::startLauncher(TestFixtures::readerPrograms());
    const TestEnvironment environment;
    MediaLimits::apply();
    // A program that links the web engine has it make a shared GL context as the application
    // starts; with a display at hand the GL driver keeps a buffer of that to the end.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    QGuiApplication app(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The shared pool's threads end while the application still stands: a thread that drew text
    // frees its font cache on the way out, which it cannot do once the application has gone.
    Tasks::shared().waitForAll();
    return status;
}
