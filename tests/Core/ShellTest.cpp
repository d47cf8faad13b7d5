/*
 * Checks how paths are handed to the desktop's open utility or to a named application. The fixture
 * replaces the utility with a small script that writes its arguments to a file beside itself, and
 * each test compares that record with the expected argument. The record is read straight after the
 * call, so the tests depend on OpenWithApplication waiting for the script to finish.
 */
#include "Vexlo/System/Shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"

using namespace Vexlo::System;

namespace {

// Stands in for the desktop's open utility: records its arguments, one a
// line, so that nothing real is opened.
class OpenWithApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script_ = temp_.Write("opener", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
        // The script is started as a program, so it needs the execute bit.
        chmod(script_.c_str(), 0700);
        SetOpenUtility(script_.c_str());
    }
    // The utility is a process-wide setting; null restores the default so that later tests do not
    // run this script.
    void TearDown() override { SetOpenUtility(nullptr); }

    // The arguments of the last run, or "<not run>".
    std::string Recorded() const
    {
        std::ifstream in(script_ + ".out");
        if (!in)
            return "<not run>";
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Removing the record after reading makes a later "<not run>" mean that nothing ran since
        // the last look.
        std::remove((script_ + ".out").c_str());
        return text;
    }

    TempFolder temp_;
    std::string script_;
};

} // namespace

// Surrounding quotes are stripped, but spaces, semicolons and "$(id)" arrive unchanged in one
// argument, which shows that no shell interprets the path.
TEST_F(OpenWithApplicationTest, PassesThePathAsOneLiteralArgument)
{
    const struct { const char* path; const char* recorded; } cases[] = {
        {"/tmp/My File.txt", "/tmp/My File.txt\n"},
        {"\"/tmp/My File.txt\"", "/tmp/My File.txt\n"},
        {"/tmp/a; touch /tmp/hacked $(id)", "/tmp/a; touch /tmp/hacked $(id)\n"},
        {"https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(OpenWithApplication(c.path, nullptr)) << c.path;
        EXPECT_EQ(c.recorded, Recorded()) << c.path;
    }
}

// "Finder" as the application asks for the containing folder. For "/a/b/" that is the parent
// "/a/", a bare file name gives "./", and an empty path falls back to HOME.
TEST_F(OpenWithApplicationTest, RevealShowsTheHoldingFolder)
{
    ScopedEnvironment env;
    env.Set("HOME", "/home/tester");
    const struct { const char* path; const char* recorded; } cases[] = {
        {"/a/b/file.txt", "/a/b/\n"},
        {"/a/b/", "/a/\n"},
        {"file.txt", "./\n"},
        {"", "/home/tester\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(OpenWithApplication(c.path, "Finder")) << c.path;
        EXPECT_EQ(c.recorded, Recorded()) << c.path;
    }
}

// A leading dash would be read as an option by the started program, so it is refused in the path
// and in the application name, also when quotes hide it.
TEST_F(OpenWithApplicationTest, RefusesOptionLikeTextsAndReportsFailure)
{
    EXPECT_FALSE(OpenWithApplication("-x", nullptr));
    EXPECT_FALSE(OpenWithApplication("\"--help\"", nullptr));
    EXPECT_FALSE(OpenWithApplication("-x", "Finder"));
    EXPECT_FALSE(OpenWithApplication("/tmp/x", "-e"));
    EXPECT_FALSE(OpenWithApplication("", nullptr));
    EXPECT_FALSE(OpenWithApplication(nullptr, nullptr));
    EXPECT_EQ("<not run>", Recorded());

    // This program starts but exits with a failure status, which must be reported just like a
    // program that cannot be started.
    SetOpenUtility("/bin/false");
    EXPECT_FALSE(OpenWithApplication("/tmp/x", nullptr));
    SetOpenUtility((temp_ / "no-such-program").c_str());
    EXPECT_FALSE(OpenWithApplication("/tmp/x", nullptr));
    SetOpenUtility(nullptr);
    EXPECT_STREQ("xdg-open", GetOpenUtility());
}

TEST_F(OpenWithApplicationTest, StartsANamedApplication)
{
    EXPECT_TRUE(OpenWithApplication("/tmp/x", "true"));
    // Unlike the call without an application, an empty path is accepted here, and quotes around
    // the program name are removed.
    EXPECT_TRUE(OpenWithApplication("", "\"/bin/true\""));
    EXPECT_FALSE(OpenWithApplication("/tmp/x", (temp_ / "no-such-program").c_str()));
    EXPECT_EQ("<not run>", Recorded());
}
