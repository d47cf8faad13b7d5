/*
 * Turns a skin's objects and script text into something scripts can run on, in phases.
 * DeclareModel registers script types and remembers each global with its layout; BindModel places
 * those globals in one block, constructs their proxies and registers their addresses; Build then
 * builds the module and compiles the commands gathered by CreateCommand. Collections report count
 * changes through two commands held here, and when the last overlapping change ends, Rebind fills
 * in new elements from the dictionary last given to BindModel. Init must come first: without a
 * script engine DeclareModel and BindModel register nothing and still give true.
 */
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"

#include <angelscript.h>

#include <cstring>

#include "Vexlo/AngelScriptEngine/ASGlobalNames.h"
#include "Vexlo/AppEngineAngelScript/ASProxyTypes.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::AppEngineAngelScript {

// A command that leaves the engine's pending list when it is destroyed
// before the next Build compiled it.
class CASAppScriptEngine::CCommand : public AngelScriptEngine::CASCommand {
 public:
  explicit CCommand(CASAppScriptEngine& engine) : m_pendingIn(&engine) {}
  ~CCommand() override {
    if (m_pendingIn) m_pendingIn->ForgetCommand(this);
  }
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  // Called once the entry has been taken off the list, so that the destructor no longer reaches
  // back to an engine that may be gone by then.
  void LeavePending() { m_pendingIn = nullptr; }

 private:
  CASAppScriptEngine* m_pendingIn;
};

// Carries a rebinding to the invoker's thread. It shares the post instead of pointing at the
// engine, because it may still be queued when the engine disconnects or is destroyed; a null
// engine in the post then makes it do nothing.
class CASAppScriptEngine::CPostedRebind : public Core::ICommand {
 public:
  explicit CPostedRebind(std::shared_ptr<CRebindPost> post) : m_post(std::move(post)) {}
  void Execute() override {
    CASAppScriptEngine* engine = m_post->engine.load();
    // A change that began since will rebind when it completes.
    if (engine && engine->m_pendingChanges.load() == 0) engine->Rebind();
  }

 private:
  std::shared_ptr<CRebindPost> m_post;
};

namespace {

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

using RegisterBase = bool (*)(AngelScript::asIScriptEngine*, const char*);

// A conversion may only name a type registered before it.
constexpr RegisterBase kBaseTypes[] = {
    RegisterObjectProxy,   RegisterEventProxy,        RegisterConstParamProxy, RegisterParamProxy,
    RegisterConstCurveProxy, RegisterCurveProxy,      RegisterConstSurfaceProxy, RegisterSurfaceProxy,
    RegisterConstStringProxy, RegisterStringProxy,    RegisterActionProxy,
};

}  // namespace

CASAppScriptEngine::CASAppScriptEngine(const char* userSkinsFolder)
    : m_userSkinsFolder(userSkinsFolder), m_post(std::make_shared<CRebindPost>()) {
  m_post.load()->engine = this;
  m_engine.SetFileFolders(nullptr, userSkinsFolder);
}

CASAppScriptEngine::~CASAppScriptEngine() {
  Disconnect();
  // Disconnect has just put a fresh post naming this engine in place, so that one must be
  // withdrawn too.
  m_post.load()->engine = nullptr;
}

bool CASAppScriptEngine::Init(Core::IMessageLog* log) {
  Disconnect();
  if (!m_engine.Create(log)) return false;
  bool registered = true;
  // The registration stands left of the &&, so a type that fails does not keep the later ones from
  // being tried.
  for (RegisterBase registerType : kBaseTypes) registered = registerType(m_engine.GetEngine(), nullptr) && registered;
  return registered;
}

void CASAppScriptEngine::Disconnect() {
  m_built = false;
  std::vector<CPendingCommand> pending;
  pending.swap(m_pending);
  for (CPendingCommand& entry : pending) {
    entry.command->LeavePending();
    entry.command->SetScript(nullptr, 0);
  }
  // Rebindings posted before now find nothing to do.
  std::shared_ptr<CRebindPost> fresh = std::make_shared<CRebindPost>();
  fresh->engine = this;
  m_post.exchange(std::move(fresh))->engine = nullptr;

  std::vector<CRoot> roots;
  roots.swap(m_roots);
  // The blocks of all roots are disconnected before the first is released, so no release happens
  // while another root still has live proxies.
  for (CRoot& root : roots) root.block->DisconnectAll();
  for (CRoot& root : roots) root.block->Release();
  m_declared.clear();
  m_globalNames.clear();
  m_layouts.Clear();
  m_bound = nullptr;
  m_pendingChanges = 0;
  m_engine.ReleaseEngine();
}

void CASAppScriptEngine::SetSkinContext(const char* skinFolder, System::IThreadInvoker* invoker) {
  m_engine.SetFileFolders(skinFolder, m_userSkinsFolder.GetString());
  m_invoker = invoker;
}

bool CASAppScriptEngine::DeclareModel(const AppEngine::IConstSkinDynamicObjectsDictionary& objects) {
  AngelScript::asIScriptEngine* engine = m_engine.GetEngine();
  if (!engine) return true;
  const CASObjectTree tree(objects);
  const AngelScriptEngine::CASGlobalNames taken(*engine);
  CASModelDeclarer declarer(*engine, m_classCounter, m_layouts);
  for (const auto& [name, child] : tree.GetRoot().GetNamedChildren()) {
    // Asked first: the engine refuses a taken or malformed global name, and
    // one refusal fails its whole configuration.
    if (m_globalNames.count(name) || !AngelScriptEngine::IsScriptIdentifier(name.c_str()) || taken.IsTaken(name))
      continue;
    std::shared_ptr<const CASLayout> layout = declarer.Declare(*child);
    // An object without a layout, such as a collection that has no elements yet, is not noted in
    // m_globalNames, so a later call can still declare it.
    if (!layout) continue;
    m_globalNames.insert(name);
    m_declared.push_back({name, std::move(layout), 0});
  }
  return true;
}

bool CASAppScriptEngine::BindModel(const AppEngine::IConstSkinDynamicObjectsDictionary& objects) {
  // Kept as a bare pointer that Rebind reads later, so the dictionary must live until the next
  // BindModel or Disconnect. It is stored even when nothing new was declared.
  m_bound = &objects;
  std::vector<CGlobal> declared;
  declared.swap(m_declared);
  AngelScript::asIScriptEngine* engine = m_engine.GetEngine();
  if (!engine || declared.empty()) return true;

  // A name given out since the declaration (a library loaded) stays the
  // library's.
  AngelScriptEngine::CASGlobalNames taken(*engine);
  CRoot root{nullptr, {}};
  std::size_t size = 0;
  for (CGlobal& global : declared) {
    if (taken.IsTaken(global.name)) continue;
    // Offsets are given only to names that stay, so a dropped name leaves no gap: sizes 24 and 40
    // get offsets 0 and 24 in a block of 64.
    global.offset = size;
    size += global.layout->size;
    root.globals.push_back(std::move(global));
  }
  if (root.globals.empty()) return true;

  const CASObjectTree tree(objects);
  const CASCollectionCommands commands{&m_changingCommand, &m_changedCommand};
  root.block = new CASProxyBlock(size);
  for (const CGlobal& global : root.globals) {
    BindLayout(tree.GetRoot().FindNamed(global.name), *global.layout, *root.block, global.offset, commands);
    const std::string declaration = std::string(kProxyNamespace) + "::" + global.layout->typeName + " " + global.name;
    engine->RegisterGlobalProperty(declaration.c_str(), root.block->GetAt(global.offset));
  }
  m_roots.push_back(std::move(root));
  return true;
}

void CASAppScriptEngine::Rebind() {
  if (!m_bound || m_roots.empty()) return;
  const CASObjectTree tree(*m_bound);
  const CASCollectionCommands commands{&m_changingCommand, &m_changedCommand};
  for (CRoot& root : m_roots)
    for (const CGlobal& global : root.globals)
      RebindLayout(tree.GetRoot().FindNamed(global.name), *global.layout, *root.block, global.offset, commands);
}

void CASAppScriptEngine::OnCountChanging() { ++m_pendingChanges; }

void CASAppScriptEngine::OnCountChanged() {
  // Never below 0: a proxy bound between the two notifications of one
  // change reports only the second.
  int previous = m_pendingChanges.load();
  // A failed exchange reloads previous, so the loop ends either after one successful decrement or
  // on 0.
  while (previous > 0 && !m_pendingChanges.compare_exchange_weak(previous, previous - 1)) {
  }
  // previous is the count before this decrement: of two overlapping changes the first to complete
  // sees 2 and leaves, the second sees 1 and rebinds. A 0 rebinds as well.
  if (previous > 1) return;
  if (m_invoker && !m_invoker->IsInvokerThread()) {
    m_invoker->Post(new CPostedRebind(m_post.load()), true);
    return;
  }
  Rebind();
}

bool CASAppScriptEngine::AddScriptFile(const char* path, Core::IMessageLog* log) {
  return m_engine.AddScriptFile(path, log);
}

bool CASAppScriptEngine::AddScriptSection(const char* name, const char* text, Core::IMessageLog* log) {
  return m_engine.AddScriptSection(name, text, log);
}

bool CASAppScriptEngine::LoadLibrary(const char* name) { return m_engine.LoadLibrary(name); }

std::string CASAppScriptEngine::ReplaceThis(const char* code, const char* ownerPath) {
  if (!code) return std::string();
  if (!ownerPath || !*ownerPath) return code;
  const std::size_t length = std::strlen(code);
  std::string text;
  text.reserve(length);
  std::size_t i = 0;
  while (i < length) {
    // Near the end strncmp stops at the terminator, so it does not read past the text.
    if (std::strncmp(code + i, "this", 4) != 0) {
      text += code[i++];
      continue;
    }
    // Only a match with no identifier character on either side is replaced: with the owner Panel,
    // "this.x = thisValue" becomes "Panel.x = thisValue".
    const bool joinedBefore = i > 0 && IsIdentifierCharacter(code[i - 1]);
    const bool joinedAfter = i + 4 < length && IsIdentifierCharacter(code[i + 4]);
    if (joinedBefore || joinedAfter)
      text.append(code + i, 4);
    else
      text += ownerPath;
    i += 4;
  }
  return text;
}

Core::ICommand* CASAppScriptEngine::CreateCommand(const char* script, const char* ownerPath, const char* filePath,
                                                  int32_t line) {
  auto* command = new CCommand(*this);
  m_pending.push_back({ReplaceThis(script, ownerPath), filePath ? filePath : "", line, command});
  return command;
}

void CASAppScriptEngine::ForgetCommand(CCommand* command) {
  for (auto entry = m_pending.begin(); entry != m_pending.end(); ++entry)
    if (entry->command == command) {
      m_pending.erase(entry);
      return;
    }
}

bool CASAppScriptEngine::Build(Core::IMessageLog* log) {
  if (!m_built) {
    // Set before the attempt, so a failed build is not repeated; the pending commands then stay in
    // the list, and the next call goes straight to compiling them.
    m_built = true;
    if (!m_engine.BuildScripts(log)) return false;
  }
  bool compiled = true;
  std::vector<CPendingCommand> pending;
  pending.swap(m_pending);
  for (CPendingCommand& entry : pending) {
    entry.command->LeavePending();
    if (entry.command->HasScript()) continue;
    AngelScriptEngine::IASScript* script =
        m_engine.Compile(entry.code.c_str(), log, entry.sectionName.c_str(), entry.line);
    entry.command->SetScript(script, 1);
    // A command that fails does not stop the rest; it only turns the result false.
    compiled = script != nullptr && compiled;
  }
  return compiled;
}

AppEngine::IAppScriptEngine* CASAppScriptEngineFactory::CreateScriptEngine() {
  auto* engine = new CASAppScriptEngine(m_userSkinsFolder.GetString());
  if (engine->Init(nullptr)) return engine;
  delete engine;
  return nullptr;
}

AppEngine::IAppScriptEngineFactory* RegisterAppScriptEngineFactory(const char* userSkinsFolder) {
  static CASAppScriptEngineFactory factory(userSkinsFolder);
  AppEngine::SetAppScriptEngineFactory(&factory);
  return &factory;
}

}  // namespace Vexlo::AppEngineAngelScript
