// The application object for benchmarks that drive windows: offscreen, and an
// error that would reach the exception box ends the benchmark instead.
#pragma once

#include "platform/controls/Forms.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

inline void startApplication(int& argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("QT_QPA_PLATFORMTHEME");
    InitApplication(argc, argv);
    ApplicationHandleException = [](const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        std::exit(1);
    };
}

}  // namespace bench
