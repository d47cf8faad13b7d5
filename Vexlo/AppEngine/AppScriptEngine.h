#pragma once
// What the skin model needs of a script engine, and the seam through which
// the script binding makes its engines available to the models that the
// plug-in and the skins create. The model only creates, disconnects and
// deletes engines; everything else is driven by the model's build steps.

#include <cstdint>

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::System {
class IThreadInvoker;
}

namespace Vexlo::AppEngine {

class IScriptLoader {
 public:
  virtual bool AddScriptFile(const char* path, Core::IMessageLog* log) = 0;
  virtual bool AddScriptSection(const char* name, const char* text, Core::IMessageLog* log) = 0;
  // Libraries of native functions offered to scripts, by name.
  virtual bool LoadLibrary(const char* name) = 0;
  // A command (owned by the caller) that runs the script text each time it
  // is executed, once the next Build has compiled it; ownerPath stands for
  // "this" in the text and may be null. Null when no command can be made.
  virtual Core::ICommand* CreateCommand(const char* script, const char* ownerPath, const char* filePath,
                                        int32_t line) = 0;
  // True when every script and every command compiled.
  virtual bool Build(Core::IMessageLog* log) = 0;
  virtual ~IScriptLoader() = default;
};

// Deleted through its IDisconnect base by the model that created it.
class IAppScriptEngine : public virtual Core::IDisconnect, public virtual IScriptLoader {
 public:
  ~IAppScriptEngine() override = default;
  // The folder of the skin's files and the invoker of the skin's thread (the
  // one scripts run on), given before DeclareModel; either may be null.
  virtual void SetSkinContext(const char* /*skinFolder*/, System::IThreadInvoker* /*invoker*/) {}
  // Declares script objects for the objects of a dictionary (before the
  // scripts compile), then binds them to the objects of a dictionary with
  // the same identifiers and kinds.
  virtual bool DeclareModel(const IConstSkinDynamicObjectsDictionary& objects) = 0;
  virtual bool BindModel(const IConstSkinDynamicObjectsDictionary& objects) = 0;
};

class IAppScriptEngineFactory {
 public:
  // A new engine owned by the caller, or null.
  virtual IAppScriptEngine* CreateScriptEngine() = 0;
  virtual ~IAppScriptEngineFactory() = default;
};

// The factory that top-level models are given; null until the script
// binding registers one (a build without scripts keeps null, and its skins
// load without scripts). The factory is not owned and must outlive every
// model given it. Safe to call from any thread; answers the previous one.
IAppScriptEngineFactory* SetAppScriptEngineFactory(IAppScriptEngineFactory* factory);
IAppScriptEngineFactory* GetAppScriptEngineFactory();

}  // namespace Vexlo::AppEngine
