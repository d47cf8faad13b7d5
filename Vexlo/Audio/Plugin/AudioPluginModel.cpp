// The real model lives in AudioPluginModelLoader.cpp; CNullAudioPluginModel
// stays for owners that want none.
#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
