#pragma once
// One program of a hosted VST 3 plug-in's root program list: loading it
// moves the plug-in's program-change parameter to the program's value.

#include <cstdint>

#include "Platform/VST3/VST3Controller.h"
#include "Vexlo/Audio/Plugin/IPreset.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::VST3Host {

class CVST3ComponentHandler;

class CVST3Preset : public Plugin::IPreset
{
public:
    CVST3Preset() = default;
    CVST3Preset(Platform::VST3::IEditController* controller, CVST3ComponentHandler* handler, int32_t parameterID,
                double value, const char* name)
        : parameterID_(parameterID), value_(value), controller_(controller), handler_(handler), name_(name)
    {
    }
    CVST3Preset(const CVST3Preset&) = default;
    CVST3Preset& operator=(const CVST3Preset&) = default;
    ~CVST3Preset() override = default;

    const char* GetName() override { return name_.GetString(); }
    // Sets the parameter on the controller and reports it as the plug-in's
    // own edit, so that the processor and the hosted parameter follow.
    void Load() override;

    double GetValue() const { return value_; }

private:
    int32_t parameterID_ = -1;
    double value_ = 0.0;
    Platform::VST3::IEditController* controller_ = nullptr;
    CVST3ComponentHandler* handler_ = nullptr;
    Core::CCharString name_;
};

} // namespace Vexlo::Audio::VST3Host
