#pragma once
// The plug-in internals a format wrapper creates: the process-wide
// configuration is built on first use, with the description's package
// information, and shared by every instance.

#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"

namespace Vexlo::Audio::Plugin {

class CAudioPluginInternals : public CAudioPluginInternalsBase {
 public:
  explicit CAudioPluginInternals(const CPluginDescription& description);
  ~CAudioPluginInternals() override = default;
};

}  // namespace Vexlo::Audio::Plugin
