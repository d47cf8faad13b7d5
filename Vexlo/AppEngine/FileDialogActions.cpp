/*
 * Runs file and folder dialogs for skin actions and stores what the user picks. The factories turn
 * attributes into an action, Attach resolves the configured ids to writable model objects, and
 * Execute reads the starting location from them, runs the dialog modally and writes the choice
 * back; Detach drops the pointers. The open and save actions share RunDialog and differ in the
 * dialog object, the open flag and the default extension. A model pointer that is null just skips
 * its own reading or writing.
 */
#include "Vexlo/AppEngine/FileDialogActions.h"

#include <memory>

#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/System/FileSystem.h"

// The action classes live outside the framework's namespaces; their bodies
// name its parts through using-directives of their own, since one at file
// scope would reach into the next file of a unity batch.

namespace Vexlo::AppEngine {

// For "*.wav;*.aif" the part before the ';' is "*.wav", which becomes "wav". "*.*" shrinks to "*",
// which counts as no extension.
std::string DefaultExtensionOf(const std::string& fileTypes) {
  std::string first = fileTypes.substr(0, fileTypes.find(';'));
  for (size_t at = first.find("*."); at != std::string::npos; at = first.find("*.")) first.erase(at, 2);
  return first == "*" ? std::string() : first;
}

bool EnsureDialogFolder(const std::string& folder, Core::IMessageLog* log) {
  // The creation is tried only when the folder does not exist yet, so an existing one is left as
  // it is.
  if (System::IsFolder(folder.c_str()) || System::CreateFolderRecursive(folder.c_str())) return true;
  LogActionProblem(log, "Could not create the folder " + folder + "; the dialog opens in its default folder.");
  return false;
}

bool RunFileDialog(GUI::Dialogs::CFileDialog& dialog, std::string& chosen) {
  char* output = nullptr;
  const bool confirmed = dialog.DoModal(nullptr, &output);
  // Takes over the returned buffer before the test below, so it is freed after a cancel too. On
  // false, chosen keeps its old content.
  std::unique_ptr<char[]> owned(output);
  if (!confirmed || !output) return false;
  chosen = output;
  return true;
}

}  // namespace Vexlo::AppEngine

CLaunchFileDialogAction::CLaunchFileDialogAction(const char* filePathStringId, const char* fileTypes)
    : m_filePathStringId(Vexlo::AppEngine::TextOrEmpty(filePathStringId)),
      m_fileTypes(Vexlo::AppEngine::TextOrEmpty(fileTypes)) {}

void CLaunchFileDialogAction::SetDefaultPath(const std::string& path) {
  m_defaultPath = Vexlo::AppEngine::NormalizedPath(path);
}

bool CLaunchFileDialogAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using Vexlo::AppEngine::AttachIfGiven;
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  bool attached = AttachIfGiven(connect, m_filePathStringId, log, "writable string", m_filePathString);
  // The call stands left of && so that it runs even when an earlier one failed: each id is tried,
  // and the result is true only if all succeeded.
  attached = AttachIfGiven(connect, m_fileNameStringId, log, "writable string", m_fileNameString) && attached;
  attached = AttachIfGiven(connect, m_resultParamId, log, "writable parameter", m_resultParam) && attached;
  attached =
      AttachIfGiven(connect, m_rootPathIndexParamId, log, "writable parameter", m_rootPathIndexParam) && attached;
  return attached;
}

void CLaunchFileDialogAction::Detach() {
  m_filePathString = nullptr;
  m_fileNameString = nullptr;
  m_resultParam = nullptr;
  m_rootPathIndexParam = nullptr;
}

// The default path wins over the roots. A negative index selects root 0; any other must be below
// the number of roots, which RunDialog ensures before calling.
std::string CLaunchFileDialogAction::InitialFolder(int rootIndex) {
  std::string folder = m_defaultPath;
  if (folder.empty() && !m_rootPaths.empty()) folder = m_rootPaths[rootIndex < 0 ? 0 : static_cast<size_t>(rootIndex)];
  if (folder.empty() || !Vexlo::AppEngine::EnsureDialogFolder(folder, GetMessageLog())) return std::string();
  return folder;
}

void CLaunchFileDialogAction::RunDialog(Vexlo::GUI::Dialogs::CFileDialog& dialog) {
  using namespace Vexlo::AppEngine;
  dialog.SetTreatPackagesAsFolders(m_treatPackagesAsFolders);
  int rootIndex = IndexOf(m_rootPathIndexParam);
  // An index beyond the list counts as no preference: with two roots, 2 becomes -1. This keeps the
  // indexing in tryRoot and InitialFolder in range.
  if (rootIndex >= static_cast<int>(m_rootPaths.size())) rootIndex = -1;
  const std::string fileName = m_fileNameString ? TextOrEmpty(m_fileNameString->GetValue()) : std::string();

  if (m_filePathString) {
    std::string path = NormalizedPath(TextOrEmpty(m_filePathString->GetValue()));
    bool located = false;
    if (!path.empty() && path[0] == '/') {
      // Only the folder has to exist, not the file, so a path to a file that is gone or not yet
      // saved still sets the starting place.
      located = Vexlo::System::IsFolder(FolderOf(path).c_str());
    } else if (!path.empty()) {
      // A stored relative path is found where its folder exists, under the
      // root it was chosen in first.
      auto tryRoot = [&](size_t index) {
        // The path is replaced only on success, so after a failed root the next one is joined to
        // the original relative text.
        const std::string joined = JoinedToRoot(m_rootPaths[index], path);
        if (!Vexlo::System::IsFolder(FolderOf(joined).c_str())) return false;
        path = joined;
        return true;
      };
      // With three roots and index 1, root 1 is tried first, then 0, 1 and 2 until one has the
      // folder.
      located = rootIndex >= 0 && tryRoot(static_cast<size_t>(rootIndex));
      for (size_t index = 0; !located && index < m_rootPaths.size(); ++index) located = tryRoot(index);
    }
    if (located) {
      dialog.SetInitialFile(path.c_str());
    } else {
      const std::string folder = InitialFolder(rootIndex);
      if (!folder.empty()) dialog.SetInitialDirectory(folder.c_str());
      // Only a save dialog gets a proposed name here. It comes from the stored path, or from the
      // file name string when the path yields none.
      if (!m_openDialog && (!path.empty() || !fileName.empty())) {
        std::string name = LastComponentOf(path);
        if (name.empty()) name = fileName;
        dialog.SetInitialFile(NormalizedPath(JoinedToRoot(folder, name)).c_str());
      }
    }
  }

  dialog.SetFilter(nullptr, m_fileTypes.c_str());
  dialog.SetTitle(m_title.c_str());
  dialog.SetOpenFlag(m_openDialog);
  // Stays 0 after a cancel and becomes 1 after a choice.
  double result = 0.0;
  std::string chosen;
  if (RunFileDialog(dialog, chosen)) {
    if (m_filePathString || m_rootPathIndexParam) {
      // Works on a copy because the call below rewrites its argument, while the file name further
      // down is taken from the full chosen path.
      std::string stored = chosen;
      const int index = MakeRelativeToRootPaths(m_rootPaths, stored);
      if (m_rootPathIndexParam) SetAsGesture(*m_rootPathIndexParam, index);
      if (m_filePathString) SetAsGesture(*m_filePathString, stored.c_str());
    }
    if (m_fileNameString) SetAsGesture(*m_fileNameString, BaseNameOf(chosen).c_str());
    result = 1.0;
  }
  // Written last and also after a cancel, so when the result changes to 1 the path, index and name
  // have already been stored.
  if (m_resultParam) SetAsGesture(*m_resultParam, result);
}

void CLaunchFileOpenDialogAction::Execute() {
  Vexlo::GUI::Dialogs::CFileOpenDialog dialog;
  // Must be set before RunDialog, which passes it to the dialog and uses it to leave out the
  // proposed file name.
  m_openDialog = true;
  RunDialog(dialog);
}

bool CLaunchFileSaveDialogAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  // Worked out here so that it is ready when Execute runs; the file types are fixed at
  // construction.
  m_defaultExtension = Vexlo::AppEngine::DefaultExtensionOf(GetFileTypes());
  return CLaunchFileDialogAction::Attach(connect);
}

void CLaunchFileSaveDialogAction::Execute() {
  Vexlo::GUI::Dialogs::CFileSaveDialog dialog;
  if (!m_defaultExtension.empty()) dialog.SetDefaultExtension(m_defaultExtension.c_str());
  RunDialog(dialog);
}

CLaunchFolderSelectDialogAction::CLaunchFolderSelectDialogAction(const char* folderStringId,
                                                                 Vexlo::AppEngine::RootPaths roots)
    : m_rootPaths(std::move(roots)), m_folderStringId(Vexlo::AppEngine::TextOrEmpty(folderStringId)) {}

bool CLaunchFolderSelectDialogAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  return Vexlo::AppEngine::AttachIfGiven(connect, m_folderStringId, GetMessageLog(), "writable string",
                                         m_folderString);
}

// Without an attached folder string the dialog still runs, but the choice is dropped.
void CLaunchFolderSelectDialogAction::Execute() {
  using namespace Vexlo::AppEngine;
  Vexlo::GUI::Dialogs::CFolderSelectDialog dialog;
  if (m_folderString) {
    std::string folder = NormalizedPath(TextOrEmpty(m_folderString->GetValue()));
    ResolveWithRootPaths(m_rootPaths, folder, true, -1);
    dialog.SetInitialFolder(folder.c_str());
  }
  char* output = nullptr;
  const bool confirmed = dialog.DoModal(nullptr, &output);
  // Owns the buffer before the early return, so no path out of the method leaks it.
  std::unique_ptr<char[]> owned(output);
  if (!confirmed || !output || !m_folderString) return;
  std::string stored = output;
  // The stored text may be relative to one of the roots. Unlike in RunDialog, the returned index
  // is not kept, as this action has no index parameter.
  MakeRelativeToRootPaths(m_rootPaths, stored);
  SetAsGesture(*m_folderString, stored.c_str());
}

// Sets up what open and save have in common; CreateDialogAction decides which class is made.
// Without "file_types" the pattern is "*", for which a save action has no default extension.
Vexlo::AppEngine::ICustomAction* CLaunchFileDialogActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  using namespace Vexlo::AppEngine;
  const char* fileTypes = attributes.GetValue("file_types");
  CLaunchFileDialogAction* action =
      CreateDialogAction(attributes, attributes.GetValue("file_path_string_id"), fileTypes ? fileTypes : "*");
  // Packages are treated as folders unless the attribute matches "false".
  action->SetTreatPackagesAsFolders(!Vexlo::Containers::AttributeEquals(attributes, "open_bundles", "false"));
  action->SetFileNameStringId(AttributeText(attributes, "file_name_string_id"));
  action->SetTitle(AttributeText(attributes, "title"));
  action->SetResultParamId(AttributeText(attributes, "result_param_id"));
  action->SetRootPathIndexParamId(AttributeText(attributes, "root_path_index_param_id"));
  action->SetDefaultPath(AttributeText(attributes, "default_path"));
  action->SetRootPaths(ParseRootPaths(attributes.GetValue("root_path")));
  return action;
}

CLaunchFileDialogAction* CLaunchFileOpenDialogActionFactory::CreateDialogAction(
    const Vexlo::Containers::IConstNamedAttributes&, const char* filePathStringId, const char* fileTypes) const {
  return new CLaunchFileOpenDialogAction(filePathStringId, fileTypes);
}

CLaunchFileDialogAction* CLaunchFileSaveDialogActionFactory::CreateDialogAction(
    const Vexlo::Containers::IConstNamedAttributes&, const char* filePathStringId, const char* fileTypes) const {
  return new CLaunchFileSaveDialogAction(filePathStringId, fileTypes);
}

Vexlo::AppEngine::ICustomAction* CLaunchFolderSelectDialogActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  // The folder string is named by the same attribute that names the path string of the file
  // dialogs.
  return new CLaunchFolderSelectDialogAction(attributes.GetValue("file_path_string_id"),
                                             Vexlo::AppEngine::ParseRootPaths(attributes.GetValue("root_path")));
}
