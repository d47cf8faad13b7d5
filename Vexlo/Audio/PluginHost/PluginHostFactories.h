#pragma once

namespace Vexlo::Audio::PluginHost {

// Reads the registration flags of the hosted plug-in values (each as a
// custom-property value and as a hosted plug-in value) and of the mapping
// and routing tables, which keeps their units linked in. Whatever links the
// hosting layer calls it.
bool ArePluginHostFactoriesRegistered();

}  // namespace Vexlo::Audio::PluginHost
