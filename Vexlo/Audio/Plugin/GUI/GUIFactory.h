#pragma once
// What a product's factory function returns as its user interface: the
// skinned interface, owned by the caller (the plug-in internals).

#include "Vexlo/Audio/Plugin/CustomPluginGUI.h"

namespace Vexlo::Audio::Plugin {

ICustomPluginGUI* CreateAudioPluginSkinGUI();

}  // namespace Vexlo::Audio::Plugin
