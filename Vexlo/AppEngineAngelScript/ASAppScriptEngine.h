#pragma once
// The script engine of a skin: it gathers the skin's script files and
// sections, turns inline script text into commands, and makes the objects
// the skin model exposes to scripts visible as global variables of types of
// the namespace "Vx", named by the first parts of their dotted ids (the
// further parts are members). The variables are proxies laid out in blocks;
// collections keep one block per element and follow their count. The skin
// model owns one engine per top-level model and drives it; nothing else
// does.
//
// Everything runs on the skin's thread (the GUI thread), except the
// collections' count notifications, which may come from any thread: a
// change completed off that thread has its rebinding posted to it through
// the skin's invoker.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Vexlo/AngelScriptEngine/ASCommand.h"
#include "Vexlo/AngelScriptEngine/ASEngine.h"
#include "Vexlo/AppEngine/AppScriptEngine.h"
#include "Vexlo/AppEngineAngelScript/ASModelLayout.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::AppEngineAngelScript {

class CASAppScriptEngine : public AppEngine::IAppScriptEngine {
 public:
  // userSkinsFolder (may be null) is, with the skin's own folder, where the
  // script type file may open files.
  explicit CASAppScriptEngine(const char* userSkinsFolder = nullptr);
  ~CASAppScriptEngine() override;
  CASAppScriptEngine(const CASAppScriptEngine&) = delete;
  CASAppScriptEngine& operator=(const CASAppScriptEngine&) = delete;

  // Disconnects, creates the script engine with log as its message log and
  // registers the base script types; false when any step failed.
  bool Init(Core::IMessageLog* log);

  // Ends everything a skin set up: commands not built yet lose their entry
  // (none is destroyed), every proxy is disconnected (scripts still holding
  // some find them dead), the script engine is released. No script runs
  // until the next Init.
  void Disconnect() override;

  void SetSkinContext(const char* skinFolder, System::IThreadInvoker* invoker) override;
  // Both give true. Ids that are not script identifiers (or are taken by the
  // engine's own globals, or were declared before) are not visible.
  bool DeclareModel(const AppEngine::IConstSkinDynamicObjectsDictionary& objects) override;
  bool BindModel(const AppEngine::IConstSkinDynamicObjectsDictionary& objects) override;

  bool AddScriptFile(const char* path, Core::IMessageLog* log) override;
  bool AddScriptSection(const char* name, const char* text, Core::IMessageLog* log) override;
  bool LoadLibrary(const char* name) override;
  // A command whose script the next Build compiles; every whole-word "this"
  // of the script stands for ownerPath. The command may be destroyed at any
  // time; until the next Build or Disconnect it is one of the pending ones.
  Core::ICommand* CreateCommand(const char* script, const char* ownerPath, const char* filePath,
                                int32_t line) override;
  // Builds the module once, then compiles the pending commands; a command
  // that does not compile keeps no script and does nothing when run.
  bool Build(Core::IMessageLog* log) override;

  AngelScriptEngine::CASEngine& GetScriptEngine() { return m_engine; }
  int GetClassCount() const { return m_classCounter; }
  int GetPendingChangeCount() const { return m_pendingChanges.load(); }

  // The text of a command: each whole-word "this" replaced by ownerPath
  // (occurrences in literals and comments too); unchanged without owner.
  static std::string ReplaceThis(const char* code, const char* ownerPath);

 private:
  class CCommand;
  struct CPendingCommand {
    std::string code;
    std::string sectionName;
    int32_t line;
    CCommand* command;
  };
  struct CGlobal {
    std::string name;
    std::shared_ptr<const CASLayout> layout;
    std::size_t offset;
  };
  // The variables bound by one BindModel and their block (one reference).
  struct CRoot {
    CASProxyBlock* block;
    std::vector<CGlobal> globals;
  };
  // What a posted rebinding finds: the engine, or null once withdrawn.
  struct CRebindPost {
    std::atomic<CASAppScriptEngine*> engine;
  };
  class CPostedRebind;

  void ForgetCommand(CCommand* command);
  void OnCountChanging();
  void OnCountChanged();
  void Rebind();

  AngelScriptEngine::CASEngine m_engine;
  Core::CCharString m_userSkinsFolder;
  System::IThreadInvoker* m_invoker = nullptr;
  int m_classCounter = 0;
  CASLayoutCatalog m_layouts;
  // Declared, not bound yet.
  std::vector<CGlobal> m_declared;
  // Every top-level id declared since the last Disconnect: a global is
  // registered once per engine.
  std::unordered_set<std::string> m_globalNames;
  std::vector<CRoot> m_roots;
  const AppEngine::IConstSkinDynamicObjectsDictionary* m_bound = nullptr;
  std::atomic<int> m_pendingChanges{0};
  Core::TCommand<CASAppScriptEngine> m_changingCommand{this, &CASAppScriptEngine::OnCountChanging};
  Core::TCommand<CASAppScriptEngine> m_changedCommand{this, &CASAppScriptEngine::OnCountChanged};
  std::atomic<std::shared_ptr<CRebindPost>> m_post;
  std::vector<CPendingCommand> m_pending;
  bool m_built = false;
};

class CASAppScriptEngineFactory : public AppEngine::IAppScriptEngineFactory {
 public:
  explicit CASAppScriptEngineFactory(const char* userSkinsFolder = nullptr) : m_userSkinsFolder(userSkinsFolder) {}
  // A new engine without message log, or null when its Init failed.
  AppEngine::IAppScriptEngine* CreateScriptEngine() override;

 private:
  Core::CCharString m_userSkinsFolder;
};

// Makes one process-wide factory (on the first call; later calls keep it and
// its folder) and gives it to every top-level model from then on through
// SetAppScriptEngineFactory.
AppEngine::IAppScriptEngineFactory* RegisterAppScriptEngineFactory(const char* userSkinsFolder);

}  // namespace Vexlo::AppEngineAngelScript
