#pragma once
// A built plug-in module opened as a host opens it, with the effects made
// from its entry closed when the object goes. The module itself stays
// loaded: the bundles of the plug-ins it hosted stay loaded for the process,
// and so do its records of them.

#include <dlfcn.h>

#include <string>
#include <vector>

#include "VSTPlugin/TestHost.h"

namespace VSTPluginTesting {

class CDeliverableModule {
 public:
  explicit CDeliverableModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) error_ = dlerror();
  }
  ~CDeliverableModule() {
    for (VST2::AEffect* effect : effects_) Close(effect);
  }
  CDeliverableModule(const CDeliverableModule&) = delete;
  CDeliverableModule& operator=(const CDeliverableModule&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // Null when the entry made none; a host must exist (CTestHost).
  VST2::AEffect* Create() {
    auto entry = handle_ != nullptr
                     ? reinterpret_cast<VST2::EntryFunction>(dlsym(handle_, "VSTPluginMain"))
                     : nullptr;
    VST2::AEffect* effect = entry != nullptr ? entry(&CTestHost::Callback) : nullptr;
    if (effect != nullptr) effects_.push_back(effect);
    return effect;
  }
  // Closes one now.
  void CloseNow(VST2::AEffect* effect) {
    std::erase(effects_, effect);
    Close(effect);
  }

 private:
  void* handle_;
  std::string error_;
  std::vector<VST2::AEffect*> effects_;
};

}  // namespace VSTPluginTesting
