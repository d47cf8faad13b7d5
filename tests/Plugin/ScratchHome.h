#pragma once
// The test binary's per-user folders: HOME, XDG_CONFIG_HOME and
// XDG_DOCUMENTS_DIR point into a scratch folder from program start on, so
// that the process-wide configuration of the plug-in, built on first use,
// never touches the real account. The classes the tests read back by
// identifier are registered by then as well.

#include <string>

namespace PluginTesting {

const std::string& ScratchHome();
const std::string& ScratchConfig();
const std::string& ScratchDocuments();

}  // namespace PluginTesting
