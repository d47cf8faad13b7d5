/*
 * Creates an effect instance for a VST 2 host from the objects and information the product
 * supplies. The entry point checks that the host answers, registers the factories, then has a
 * description filled and turned into an effect, whose record goes back to the host. The
 * description's filter and interface are raw pointers that change hands on the way: the effect
 * receives them on success, and they are deleted on refusal. The filter is initialized before the
 * effect is constructed around it.
 */
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

#include "PluginsFilters/ProductEntryFunctions.h"
#include "Vexlo/AppEngine/AppEngineFactories.h"
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"
#include "Vexlo/Audio/Plugin/AudioPluginConfig.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/Plugin/CustomPluginGUI.h"
#include "Vexlo/Audio/PluginHost/PluginHostFactories.h"
#include "Vexlo/DataModel/DataModelFactories.h"
#include "Vexlo/Math/MathFactories.h"

namespace VexloExt::VSTPlugin {

namespace VST2 = Platform::VST2;

namespace {

// A missing callback gives 0, just like a host that does not answer, so callers need a single test
// for both.
intptr_t AskHostVersion(VST2::HostCallbackFunction host) {
  return host != nullptr ? host(nullptr, VST2::audioMasterVersion, 0, 0, nullptr, 0.0f) : 0;
}

// Deleting null does nothing, so this also serves a description of which only one object was made.
void ReleaseDescription(const CPluginDescription& description) {
  delete description.filter;
  delete description.gui;
}

}  // namespace

// The static local runs the registration on the first call only, even with several threads
// arriving at once; later calls get the stored result.
bool RegisterPluginFactories() {
  // Each runs even when an earlier one reports a failure.
  static const bool registered = [] {
    bool all = Vexlo::Math::AreMathFactoriesRegistered();
    // The call stands to the left of && on purpose: the other way round, an earlier false would
    // skip it.
    all = Vexlo::DataModel::AreDataModelFactoriesRegistered() && all;
    all = Vexlo::AppEngine::AreAppEngineFactoriesRegistered() && all;
    all = Vexlo::Audio::PluginHost::ArePluginHostFactoriesRegistered() && all;
    // Skins' scripts may open files of the skin's folder and of the user's
    // skins folder only.
    const char* userSkins = Vexlo::Audio::Plugin::GetAudioPluginConfig(PluginsFilters::GetPackageInfo())
                                .GetFilePaths()
                                .GetUserSkinsFolderPath();
    all = Vexlo::AppEngineAngelScript::RegisterAppScriptEngineFactory(userSkins) != nullptr && all;
    return all;
  }();
  return registered;
}

VST2::AEffect* VSTPluginEntry(VST2::HostCallbackFunction host) {
  if (AskHostVersion(host) == 0) return nullptr;
  RegisterPluginFactories();
  CVSTPlug* plug = CreatePluginInstance(host);
  return plug != nullptr ? plug->getAeffect() : nullptr;
}

// Makes a fresh filter and interface for each instance, so two instances in one host do not share
// them.
CVSTPlug* CreatePluginInstance(VST2::HostCallbackFunction host) {
  const int32_t uniqueID = PluginsFilters::GetUniqueID();
  CPluginDescription description;
  description.filter = PluginsFilters::CreateFilter();
  description.gui = PluginsFilters::CreatePluginGUI();
  description.productInfo = PluginsFilters::GetProductInfo();
  description.packageInfo = PluginsFilters::GetPackageInfo();
  description.outputRefreshRate = PluginsFilters::GetDefaultOutputRefreshRate();
  description.options = PluginsFilters::GetPluginOptions();
  return CreateVSTPlug(host, uniqueID, description);
}

// Asks for the host's version again because it can be called without going through VSTPluginEntry.
CVSTPlug* CreateVSTPlug(VST2::HostCallbackFunction host, int32_t uniqueID,
                        const CPluginDescription& description) {
  // Nobody else will free what the product made for an instance that is
  // not created.
  if (description.filter == nullptr || AskHostVersion(host) == 0) {
    ReleaseDescription(description);
    return nullptr;
  }
  // Every input at its default before the effect reads the parameters.
  Vexlo::Audio::DSP::CProcessSetup setup;
  setup.resetToDefaults = true;
  setup.maxBlockSize = -1;
  setup.variationSets = 2;
  setup.ioConfigurationIndex = -1;
  setup.inputCount = -1;
  setup.outputCount = -1;
  description.filter->Initialize(setup, 44100.0);

  auto* plug = new CVSTPlug(host, description);
  // Set before the effect is returned, so the host never sees the record without its identifier.
  plug->setUniqueID(uniqueID);
  return plug;
}

}  // namespace VexloExt::VSTPlugin
