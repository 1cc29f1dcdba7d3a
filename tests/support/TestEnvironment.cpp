#include "support/TestEnvironment.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace TestEnvironment {

void isolateHome()
{
    char pattern[] = "/tmp/quintara-test-home-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (!home)
        std::abort();
    const std::string root(home);
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/.cache").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

}  // namespace TestEnvironment
