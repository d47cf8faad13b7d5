/*
 * Allocates a new skin interface on each call and keeps no reference to it.
 */
#include "Vexlo/Audio/Plugin/GUI/GUIFactory.h"

#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

namespace Vexlo::Audio::Plugin {

ICustomPluginGUI* CreateAudioPluginSkinGUI() { return new CAudioPluginSkinGUI(); }

}  // namespace Vexlo::Audio::Plugin
