#pragma once
// Tests on real plug-ins of Debian's packages skip when a package is not
// installed, so that a developer's machine without it still runs the rest.
// With CI set (to anything but empty) a missing package fails the test
// instead: there scripts/bootstrap installed it, and a test that skips
// would hide that it never ran.
//
//   if (!Installed(path)) VEXLO_SKIP_MISSING_PLUGIN(path << " is not installed (zam-plugins)");

#include <cstdlib>

#include <gtest/gtest.h>

namespace TestSupport {

inline bool RunsInCI()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && ci[0] != '\0';
}

} // namespace TestSupport

// Returns from the test, skipped or (under CI) failed, with the message.
#define VEXLO_SKIP_MISSING_PLUGIN(message)                                                                             \
    do {                                                                                                               \
        if (::TestSupport::RunsInCI())                                                                                 \
            GTEST_FAIL() << message << " (CI is set: a missing plug-in package fails)";                                \
        GTEST_SKIP() << message;                                                                                       \
    } while (false)
