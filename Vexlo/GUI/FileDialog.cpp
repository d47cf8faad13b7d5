#include "Vexlo/GUI/FileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Vexlo/GUI/FileDialogProviders.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::GUI::Dialogs {

namespace {

IFileDialogProvider* g_provider = nullptr;

Core::CCharString Normalized(const char* path) {
  if (path == nullptr)
    return Core::CCharString("");
  System::CFilePath normalized(path);
  normalized.Normalize();
  return Core::CCharString(normalized.GetPath());
}

Core::CCharString Adopt(char* text) { return Core::CCharString(text, true); }

// A test answering every modal call answers dialogs too: nothing shows and
// the dialog counts as cancelled, for no path could be given.
bool AnsweredWithoutShowing(const void* subject) {
  IModalResponder* responder = GetModalResponder();
  int answer = 0;
  return responder != nullptr && responder->Answer(CModalRequest{EModalKind::kDialog, subject}, answer);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A package is a folder whose name has an extension and that holds a
// "Contents" folder (a plug-in bundle: Name.vst3/Contents/...). The
// outermost one the path is or lies in; empty when there is none.
std::string OutermostPackage(const std::string& path) {
  for (size_t start = path.find_first_not_of('/'); start != std::string::npos && start < path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const size_t dot = path.find('.', start + 1);
    if (dot < end - 1) {
      const std::string folder = path.substr(0, end);
      if (IsFolder(folder) && IsFolder(folder + "/Contents"))
        return folder;
    }
    start = path.find_first_not_of('/', end);
  }
  return std::string();
}

bool HasAllowedType(const std::string& path, const std::vector<Core::CCharString>& types) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return false;
  Core::CCharString extension(path.c_str() + dot + 1);
  extension.MakeLower();
  for (const Core::CCharString& type : types) {
    Core::CCharString allowed(type);
    allowed.MakeLower();
    if (extension.IsEqualToText(allowed.GetString()))
      return true;
  }
  return false;
}

// Freed by the caller as an array.
char* NewText(const Core::CCharString& text) { return text.Duplicate(); }

}  // namespace

void SetFileDialogProvider(IFileDialogProvider* provider) { g_provider = provider; }

IFileDialogProvider& GetFileDialogProvider() {
  return g_provider != nullptr ? *g_provider : GetDefaultFileDialogProvider();
}

void CFileDialog::SetTitle(const char* title) {
  m_hasTitle = title != nullptr;
  m_title = title != nullptr ? title : "";
}

void CFileDialog::SetInitialDirectory(const char* path) { m_initialFolder = Normalized(path); }
void CFileDialog::SetInitialFile(const char* path) { m_initialFile = Normalized(path); }
void CFileDialog::SetDefaultExtension(const char* extension) { m_defaultExtension = extension != nullptr ? extension : ""; }

void CFileDialog::SetFilter(const char*, const char* patterns) {
  if (!m_hasTypes) {
    m_hasTypes = true;
    m_types.clear();
    m_types.reserve(3);
  }
  const std::string text = patterns != nullptr ? patterns : "";
  if (text.empty())
    return;  // no piece at all
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(';', start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (size_t at = piece.find("*."); at != std::string::npos; at = piece.find("*."))
      piece.erase(at, 2);
    if (piece == "*" || piece.empty()) {
      // Everything allowed: the rest of the list cannot narrow it.
      m_hasTypes = false;
      m_types.clear();
      return;
    }
    m_types.emplace_back(piece.c_str());
    if (end == std::string::npos)
      return;
    start = end + 1;
  }
}

bool CFileDialog::RunRequest(EFileDialogKind kind) {
  Core::CCharString folder = m_initialFolder;
  Core::CCharString file = m_initialFile;
  // A file given as a path decides the folder.
  if (file.GetLength() > 0 && (folder.GetLength() == 0 || std::strchr(file.GetString(), '/') != nullptr)) {
    const System::CFilePath path(file.GetString());
    folder = Adopt(path.GetFolder());
    file = Adopt(path.GetLastComponent());
  }
  CFileDialogRequest request;
  request.kind = kind;
  request.title = m_hasTitle ? m_title.GetString() : nullptr;
  request.folder = folder.GetString();
  request.file = file.GetString();
  request.types = GetAllowedTypes();
  request.treatPackagesAsFolders = m_treatPackagesAsFolders;
  m_chosen = "";
  if (AnsweredWithoutShowing(this))
    return false;
  if (!GetFileDialogProvider().Run(request, m_chosen) || m_chosen.GetLength() == 0)
    return false;
  if (kind == EFileDialogKind::kOpen && !m_treatPackagesAsFolders) {
    // A chooser picks files only, so the user opens the package and picks
    // anything inside it: the answer is the package. What the chooser could
    // not filter is checked here.
    const std::string package = OutermostPackage(m_chosen.GetString());
    if (!package.empty())
      m_chosen = package.c_str();
    if (request.types != nullptr && !HasAllowedType(m_chosen.GetString(), *request.types)) {
      m_chosen = "";
      return false;
    }
  }
  return true;
}

bool CFileDialog::DoModal(IWindow*, char** output) {
  if (output == nullptr)
    return false;
  *output = nullptr;
  if (!RunPanel())
    return false;
  Core::CCharString path = m_chosen;
  // Only the file's own name decides: a dot in a folder name ("Take.2/Song")
  // is no extension of the file.
  if (m_defaultExtension.GetLength() > 0) {
    const char* slash = std::strrchr(path.GetString(), '/');
    const char* name = slash != nullptr ? slash + 1 : path.GetString();
    if (std::strchr(name, '.') == nullptr) {
      path.AppendText(".");
      path.AppendText(m_defaultExtension.GetString());
    }
  }
  *output = NewText(path);
  return true;
}

void CFolderSelectDialog::SetInitialFolder(const char* path) { m_initialFolder = Normalized(path); }

bool CFolderSelectDialog::DoModal(IWindow*, char** output) {
  CFileDialogRequest request;
  request.kind = EFileDialogKind::kFolder;
  request.folder = m_initialFolder.GetString();
  if (AnsweredWithoutShowing(this))
    return false;
  Core::CCharString chosen;
  if (!GetFileDialogProvider().Run(request, chosen) || chosen.GetLength() == 0)
    return false;
  if (output != nullptr)
    *output = NewText(chosen);
  return true;
}

}  // namespace Vexlo::GUI::Dialogs
