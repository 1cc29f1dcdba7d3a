#include "support/TestEnvironment.h"

#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Stills/StillReadProcess.h"
#include "Platform/Svg/SvgDrawProcess.h"
#include "support/TestFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void giveUp(const char* what, const std::string& path)
{
    std::fprintf(stderr, "test environment: cannot %s %s\n", what, path.c_str());
    std::abort();
}

void makeFolder(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0)
        giveUp("make", path);
}

// Below the temporary folder the program was given, if any (so a runner can keep all of a run's
// leftovers in one place), never inside another test program's. Named once, before it is made:
// the tests' launcher starts first in main and is told then of the scripts' folder inside it.
const std::string& rootFolder()
{
    static const std::string root = [] {
        const char* given = std::getenv("TMPDIR");
        std::filesystem::path base = given && *given ? std::filesystem::path(given) : std::filesystem::path("/tmp");
        std::error_code error;
        base = std::filesystem::absolute(base, error).lexically_normal();
        std::string folder = base.string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        std::random_device random;
        // Short: the paths below it go into messages and socket addresses.
        char name[32];
        std::snprintf(name, sizeof name, "/quintara-test-%08x", unsigned(random()));
        return folder + name;
    }();
    return root;
}

}  // namespace

std::string TestEnvironment::scriptFolder()
{
    return rootFolder() + "/scripts";
}

TestEnvironment::TestEnvironment()
{
    // The fonts the build found installed by scripts/install-deps, with Debian's rules for them
    // (cmake/QuintaraTestFonts.cmake writes the file beside the test programs), whatever the
    // machine, its user or the caller's environment would add: a desktop with more fonts draws
    // the committed screenshots as CI does. The programs the tests start inherit it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string fonts = (program.parent_path() / "fonts.conf").string();
    if (error || ::access(fonts.c_str(), R_OK) != 0)
        giveUp("read the tests' font configuration (the quintara_test_fonts target writes it)", fonts);
    ::setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
    ::unsetenv("FONTCONFIG_PATH");
    ::unsetenv("FONTCONFIG_SYSROOT");
    // Fallback fonts are sorted by the language too, which fontconfig otherwise reads from the
    // locale.
    ::setenv("FC_LANG", "en", 1);

    // Made new and private: a folder already there is not this process's.
    m_root = rootFolder();
    makeFolder(m_root, 0700);

    const std::string home = m_root + "/home";
    const std::string temporary = m_root + "/tmp";
    const std::string runtime = m_root + "/run";
    makeFolder(home, 0700);
    makeFolder(temporary, 0700);
    // The runtime folder must be private, or Qt refuses it.
    makeFolder(runtime, 0700);
    makeFolder(scriptFolder(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SvgDrawProcess::useProgram(TestFixtures::svgDrawProgram());
    MediaReadProcess::useProgram(TestFixtures::mediaReadProgram());
    StillReadProcess::useProgram(TestFixtures::stillReadProgram());
}

TestEnvironment::~TestEnvironment()
{
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
    if (error)
        std::fprintf(stderr, "test environment: could not remove %s: %s\n", m_root.c_str(), error.message().c_str());
}
