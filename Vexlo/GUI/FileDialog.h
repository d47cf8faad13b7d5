#pragma once
// Modal dialogs that choose a file to open, a file name to save to, or a
// folder. A caller sets the title, initial folder and file, file types and
// options, runs the dialog, reads the chosen path (a new text the caller
// frees as an array) and destroys the dialog; settings stay between runs.
//
// The dialog itself is a provider's: by default the desktop's file chooser
// (zenity, else kdialog, run as a child process while our loop pumps), else
// a path dialog of our own controls. Tests and embedders set their own.

#include <vector>

#include "Vexlo/Core/CharString.h"

namespace Vexlo::GUI {
class IWindow;
}

namespace Vexlo::GUI::Dialogs {

enum class EFileDialogKind { kOpen, kSave, kFolder };

// What a provider is asked to show.
struct CFileDialogRequest {
  EFileDialogKind kind = EFileDialogKind::kOpen;
  // Null for none.
  const char* title = nullptr;
  // Empty when not given; the folder ends with '/' when it came from a
  // file given as a path.
  const char* folder = "";
  const char* file = "";
  // The extensions allowed, without the dot; null allows every type.
  const std::vector<Core::CCharString>* types = nullptr;
  // False for an open request: the user may pick inside packages, so
  // choosers show every type.
  bool treatPackagesAsFolders = true;
};

class IFileDialogProvider {
public:
  // True with the chosen path when the user confirmed.
  virtual bool Run(const CFileDialogRequest& request, Core::CCharString& path) = 0;
  virtual ~IFileDialogProvider() = default;
};

// Process-wide, GUI thread; null goes back to the default providers. The
// provider is not owned.
void SetFileDialogProvider(IFileDialogProvider* provider);
IFileDialogProvider& GetFileDialogProvider();

class CFileDialog {
public:
  CFileDialog() = default;
  virtual ~CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  void SetTitle(const char* title);
  // Both store the path normalised ('\\' becomes '/', runs of '/' collapse);
  // null empties it. The initial file may be a name or a whole path.
  void SetInitialDirectory(const char* path);
  void SetInitialFile(const char* path);
  // Without the dot; added to a chosen path whose last component has none.
  void SetDefaultExtension(const char* extension);
  // False lets an open dialog choose a package (a folder with an extension
  // that holds "Contents", such as a plug-in bundle) as one file: a path
  // picked inside one answers the package, and the types allowed are
  // checked on that answer.
  void SetTreatPackagesAsFolders(bool treat) { m_treatPackagesAsFolders = treat; }
  // Patterns separated by ';' ("*.preset", "*.vst;*.vst3"); a second call
  // adds to the first one's types; "*", "*.*" or an empty piece allows every
  // type. The description is not shown here.
  void SetFilter(const char* description, const char* patterns);
  // Callers tell open from save; nothing here depends on it.
  void SetOpenFlag(bool) {}
  // The owner window is not used. The output is set to null first, and to a
  // new text owned by the caller when the user confirmed.
  bool DoModal(IWindow* owner, char** output);

  const char* GetInitialDirectory() const { return m_initialFolder.GetString(); }
  const char* GetInitialFile() const { return m_initialFile.GetString(); }
  // Null when every type is allowed.
  const std::vector<Core::CCharString>* GetAllowedTypes() const { return m_hasTypes ? &m_types : nullptr; }

protected:
  // Runs the provider with the initial folder and file split as the panel
  // wants them; true when the user confirmed, with the chosen path stored.
  virtual bool RunPanel() = 0;
  bool RunRequest(EFileDialogKind kind);

  Core::CCharString m_chosen;

private:
  Core::CCharString m_title;
  bool m_hasTitle = false;
  bool m_hasTypes = false;
  std::vector<Core::CCharString> m_types;
  Core::CCharString m_initialFolder;
  Core::CCharString m_initialFile;
  Core::CCharString m_defaultExtension;
  bool m_treatPackagesAsFolders = true;
};

class CFileOpenDialog : public CFileDialog {
protected:
  bool RunPanel() override { return RunRequest(EFileDialogKind::kOpen); }
};

class CFileSaveDialog : public CFileDialog {
protected:
  bool RunPanel() override { return RunRequest(EFileDialogKind::kSave); }
};

class CFolderSelectDialog {
public:
  CFolderSelectDialog() = default;
  virtual ~CFolderSelectDialog() = default;
  CFolderSelectDialog(const CFolderSelectDialog&) = delete;
  CFolderSelectDialog& operator=(const CFolderSelectDialog&) = delete;

  void SetInitialFolder(const char* path);
  // On cancel the output is left as it was, so callers initialise it.
  bool DoModal(IWindow* owner, char** output);

  // The shared folder of VST 2 plug-ins, and their extension.
  static const char* GetDefaultPluginFolder() { return "/usr/lib/vst"; }
  static const char* GetDefaultExtension() { return "so"; }

private:
  Core::CCharString m_initialFolder;
};

}  // namespace Vexlo::GUI::Dialogs
