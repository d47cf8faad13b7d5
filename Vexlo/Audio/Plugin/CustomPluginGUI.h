#pragma once
// The user interface a product's GUI factory makes: what the format
// wrapper's editor places into the host's window. It adds nothing to the
// plug-in GUI's operations, which are the ones the editor uses.

#include "Vexlo/Audio/Plugin/PluginGUI.h"

namespace Vexlo::Audio::Plugin {

class ICustomPluginGUI : public IPluginGUI {
 public:
  ~ICustomPluginGUI() override = default;
};

}  // namespace Vexlo::Audio::Plugin
