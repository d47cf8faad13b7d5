#pragma once
// The product's entry functions, through which the VST 2 entry builds a
// plug-in instance. Each edition defines them in the units of its own
// plug-in module, so the wrapper library leaves them to be resolved there.

#include <cstdint>

#include "Vexlo/Audio/Plugin/PluginOptions.h"

namespace Vexlo::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
}  // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {
class IPluginGUI;
class IPackageInfo;
}  // namespace Vexlo::Audio::Plugin

namespace PluginsFilters {

// A new DSP object of the edition; the caller owns it.
Vexlo::Audio::DSP::IFilter* CreateFilter();
// The product's user interface, or null when it has none; the caller owns it.
Vexlo::Audio::Plugin::IPluginGUI* CreatePluginGUI();
double GetDefaultOutputRefreshRate();
// Static objects of the module, never null.
const Vexlo::Audio::Plugin::IPackageInfo* GetPackageInfo();
const Vexlo::Audio::DSP::IConstFilterProductInfo* GetProductInfo();
Vexlo::Audio::Plugin::CPluginOptions GetPluginOptions();
// The VST 2 unique identifier.
int32_t GetUniqueID();

}  // namespace PluginsFilters
