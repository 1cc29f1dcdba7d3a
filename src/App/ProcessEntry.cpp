#include "App/ProcessEntry.h"

#include "App/Application.h"
#include "Version.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace ProcessEntry {

int run(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quintara %s\n", QUINTARA_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    Application application;
    application.start();
    return app.exec();
}

}  // namespace ProcessEntry
