#include "support/TestEnvironment.h"

#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Stills/StillReadProcess.h"
#include "Platform/Svg/SvgDrawProcess.h"
#include "support/TestFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

}  // namespace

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

    // Below the temporary folder the program was given, if any (so a runner can keep all of a
    // run's leftovers in one place), never inside another test program's.
    const char* given = std::getenv("TMPDIR");
    std::string pattern = (given && *given ? std::string(given) : std::string("/tmp")) + "/quintara-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        giveUp("make a folder from", pattern);
    m_root = pattern;

    const std::string home = m_root + "/home";
    const std::string temporary = m_root + "/tmp";
    const std::string runtime = m_root + "/run";
    makeFolder(home, 0700);
    makeFolder(temporary, 0700);
    // The runtime folder must be private, or Qt refuses it.
    makeFolder(runtime, 0700);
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
