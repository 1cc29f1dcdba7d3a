#pragma once

#include <string>

// Role: process-wide safety for a test program. For as long as it lives, HOME, the XDG folders
// (config, data, cache, state, runtime) and TMPDIR point into a fresh folder of this process's
// own, which it removes at the end: a test that forgets its own root can never touch the real
// home folder, and test programs run side by side (ctest -j) never meet in a shared path. Fonts
// come from the tests' own configuration alone, never the machine's other fonts. SVG documents
// are drawn by this build's drawing program.
// Made first thing in main, before Qt starts and reads these; runs headless.
// Thread: main, before any other thread starts and after they have all ended.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The folder inside it that tests write the programs they have readers run to, and the one
    // folder the tests' launcher starts programs from by any name (TestFixtures::readerPrograms).
    // Its path is known before the environment stands; the folder is made with it.
    static std::string scriptFolder();

private:
    std::string m_root;
};
