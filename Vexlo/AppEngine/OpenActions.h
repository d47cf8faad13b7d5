#pragma once
// The custom actions "OpenUrl" and "OpenDirectory": hand a web address, a
// file or a folder to the desktop's open service, or to a named
// application. Paths may be relative to the skin's root folders.

#include <string>

#include "Vexlo/AppEngine/CustomActionSupport.h"

class COpenURLAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  COpenURLAction(const Vexlo::Containers::IConstNamedAttributes& attributes);
  // Always true: what is missing is reported and left out.
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  void Execute() override;

 private:
  std::string m_url;
  std::string m_application;
  std::string m_urlStringId;
  std::string m_applicationStringId;
  std::string m_rootPathIndexParamId;
  Vexlo::AppEngine::RootPaths m_rootPaths;
  Vexlo::AppEngine::StringKind::R* m_urlString = nullptr;
  Vexlo::AppEngine::StringKind::R* m_applicationString = nullptr;
  Vexlo::AppEngine::ParamKind::R* m_rootPathIndexParam = nullptr;
};

class COpenDirectoryAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  COpenDirectoryAction(const Vexlo::Containers::IConstNamedAttributes& attributes);
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override { m_urlString = nullptr; }
  void Execute() override;

 private:
  std::string m_url;
  std::string m_urlStringId;
  Vexlo::AppEngine::RootPaths m_rootPaths;
  Vexlo::AppEngine::StringKind::R* m_urlString = nullptr;
};

class COpenURLActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

class COpenDirectoryActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

namespace Vexlo::AppEngine {
// Text with a control character (a line break, a tab, an escape) names no
// address or program a user meant; it is never opened.
bool HoldsControlCharacter(const std::string& text);
}  // namespace Vexlo::AppEngine
