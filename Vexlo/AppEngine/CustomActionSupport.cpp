/*
 * Helpers that custom actions use for lookup errors, path text, parameter edits and alerts. Stored
 * paths go through a list of root folders: the list is parsed once into normalised pieces, a
 * relative path is resolved by joining it to a root, and the reverse step strips the root again.
 * Both directions answer the root's index, or -1 with the path untouched.
 */
#include "Vexlo/AppEngine/CustomActionSupport.h"

#include <cmath>
#include <cstdio>

#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"

namespace Vexlo::AppEngine {

namespace CustomActionDetail {

void ReportMissing(Core::IMessageLog* log, const char* id) {
  if (!log) return;
  std::string text(id ? id : "");
  text += ": Unknown identifier (object does not exist).";
  log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

void ReportWrongType(Core::IMessageLog* log, const char* id, const char* kind) {
  if (!log) return;
  std::string text(id ? id : "");
  text += ": Unknown ";
  text += kind ? kind : "";
  text += " identifier (wrong object type).";
  log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

}  // namespace CustomActionDetail

std::string AttributeText(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value ? value : "";
}

std::string NormalizedPath(const std::string& path) {
  System::CFilePath normalized(path.c_str());
  normalized.Normalize();
  return normalized.GetPath();
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LastComponentOf(const std::string& path) {
  System::CFilePath file(path.c_str());
  return Core::CCharString(file.GetLastComponent(), true).GetString();
}

std::string BaseNameOf(const std::string& path) {
  System::CFilePath file(path.c_str());
  return Core::CCharString(file.GetBaseName(), true).GetString();
}

std::string JoinedToRoot(const std::string& root, const std::string& relative) {
  // An empty root adds no '/', which would turn the relative path into an absolute one.
  if (root.empty() || root.back() == '/') return root + relative;
  return root + "/" + relative;
}

RootPaths ParseRootPaths(const char* value) {
  RootPaths roots;
  const std::string list = NormalizedPath(value ? value : "");
  size_t start = 0;
  // With <= the piece after the last ';' is visited even when empty. For "a;;b" the pieces start
  // at 0, 2 and 3, the middle one is dropped, and start 5 ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string piece = NormalizedPath(list.substr(start, end - start));
    if (!piece.empty()) roots.push_back(std::move(piece));
    start = end + 1;
  }
  return roots;
}

int ResolveWithRootPaths(const RootPaths& roots, std::string& path, bool mustExist, int preferred) {
  if (!path.empty() && path[0] == '/') return -1;
  auto fits = [&](int index) {
    std::string joined = JoinedToRoot(roots[static_cast<size_t>(index)], path);
    if (mustExist && !System::FileExists(joined.c_str())) return false;
    // The path is replaced only on success, so after a failed try the next root is still joined to
    // the original relative path.
    path = std::move(joined);
    return true;
  };
  const int count = static_cast<int>(roots.size());
  // An out-of-range preferred index, such as -1, just falls through to the search in order.
  // Without mustExist the first root tried wins.
  if (preferred >= 0 && preferred < count && fits(preferred)) return preferred;
  for (int index = 0; index < count; ++index)
    if (fits(index)) return index;
  return -1;
}

int MakeRelativeToRootPaths(const RootPaths& roots, std::string& path) {
  for (size_t index = 0; index < roots.size(); ++index) {
    // Built anew for each root, so every comparison starts from the full path.
    System::CFilePath relative(path.c_str());
    if (relative.MakeRelative(roots[index].c_str())) {
      path = relative.GetPath();
      return static_cast<int>(index);
    }
  }
  return -1;
}

bool ClimbsOutOfItsFolder(const std::string& relative) {
  int depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string component = relative.substr(start, end - start);
    if (component == "..") {
      // Checked at each step, not at the end: "a/../b" goes 1, 0, 1 and stays inside, while "../a"
      // reaches -1 at once although it would end at 0.
      if (--depth < 0) return true;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

int IndexOf(const ParamKind::R* param) {
  if (!param) return -1;
  const double value = param->GetValue();
  if (!std::isfinite(value)) return -1;
  // Clamped before the cast, because converting a double outside the range of int is undefined.
  // Truncation goes toward zero: 2.9 gives 2 and -0.5 gives 0.
  return static_cast<int>(std::trunc(std::fmax(std::fmin(value, 1e9), -1e9)));
}

void SetAsGesture(ParamKind::W& param, double value) {
  param.BeginCapture();
  param.SetValue(value);
  param.EndCapture();
}

void SetAsGesture(StringKind::W& string, const char* value) {
  string.BeginCapture();
  string.SetValue(value);
  string.EndCapture();
}

void ShowActionError(const char* headline, const char* text) { GUI::ShowCriticalMessageBox(text, headline); }

void LogActionProblem(Core::IMessageLog* log, const std::string& text) {
  if (log) {
    log->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
    return;
  }
  // Unlike the lookup reports, which stay silent without a log, this message is still written
  // somewhere.
  std::fprintf(stderr, "Vexlo skin: %s\n", text.c_str());
}

}  // namespace Vexlo::AppEngine
