/*
 * Loads a small prebuilt module through the bundle functions and checks what callers get back: a
 * bundle handle, a function resolved by name, and an error text when something fails. The good
 * cases go from a path to a bundle, from the bundle to a function pointer, and then to the call,
 * whose answer shows that the module's code really runs. The last test goes the other way, from an
 * address back to the module file containing it. Failure cases build their files in a temporary
 * folder, so they need nothing prepared in advance.
 */
#include "Vexlo/System/CodeModuleBundle.h"
#include "Vexlo/System/CodeModulePath.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "TestSupport/TempFolder.h"

using namespace Vexlo::System;
using Vexlo::Core::CCharString;

namespace {

// Built beside the tests; the build passes in its path.
const char* const kModulePath = VEXLO_TEST_MODULE_PATH;
// Must match the exported symbol's name exactly, since it is looked up as text.
const char* const kAnswerName = "VexloTestModuleAnswer";

using AnswerFunction = int (*)();

// Answers -1 when the function cannot be resolved, so a failed lookup shows up as a mismatch with
// 42 instead of a call through null.
int CallAnswer(CBundle* bundle)
{
    BundleFunction function = GetBundleFunction(bundle, kAnswerName);
    return function ? reinterpret_cast<AnswerFunction>(function)() : -1;
}

std::string ExecutablePath()
{
    // readlink does not terminate its result. The zeroed buffer and the one byte held back
    // guarantee a terminator even for a path that fills the rest.
    char buffer[PATH_MAX] = {};
    return readlink("/proc/self/exe", buffer, sizeof buffer - 1) > 0 ? buffer : "";
}

} // namespace

TEST(CodeModule, LoadsTheModuleAndResolvesItsFunction)
{
    CCharString error;
    CBundle* bundle = LoadBundle(kModulePath, &error);
    ASSERT_NE(nullptr, bundle) << error.GetString();
    EXPECT_EQ(42, CallAnswer(bundle));

    // Loading again finds the module already loaded.
    CBundle* again = LoadBundle(kModulePath);
    // Both loads answer the same handle, so each one needs its own release below.
    EXPECT_EQ(bundle, again);
    ReleaseBundle(again);
    ReleaseBundle(bundle);
    ReleaseBundle(nullptr);
    // Released references never unload the module.
    EXPECT_EQ(42, CallAnswer(bundle));

    EXPECT_EQ(nullptr, GetBundleFunction(bundle, "VexloTestModuleMissing", &error));
    EXPECT_NE(std::string::npos, std::string(error.GetString()).find("VexloTestModuleMissing"));
    EXPECT_EQ(nullptr, GetBundleFunction(nullptr, kAnswerName));
    EXPECT_EQ(nullptr, GetBundleFunction(bundle, nullptr));
}

TEST(CodeModule, FailuresExplainThemselves)
{
    TempFolder temp;
    const std::string missing = temp / "Missing.so";
    CCharString error;
    EXPECT_EQ(nullptr, LoadBundle(missing.c_str(), &error));
    const std::string text = error.GetString();
    EXPECT_NE(std::string::npos, text.find(missing)) << text;
    EXPECT_NE(std::string::npos, text.find("No such file")) << text;

    const std::string notAModule = temp.Write("notes.so", "just text");
    // Cleared so that the text found below can only come from the next call.
    error.SetFromText("");
    EXPECT_EQ(nullptr, LoadBundle(notAModule.c_str(), &error));
    EXPECT_NE(std::string::npos, std::string(error.GetString()).find(notAModule));

    // The cast gives both list elements the type const char*. A bare nullptr next to a literal
    // would leave the list without a common type.
    for (const char* nothing : {static_cast<const char*>(nullptr), ""}) {
        error.SetFromText("");
        EXPECT_EQ(nullptr, LoadBundle(nothing, &error));
        EXPECT_STRNE("", error.GetString());
    }
}

TEST(CodeModule, LoadsAModuleFolder)
{
    TempFolder temp;
    const std::string binaryFolder = temp / "Sample.vst3/Contents/x86_64-linux";
    std::filesystem::create_directories(binaryFolder);

    // Without its binary the folder cannot load, and the error says where
    // the binary was expected.
    CCharString error;
    EXPECT_EQ(nullptr, LoadBundle((temp / "Sample.vst3").c_str(), &error));
    EXPECT_NE(std::string::npos,
              std::string(error.GetString()).find("Sample.vst3/Contents/x86_64-linux/Sample.so"))
        << error.GetString();

    // The binary takes the folder's name with its extension replaced: Sample.vst3 leads to
    // Sample.so.
    std::filesystem::copy_file(kModulePath, binaryFolder + "/Sample.so");
    // A trailing slash must not change the derived name, which a plain "text after the last slash"
    // would turn into an empty one.
    for (const std::string& folder : {temp / "Sample.vst3", temp / "Sample.vst3/"}) {
        CBundle* bundle = LoadBundle(folder.c_str(), &error);
        ASSERT_NE(nullptr, bundle) << error.GetString();
        EXPECT_EQ(42, CallAnswer(bundle));
    }
}

TEST(CodeModule, ModulePathOfOwnCodeAndOfALoadedModule)
{
    // Without an address the path describes the module that this code was linked into, here the
    // test executable.
    const CModulePath own;
    EXPECT_EQ(ExecutablePath(), own.GetPath());
    EXPECT_STREQ("test_core", own.GetFileName());
    EXPECT_NE(nullptr, own.GetBaseAddress());

    CBundle* bundle = LoadBundle(kModulePath);
    ASSERT_NE(nullptr, bundle);
    const void* answer = reinterpret_cast<const void*>(GetBundleFunction(bundle, kAnswerName));
    const CModulePath module(answer);
    EXPECT_STREQ(kModulePath, module.GetPath());
    EXPECT_EQ(std::filesystem::path(kModulePath).filename().string(), module.GetFileName());
    EXPECT_NE(own.GetBaseAddress(), module.GetBaseAddress());
    // A module is mapped from its base address upwards, so a function inside it cannot lie below
    // the base.
    EXPECT_LE(module.GetBaseAddress(), answer);
}
