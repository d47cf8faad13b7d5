#pragma once
// What a format wrapper hands the plug-in internals when it builds an
// instance: the product's DSP object and user interface, its descriptions
// and its options.

#include "Vexlo/Audio/Plugin/PluginOptions.h"

namespace Vexlo::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
}  // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {

class IPluginGUI;
class IPackageInfo;

struct CPluginDescription {
  // Owned by the internals from construction on.
  DSP::IFilter* filter = nullptr;
  // May be null; owned by the internals from construction on.
  IPluginGUI* gui = nullptr;
  // Default of the output refresh setting, refreshes per second.
  double outputRefreshRate = 50.0;
  // When given, a copy overrides the DSP object's own.
  const DSP::IConstFilterProductInfo* productInfo = nullptr;
  // Names of the per-user folders; may be null.
  const IPackageInfo* packageInfo = nullptr;
  CPluginOptions options;
};

}  // namespace Vexlo::Audio::Plugin
