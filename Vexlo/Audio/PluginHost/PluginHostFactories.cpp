/*
 * Registers the hosted plug-in values and the two table types with their factories while static
 * objects are initialised, and offers one function that tells whether all of these registrations
 * succeeded. Each registration is a static flag whose initialiser calls Register.
 */
#include "Vexlo/Audio/PluginHost/PluginHostFactories.h"

#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Runtime/StaticFactory.h"

using Vexlo::Audio::AUHost::CAUPluginPropertyValue;
using Vexlo::Audio::PluginHost::CMIDIRoutingTable;
using Vexlo::Audio::PluginHost::CParamsMappingTable;
using Vexlo::Audio::PluginHost::IAudioPluginPropertyValue;
using Vexlo::Audio::VST3Host::CVST3PluginPropertyValue;
using Vexlo::Audio::VSTHost::CVSTPluginPropertyValue;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;
using Vexlo::Runtime::TStaticFactory;

// Defines the flag of one factory by explicit specialisation. It is used at global scope because a
// specialisation must be declared in a namespace that encloses the template's own, which
// Vexlo::Audio::PluginHost does not.
#define VEXLO_REGISTER(T, I) \
  template <>                \
  bool TStaticFactory<T, I>::registered = TStaticFactory<T, I>::Register()

VEXLO_REGISTER(CVSTPluginPropertyValue, IDynamicPropertyValue);
VEXLO_REGISTER(CVSTPluginPropertyValue, IAudioPluginPropertyValue);
VEXLO_REGISTER(CVST3PluginPropertyValue, IDynamicPropertyValue);
VEXLO_REGISTER(CVST3PluginPropertyValue, IAudioPluginPropertyValue);
VEXLO_REGISTER(CAUPluginPropertyValue, IDynamicPropertyValue);
VEXLO_REGISTER(CAUPluginPropertyValue, IAudioPluginPropertyValue);
VEXLO_REGISTER(CParamsMappingTable, IDynamicPropertyValue);
VEXLO_REGISTER(CMIDIRoutingTable, IDynamicPropertyValue);

#undef VEXLO_REGISTER

namespace Vexlo::Audio::PluginHost {

// Reads the same eight flags that are defined above, so a new registration needs an entry in both
// places. A call made while static objects are still being initialised can find a flag not yet
// set.
bool ArePluginHostFactoriesRegistered() {
  return TStaticFactory<CVSTPluginPropertyValue, IDynamicPropertyValue>::registered &&
         TStaticFactory<CVSTPluginPropertyValue, IAudioPluginPropertyValue>::registered &&
         TStaticFactory<CVST3PluginPropertyValue, IDynamicPropertyValue>::registered &&
         TStaticFactory<CVST3PluginPropertyValue, IAudioPluginPropertyValue>::registered &&
         TStaticFactory<CAUPluginPropertyValue, IDynamicPropertyValue>::registered &&
         TStaticFactory<CAUPluginPropertyValue, IAudioPluginPropertyValue>::registered &&
         TStaticFactory<CParamsMappingTable, IDynamicPropertyValue>::registered &&
         TStaticFactory<CMIDIRoutingTable, IDynamicPropertyValue>::registered;
}

}  // namespace Vexlo::Audio::PluginHost
