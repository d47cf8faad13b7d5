#pragma once
// The custom action "DisplayMessageBox": a modal box of up to four buttons
// that reports the button clicked through a parameter and runs the action
// bound to it.

#include <string>

#include "Vexlo/AppEngine/CustomActionSupport.h"

class CShowMessageBoxAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  static constexpr int kMaxButtons = 4;
  // The styles as the skin names them.
  enum EStyle { kStyleNone = 0, kStyleInformation = 1, kStyleError = 2, kStyleWarning = 3 };

  CShowMessageBoxAction(const char* title, const char* message);

  // Titles are added in order; a fifth is ignored.
  void AddButton(const char* title, const char* actionId);
  void SetCloseButton(int index) { m_closeButton = index; }
  void SetStyle(int style) { m_style = style; }
  void SetTimeout(int seconds) { m_timeout = seconds; }
  void SetResultParamId(const std::string& id) { m_resultParamId = id; }

  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  void Execute() override;

 private:
  std::string m_buttonTitles[kMaxButtons];
  std::string m_buttonActionIds[kMaxButtons];
  int m_buttonCount = 0;
  int m_closeButton = -1;
  int m_style = kStyleNone;
  int m_timeout = -1;
  std::string m_resultParamId;
  Vexlo::DataModel::Objects::IConstAction* m_buttonActions[kMaxButtons] = {};
  Vexlo::AppEngine::ParamKind::W* m_resultParam = nullptr;
  std::string m_title;
  std::string m_message;
};

class CShowMessageBoxActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};
