#pragma once
// A test host with instances of the test edition made through the wrapper's
// entry, closed again when the test ends.

#include <gtest/gtest.h>

#include <vector>

#include "VSTPlugin/TestEdition.h"
#include "VSTPlugin/TestHost.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace VSTPluginTesting {

class VSTPluginTest : public ::testing::Test {
 protected:
  VSTPluginTest() { ResetEditionConfig(); }
  ~VSTPluginTest() override {
    for (VST2::AEffect* effect : effects_) Close(effect);
  }

  // Null when the wrapper made none.
  VST2::AEffect* Create() {
    VST2::AEffect* effect = VexloExt::VSTPlugin::VSTPluginEntry(&CTestHost::Callback);
    if (effect != nullptr) effects_.push_back(effect);
    return effect;
  }
  // Created and started as a host starts a plug-in.
  VST2::AEffect* CreateStarted(int32_t blockSize = 512) {
    VST2::AEffect* effect = Create();
    if (effect != nullptr) Start(effect, 44100.0f, blockSize);
    return effect;
  }
  static VexloExt::VSTPlugin::CVSTPlug& Plug(VST2::AEffect* effect) {
    return *static_cast<VexloExt::VSTPlugin::CVSTPlug*>(
        static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
  }
  // Closes one before the test ends.
  void CloseNow(VST2::AEffect* effect) {
    std::erase(effects_, effect);
    Close(effect);
  }

  CTestHost host;

 private:
  std::vector<VST2::AEffect*> effects_;
};

}  // namespace VSTPluginTesting
