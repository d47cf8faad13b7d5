#pragma once
// The stored form of a hosted plug-in's file: relative to the plug-ins
// folder when the file lies inside it, absolute otherwise, always without
// the file's extension, so that a session moves between machines whose
// plug-ins live in the folder of each.

#include <cstdint>

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::PluginHost {

Core::CCharString ToStoredPluginPath(const char* path, const char* pluginsFolder);
// A relative text is taken inside the plug-ins folder; "." and the
// extension are appended.
Core::CCharString FromStoredPluginPath(const char* stored, const char* pluginsFolder, const char* extension);
// The last component without its extension: the name of a plug-in that
// has none of its own.
Core::CCharString PluginFileBaseName(const char* path);
// "plugin" followed by the number read as an unsigned 32-bit value.
Core::CCharString PluginStateKey(uint32_t identifier);

}  // namespace Vexlo::Audio::PluginHost
