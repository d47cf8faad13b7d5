/*
 * Opens what a skin names, either a URL with an optional application or a folder. The constructors
 * copy the literal texts and the ids from the attributes, Attach binds the ids to model objects,
 * and Execute reads those objects at the moment of the call. Text with control characters stops
 * both actions before anything is opened.
 */
#include "Vexlo/AppEngine/OpenActions.h"

#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"
#include "Vexlo/System/Shell.h"

namespace Vexlo::AppEngine {

bool HoldsControlCharacter(const std::string& text) {
  // The bytes must be unsigned: where char is signed, the UTF-8 byte 0xC3 would be -61 instead of
  // 195, fall below 0x20 and get every accented text refused.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace Vexlo::AppEngine

COpenURLAction::COpenURLAction(const Vexlo::Containers::IConstNamedAttributes& attributes)
    : m_url(Vexlo::AppEngine::AttributeText(attributes, "url")),
      m_application(Vexlo::AppEngine::AttributeText(attributes, "application")),
      m_urlStringId(Vexlo::AppEngine::AttributeText(attributes, "url_string_id")),
      m_applicationStringId(Vexlo::AppEngine::AttributeText(attributes, "application_string_id")),
      m_rootPathIndexParamId(Vexlo::AppEngine::AttributeText(attributes, "root_path_index_param_id")),
      m_rootPaths(Vexlo::AppEngine::ParseRootPaths(attributes.GetValue("root_path"))) {}

bool COpenURLAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using Vexlo::AppEngine::AttachIfGiven;
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  AttachIfGiven(connect, m_urlStringId, log, "string", m_urlString);
  AttachIfGiven(connect, m_applicationStringId, log, "string", m_applicationString);
  AttachIfGiven(connect, m_rootPathIndexParamId, log, "parameter", m_rootPathIndexParam);
  return true;
}

// Without these pointers Execute falls back on the literal texts and touches no model object.
void COpenURLAction::Detach() {
  m_urlString = nullptr;
  m_applicationString = nullptr;
  m_rootPathIndexParam = nullptr;
}

void COpenURLAction::Execute() {
  using namespace Vexlo::AppEngine;
  // A bound string replaces the literal even when it is empty. Its value is read on each run, so
  // later changes in the model count.
  std::string url = m_urlString ? TextOrEmpty(m_urlString->GetValue()) : m_url;
  std::string application = m_applicationString ? TextOrEmpty(m_applicationString->GetValue()) : m_application;
  if (url.empty() && application.empty()) return;
  if (HoldsControlCharacter(url) || HoldsControlCharacter(application)) return;
  application = NormalizedPath(application);
  // Only with root folders is the URL treated as a path; without them it is passed on as written,
  // so that a web address is not normalised like a path.
  if (!m_rootPaths.empty()) {
    url = NormalizedPath(url);
    ResolveWithRootPaths(m_rootPaths, url, true, IndexOf(m_rootPathIndexParam));
  }
  Vexlo::System::OpenWithApplication(url.c_str(), application.c_str());
}

COpenDirectoryAction::COpenDirectoryAction(const Vexlo::Containers::IConstNamedAttributes& attributes)
    : m_url(Vexlo::AppEngine::AttributeText(attributes, "url")),
      m_urlStringId(Vexlo::AppEngine::AttributeText(attributes, "url_string_id")),
      m_rootPaths(Vexlo::AppEngine::ParseRootPaths(attributes.GetValue("root_path"))) {}

bool COpenDirectoryAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  Vexlo::AppEngine::AttachIfGiven(connect, m_urlStringId, GetMessageLog(), "string", m_urlString);
  return true;
}

void COpenDirectoryAction::Execute() {
  using namespace Vexlo::AppEngine;
  std::string path = NormalizedPath(m_urlString ? TextOrEmpty(m_urlString->GetValue()) : m_url);
  if (path.empty() || HoldsControlCharacter(path)) return;
  if (!m_rootPaths.empty()) ResolveWithRootPaths(m_rootPaths, path, true, -1);
  // Anything that is not an existing folder is replaced by its parent: for "/a/b/c.txt" the folder
  // "/a/b" is opened. This goes up one step only.
  if (!Vexlo::System::IsFolder(path.c_str())) {
    Vexlo::System::CFilePath parent(path.c_str());
    parent.GoToParent();
    path = parent.GetPath();
  }
  // The empty application name leaves the choice of program to the desktop.
  Vexlo::System::OpenWithApplication(path.c_str(), "");
}

Vexlo::AppEngine::ICustomAction* COpenURLActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return new COpenURLAction(attributes);
}

Vexlo::AppEngine::ICustomAction* COpenDirectoryActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return new COpenDirectoryAction(attributes);
}
