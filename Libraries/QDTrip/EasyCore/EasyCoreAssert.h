// Programming errors of the action framework (an action for a module nobody
// registered) stop the process whatever the build type, with the given message.
#pragma once

#include <cstdio>
#include <cstdlib>

#define EASY_CORE_ASSERT(condition, message)                                                      \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, message);  \
            std::fflush(stderr);                                                                  \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)
