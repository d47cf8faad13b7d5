#include "Vexlo/AppEngine/AppScriptEngine.h"

#include <atomic>

namespace Vexlo::AppEngine {

namespace {

// Registered by the plug-in's start-up, read by the threads that build
// models.
std::atomic<IAppScriptEngineFactory*> g_factory{nullptr};

}  // namespace

IAppScriptEngineFactory* SetAppScriptEngineFactory(IAppScriptEngineFactory* factory) {
  return g_factory.exchange(factory);
}

IAppScriptEngineFactory* GetAppScriptEngineFactory() { return g_factory.load(); }

}  // namespace Vexlo::AppEngine
