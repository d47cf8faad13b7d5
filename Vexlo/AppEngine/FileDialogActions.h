#pragma once
// The custom actions "DisplayFileOpenDialog", "DisplayFileSaveDialog" and
// "DisplayFolderSelectDialog": a file-system dialog that starts where the
// skin's stored path points and writes the choice back into model objects,
// relative to the skin's root folders when it lies under one, so that a
// stored path survives the files moving with their roots.

#include <string>

#include "Vexlo/AppEngine/CustomActionSupport.h"

namespace Vexlo::GUI::Dialogs {
class CFileDialog;
}

class CLaunchFileDialogAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  using RootPaths = Vexlo::AppEngine::RootPaths;

  CLaunchFileDialogAction(const char* filePathStringId, const char* fileTypes);

  void SetTreatPackagesAsFolders(bool treat) { m_treatPackagesAsFolders = treat; }
  void SetTitle(const std::string& title) { m_title = title; }
  void SetRootPaths(RootPaths roots) { m_rootPaths = std::move(roots); }
  // Normalised.
  void SetDefaultPath(const std::string& path);
  void SetFileNameStringId(const std::string& id) { m_fileNameStringId = id; }
  void SetResultParamId(const std::string& id) { m_resultParamId = id; }
  void SetRootPathIndexParamId(const std::string& id) { m_rootPathIndexParamId = id; }

  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;

 protected:
  // Proposes the stored location, runs the dialog and stores the choice.
  void RunDialog(Vexlo::GUI::Dialogs::CFileDialog& dialog);
  const std::string& GetFileTypes() const { return m_fileTypes; }

  bool m_openDialog = false;

 private:
  // The folder the dialog opens in when the stored path is not found: the
  // default path, else a root; created when missing. Empty when there is
  // none or it cannot be made.
  std::string InitialFolder(int rootIndex);

  bool m_treatPackagesAsFolders = true;
  std::string m_title;
  RootPaths m_rootPaths;
  std::string m_defaultPath;
  std::string m_fileNameStringId;
  std::string m_resultParamId;
  std::string m_rootPathIndexParamId;
  Vexlo::AppEngine::StringKind::W* m_filePathString = nullptr;
  Vexlo::AppEngine::StringKind::W* m_fileNameString = nullptr;
  Vexlo::AppEngine::ParamKind::W* m_resultParam = nullptr;
  Vexlo::AppEngine::ParamKind::W* m_rootPathIndexParam = nullptr;
  std::string m_filePathStringId;
  std::string m_fileTypes;
};

class CLaunchFileOpenDialogAction : public CLaunchFileDialogAction {
 public:
  using CLaunchFileDialogAction::CLaunchFileDialogAction;
  void Execute() override;
};

class CLaunchFileSaveDialogAction : public CLaunchFileDialogAction {
 public:
  using CLaunchFileDialogAction::CLaunchFileDialogAction;
  // Also takes the default extension from the file types.
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Execute() override;

 private:
  std::string m_defaultExtension;
};

class CLaunchFolderSelectDialogAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  CLaunchFolderSelectDialogAction(const char* folderStringId, Vexlo::AppEngine::RootPaths roots);
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override { m_folderString = nullptr; }
  void Execute() override;

 private:
  Vexlo::AppEngine::RootPaths m_rootPaths;
  Vexlo::AppEngine::StringKind::W* m_folderString = nullptr;
  std::string m_folderStringId;
};

// The open and save factories read the same attributes; each makes its own
// action.
class CLaunchFileDialogActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;

 protected:
  virtual CLaunchFileDialogAction* CreateDialogAction(const Vexlo::Containers::IConstNamedAttributes& attributes,
                                                      const char* filePathStringId,
                                                      const char* fileTypes) const = 0;
};

class CLaunchFileOpenDialogActionFactory : public CLaunchFileDialogActionFactory {
 protected:
  CLaunchFileDialogAction* CreateDialogAction(const Vexlo::Containers::IConstNamedAttributes& attributes,
                                              const char* filePathStringId, const char* fileTypes) const override;
};

class CLaunchFileSaveDialogActionFactory : public CLaunchFileDialogActionFactory {
 protected:
  CLaunchFileDialogAction* CreateDialogAction(const Vexlo::Containers::IConstNamedAttributes& attributes,
                                              const char* filePathStringId, const char* fileTypes) const override;
};

class CLaunchFolderSelectDialogActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

namespace Vexlo::AppEngine {
// The first of the ';'-separated patterns without its "*."s; empty for
// "*", "*.*" or none. What a save dialog adds to a name typed without one.
std::string DefaultExtensionOf(const std::string& fileTypes);
// Opens the folder, creating it with its missing parents first; false,
// logged, when it is missing and cannot be made.
bool EnsureDialogFolder(const std::string& folder, Core::IMessageLog* log);
// Runs the dialog modally; true with the chosen path when one was chosen.
bool RunFileDialog(GUI::Dialogs::CFileDialog& dialog, std::string& chosen);
}  // namespace Vexlo::AppEngine
