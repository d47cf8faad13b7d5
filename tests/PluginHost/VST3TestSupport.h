/*
 * Gives the tests control over the plug-in inside the test module as well as the usual host view
 * of it. CreateSingle and CreateSplit lead to CreateTestPlugin, which hands the configuration to
 * the module and then has the host load the class; afterwards Record() shows what the plug-in
 * received. Configuration and record belong to the module, not to an adapter, so a test that
 * creates a second plug-in configures the module anew and must read the record with that in mind.
 */
#pragma once
// Loading the in-tree VST 3 test module, configuring its next plug-in and
// reading the record of what the current plug-in received.

#include <gtest/gtest.h>

#include <memory>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/System/CodeModuleBundle.h"
#include "fixtures/VST3TestControl.h"

namespace VST3HostTesting {

using Vexlo::Audio::VST3Host::CVST3PluginAdapter;
using VST3TestModule::VST3TestConfig;
using VST3TestModule::VST3TestRecord;

// The paths are preprocessor macros that the build must define as string literals.
inline constexpr const char* kTestModule = VEXLO_TEST_VST3_PATH;
inline constexpr const char* kFailEntryModule = VEXLO_TEST_VST3_FAIL_ENTRY_PATH;
inline constexpr const char* kNoEntryModule = VEXLO_TEST_VST3_NO_ENTRY_PATH;

// The functions a test module exports besides the module functions.
class TestModuleFunctions
{
public:
    explicit TestModuleFunctions(const char* path)
    {
        Vexlo::System::CBundle* bundle = Vexlo::System::LoadBundle(path);
        // Looked up by name and cast, so the compiler cannot check the signatures: the aliases
        // below must match what the module exports.
        configure_ = reinterpret_cast<ConfigureFunction>(Vexlo::System::GetBundleFunction(bundle, "VexloTestVST3Configure"));
        record_ = reinterpret_cast<GetRecord>(Vexlo::System::GetBundleFunction(bundle, "VexloTestVST3GetRecord"));
        counters_ = reinterpret_cast<GetCounters>(Vexlo::System::GetBundleFunction(bundle, "VexloTestVST3GetCounters"));
        Vexlo::System::ReleaseBundle(bundle);
    }
    void Configure(const VST3TestConfig& config) const { configure_(&config); }
    VST3TestRecord& Record() const { return *record_(); }
    int Entries() const
    {
        // The module reports both counts at once; this getter drops the exits and the next one
        // drops the entries.
        int entries = 0, exits = 0;
        counters_(&entries, &exits);
        return entries;
    }
    int Exits() const
    {
        int entries = 0, exits = 0;
        counters_(&entries, &exits);
        return exits;
    }

private:
    using ConfigureFunction = void (*)(const VST3TestConfig*);
    using GetRecord = VST3TestRecord* (*)();
    using GetCounters = void (*)(int*, int*);
    ConfigureFunction configure_ = nullptr;
    GetRecord record_ = nullptr;
    GetCounters counters_ = nullptr;
};

// The functions are looked up on first use and then shared by the tests in this program.
inline const TestModuleFunctions& TestModule()
{
    static const TestModuleFunctions module(kTestModule);
    return module;
}

// The reference is writable on purpose of use: a test can plant a value and later see whether the
// plug-in replaced it.
inline VST3TestRecord& Record()
{
    return TestModule().Record();
}

// A plug-in of that class and configuration; fails the test when it does
// not load.
inline std::unique_ptr<CVST3PluginAdapter> CreateTestPlugin(const Platform::VST3::FUID& classID,
                                                            const VST3TestConfig& config = {})
{
    // Must come before the creation, because the configuration applies to the next plug-in. The
    // default argument resets the settings that an earlier test may have left.
    TestModule().Configure(config);
    Vexlo::Core::CCharString error;
    std::unique_ptr<CVST3PluginAdapter> adapter(Vexlo::Audio::VST3Host::CreatePlugin(kTestModule, classID, &error));
    // Not fatal, so callers still receive null and have to assert on it.
    EXPECT_TRUE(adapter) << error.GetString();
    return adapter;
}

inline std::unique_ptr<CVST3PluginAdapter> CreateSingle(const VST3TestConfig& config = {})
{
    return CreateTestPlugin(VST3TestModule::kSingleClassID, config);
}

inline std::unique_ptr<CVST3PluginAdapter> CreateSplit(const VST3TestConfig& config = {})
{
    return CreateTestPlugin(VST3TestModule::kSplitClassID, config);
}

} // namespace VST3HostTesting
