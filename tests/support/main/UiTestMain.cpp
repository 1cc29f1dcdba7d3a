#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/Tasks.h"
#include "support/TestEnvironment.h"
#include "support/TestFixtures.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Suites share a process, and some give the application the program's own style and palette
// (or a font) as the program does when it starts. Each test starts from the application as it
// was made, so a look compared against its committed picture does not depend on what ran before.
class ApplicationLookReset : public ::testing::EmptyTestEventListener {
public:
    ApplicationLookReset()
        : style(QApplication::style()->name()), palette(QApplication::palette()), font(QApplication::font())
    {
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (QApplication::style()->name() != style)
            QApplication::setStyle(QStyleFactory::create(style));
        if (QApplication::palette() != palette)
            QApplication::setPalette(palette);
        if (QApplication::font() != font)
            QApplication::setFont(font);
    }

private:
    const QString style;
    const QPalette palette;
    const QFont font;
};

}  // namespace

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
    QApplication app(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationLookReset);
    const int status = RUN_ALL_TESTS();
    // The shared pool's threads end while the application still stands: a thread that drew text
    // frees its font cache on the way out, which it cannot do once the application has gone.
    Tasks::shared().waitForAll();
    return status;
}
