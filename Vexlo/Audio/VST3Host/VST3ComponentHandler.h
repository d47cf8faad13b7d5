#pragma once
// What a hosted plug-in's controller reports its edits to: begin, perform
// and end of an edit reach the hosted parameters; restarts, unit and
// program list notices and group edits are acknowledged and ignored.
//
// Reference-counted (the adapter holds one reference, a plug-in may hold
// more); detached by the adapter before the plug-in goes, after which every
// call is answered without effect.

#include <atomic>

#include "Platform/VST3/VST3Controller.h"
#include "Vexlo/Audio/VST3Host/VST3FUnknown.h"

namespace Vexlo::Audio::VST3Host {

class CVST3HostParamsAdapter;

class CVST3ComponentHandler : public Platform::VST3::IComponentHandler,
                              public Platform::VST3::IUnitHandler,
                              public Platform::VST3::IComponentHandler2,
                              public VST3FUnknown
{
public:
    explicit CVST3ComponentHandler(CVST3HostParamsAdapter* params) : params_(params) {}

    Platform::VST3::tresult queryInterface(const Platform::VST3::TUID iid, void** object) override;
    Platform::VST3::uint32 addRef() override { return AddReference(); }
    Platform::VST3::uint32 release() override { return ReleaseReference(); }

    Platform::VST3::tresult beginEdit(Platform::VST3::ParamID id) override;
    Platform::VST3::tresult performEdit(Platform::VST3::ParamID id, Platform::VST3::ParamValue value) override;
    Platform::VST3::tresult endEdit(Platform::VST3::ParamID id) override;
    Platform::VST3::tresult restartComponent(Platform::VST3::int32) override { return Platform::VST3::kResultOk; }

    Platform::VST3::tresult notifyUnitSelection(Platform::VST3::UnitID) override { return Platform::VST3::kResultOk; }
    Platform::VST3::tresult notifyProgramListChange(Platform::VST3::ProgramListID, Platform::VST3::int32) override
    {
        return Platform::VST3::kResultOk;
    }

    Platform::VST3::tresult setDirty(Platform::VST3::TBool) override { return Platform::VST3::kResultOk; }
    Platform::VST3::tresult requestOpenEditor(Platform::VST3::FIDString) override
    {
        return Platform::VST3::kNotImplemented;
    }
    Platform::VST3::tresult startGroupEdit() override { return Platform::VST3::kResultOk; }
    Platform::VST3::tresult finishGroupEdit() override { return Platform::VST3::kResultOk; }

    void Detach() { params_.store(nullptr); }

private:
    ~CVST3ComponentHandler() override = default;

    std::atomic<CVST3HostParamsAdapter*> params_;
};

} // namespace Vexlo::Audio::VST3Host
