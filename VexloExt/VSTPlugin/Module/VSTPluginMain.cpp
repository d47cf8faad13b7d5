// The two entry points a plug-in module exports, one body under both names:
// hosts look for "VSTPluginMain", older ones for "main". Compiled into each
// plug-in module, never into a library, so that no program that links the
// wrapper gets a second "main".

#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace VST2 = Platform::VST2;

extern "C" {

__attribute__((visibility("default"))) VST2::AEffect* VSTPluginMain(
    VST2::HostCallbackFunction host) {
  return VexloExt::VSTPlugin::VSTPluginEntry(host);
}

// C++ reserves the name main for the program's start; the assembler name
// gives the module the symbol hosts look for without declaring a main.
__attribute__((visibility("default"))) VST2::AEffect* VSTPluginLegacyMain(
    VST2::HostCallbackFunction host) __asm__("main");

VST2::AEffect* VSTPluginLegacyMain(VST2::HostCallbackFunction host) {
  return VexloExt::VSTPlugin::VSTPluginEntry(host);
}

}  // extern "C"
