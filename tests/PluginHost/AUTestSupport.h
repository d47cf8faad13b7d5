#pragma once
// Opening the in-process test Audio Units, reaching them behind their
// adapters, and a run loop of each test's own that the test drains by hand.

#include <gtest/gtest.h>

#include <memory>

#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "TestAudioUnit.h"
#include "Vexlo/Audio/AUHost/AUUnitLookup.h"

namespace AUHostTesting {

using Vexlo::Audio::AUHost::AUPluginID;
using Vexlo::Audio::AUHost::CAUPluginAdapter;
using Vexlo::Audio::AUHost::FieldOf;
using namespace TestAudioUnits;

inline const AUPluginID kGainID{kAudioUnitType_Effect, kGainSubType, kTestManufacturer};
inline const AUPluginID kSynthID{kAudioUnitType_MusicDevice, kSynthSubType, kTestManufacturer};

// A run loop for one test; parameter events wait in it until Drain.
class TestRunLoop
{
public:
    TestRunLoop() : loop_(AURunLoopCreate(1024)) {}
    ~TestRunLoop() { AURunLoopDispose(loop_); }
    TestRunLoop(const TestRunLoop&) = delete;
    TestRunLoop& operator=(const TestRunLoop&) = delete;
    AURunLoopRef Get() const { return loop_; }
    int Drain() { return AURunLoopRunOnce(loop_); }

private:
    AURunLoopRef loop_;
};

inline std::unique_ptr<CAUPluginAdapter> Open(const AUPluginID& id, AURunLoopRef loop)
{
    RegisterStandardUnits();
    std::unique_ptr<CAUPluginAdapter> adapter(Vexlo::Audio::AUHost::OpenAudioUnit(id, loop));
    EXPECT_TRUE(adapter);
    return adapter;
}

// A test unit of its own configuration, registered while the fixture
// lives, under its own subtype.
class ConfiguredUnit
{
public:
    explicit ConfiguredUnit(const UnitConfig& config, OSType type = kAudioUnitType_Effect,
                            const char* name = "Vexlo Tests: Configured")
        : id_{FieldOf(type), FieldOf(FourCC("cfgd")), FieldOf(FourCC("VxTs"))},
          component_({type, FourCC("cfgd"), FourCC("VxTs"), 0, 0}, name, config)
    {
    }
    const AUPluginID& ID() const { return id_; }
    std::unique_ptr<CAUPluginAdapter> Open(AURunLoopRef loop) const
    {
        std::unique_ptr<CAUPluginAdapter> adapter(Vexlo::Audio::AUHost::OpenAudioUnit(id_, loop));
        EXPECT_TRUE(adapter);
        return adapter;
    }

private:
    AUPluginID id_;
    ScopedComponent component_;
};

inline CTestAudioUnit& UnitOf(CAUPluginAdapter& adapter)
{
    return *CTestAudioUnit::Of(adapter.GetUnit());
}

} // namespace AUHostTesting
