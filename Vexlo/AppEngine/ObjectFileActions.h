#pragma once
// The custom actions "SaveObject", "LoadObject", "DisplayObjectSaveDialog"
// and "DisplayObjectLoadDialog": the value of one model object in an object
// file (root "Export", "applicative_type", "data_type", "content") at a
// path the skin gives, relative to its root folders, or that the user
// chooses in a dialog.

#include <string>

#include "Vexlo/AppEngine/CustomActionSupport.h"

class CLoadObjectAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  CLoadObjectAction(const char* objectId, const char* filePathStringId);

  void SetApplicativeType(const std::string& type) { m_applicativeType = type; }
  // Normalised.
  void SetFilePath(const std::string& path);
  void SetRootPathIndexParamId(const std::string& id) { m_rootPathIndexParamId = id; }
  void SetRootPaths(Vexlo::AppEngine::RootPaths roots) { m_rootPaths = std::move(roots); }

  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  void Execute() override { Load(); }
  // True when the file was read into the object; a failure has shown its
  // alert. A file read without an object to read it into does nothing.
  bool Load();

 private:
  std::string m_applicativeType;
  std::string m_filePath;
  std::string m_rootPathIndexParamId;
  Vexlo::AppEngine::RootPaths m_rootPaths;
  Vexlo::Runtime::IDynamicObject* m_object = nullptr;
  Vexlo::AppEngine::ParamKind::W* m_alive = nullptr;
  Vexlo::AppEngine::StringKind::R* m_filePathString = nullptr;
  Vexlo::AppEngine::ParamKind::R* m_rootPathIndexParam = nullptr;
  std::string m_objectId;
  std::string m_filePathStringId;
};

class CSaveObjectAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  CSaveObjectAction(const char* objectId, const char* filePathStringId);

  void SetApplicativeType(const std::string& type) { m_applicativeType = type; }
  void SetFilePath(const std::string& path);
  void SetRootPathIndexParamId(const std::string& id) { m_rootPathIndexParamId = id; }
  void SetRootPaths(Vexlo::AppEngine::RootPaths roots) { m_rootPaths = std::move(roots); }

  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  void Execute() override { Save(); }
  // True when the file was written. A relative path that leaves its root,
  // or an existing file that is no object file, is refused; every failure
  // with an object to save shows the alert.
  bool Save();

 private:
  std::string m_applicativeType;
  std::string m_filePath;
  std::string m_rootPathIndexParamId;
  Vexlo::AppEngine::RootPaths m_rootPaths;
  Vexlo::Runtime::IDynamicObject* m_object = nullptr;
  Vexlo::AppEngine::StringKind::R* m_filePathString = nullptr;
  Vexlo::AppEngine::ParamKind::R* m_rootPathIndexParam = nullptr;
  std::string m_objectId;
  std::string m_filePathStringId;
};

// What the two dialog actions share around the action they embed.
class CObjectFileDialogSettings {
 public:
  void SetTreatPackagesAsFolders(bool treat) { treatPackagesAsFolders = treat; }
  void SetTitle(const std::string& text) { title = text; }
  void SetDefaultPath(const std::string& path);
  void SetResultParamId(const std::string& id) { resultParamId = id; }
  void SetFileTypes(const std::string& types) { fileTypes = types; }

 protected:
  bool treatPackagesAsFolders = true;
  std::string title;
  std::string defaultPath;
  std::string resultParamId;
  std::string fileTypes = "*";
  Vexlo::AppEngine::ParamKind::W* resultParam = nullptr;
};

class CLaunchObjectLoadDialogAction : public Vexlo::AppEngine::CBaseCustomAction, public CObjectFileDialogSettings {
 public:
  explicit CLaunchObjectLoadDialogAction(const char* objectId);
  CLoadObjectAction& GetLoadAction() { return m_load; }

  // The embedded action reports on the same log.
  Vexlo::Core::IMessageLog* SetMessageLog(Vexlo::Core::IMessageLog* log) override;
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  // The result: 1 loaded, 0 cancelled, -1 chosen but not loaded.
  void Execute() override;

 private:
  CLoadObjectAction m_load;
};

class CLaunchObjectSaveDialogAction : public Vexlo::AppEngine::CBaseCustomAction, public CObjectFileDialogSettings {
 public:
  explicit CLaunchObjectSaveDialogAction(const char* objectId);
  CSaveObjectAction& GetSaveAction() { return m_save; }

  Vexlo::Core::IMessageLog* SetMessageLog(Vexlo::Core::IMessageLog* log) override;
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  // The result: 1 saved, 0 cancelled, -1 chosen but not saved.
  void Execute() override;

 private:
  CSaveObjectAction m_save;
  std::string m_defaultExtension;
};

class CLoadObjectActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

class CSaveObjectActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

class CLaunchObjectLoadDialogActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

class CLaunchObjectSaveDialogActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

namespace Vexlo::AppEngine {
// Sets "alive" to 0 for as long as it lives, when it is given and not 0,
// so that polled objects sleep while a value is written into the model;
// puts 1 back afterwards. Set directly: no gesture.
class CAliveSleep {
 public:
  explicit CAliveSleep(ParamKind::W* alive);
  ~CAliveSleep();
  CAliveSleep(const CAliveSleep&) = delete;
  CAliveSleep& operator=(const CAliveSleep&) = delete;

 private:
  ParamKind::W* m_alive = nullptr;
};
}  // namespace Vexlo::AppEngine
