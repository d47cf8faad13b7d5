#pragma once
// The product's entry functions, through which the VST 2 wrapper builds the
// plug-in's description when the host loads it. Each edition defines them
// (the same names in both) in its own plug-in target. The wrapper declares
// the same functions in VexloExt/VSTPlugin/ProductEntry.h; keep the two
// alike.

#include <cstdint>

#include "Vexlo/Audio/Plugin/PluginOptions.h"

namespace Vexlo::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
} // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {
class ICustomPluginGUI;
class IPackageInfo;
} // namespace Vexlo::Audio::Plugin

namespace PluginsFilters {

// A new DSP object of the edition, owned by the caller.
Vexlo::Audio::DSP::IFilter* CreateFilter();
// The skinned user interface, owned by the caller; null while the edition
// has none.
Vexlo::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI();
// What the host sees; static objects of the module, never null.
const Vexlo::Audio::DSP::IConstFilterProductInfo* GetProductInfo();
const Vexlo::Audio::Plugin::IPackageInfo* GetPackageInfo();
// The VST 2 unique ID.
int32_t GetUniqueID();
// Output refreshes per second the internals start with.
double GetDefaultOutputRefreshRate();
Vexlo::Audio::Plugin::CPluginOptions GetPluginOptions();

} // namespace PluginsFilters
