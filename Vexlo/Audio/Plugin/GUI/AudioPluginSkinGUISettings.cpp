// The preset and global settings dialogs opened from the skin menu and the
// per-control setup.

#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

namespace Vexlo::Audio::Plugin {

void CAudioPluginSkinGUI::ShowPresetSettings(int) {}

void CAudioPluginSkinGUI::ShowGlobalSettings() {}

}  // namespace Vexlo::Audio::Plugin
