#pragma once
// The custom actions "CopyObject" and "PasteObject": the value of one model
// object on the clipboard, under a format named after the object's kind
// and the skin's applicative type. A paste action keeps itself enabled only
// while the clipboard holds something it can paste.

#include <string>

#include "Vexlo/AppEngine/CustomActionSupport.h"
#include "Vexlo/Core/Command.h"

class CObjectCopyAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  CObjectCopyAction(const char* objectId, const char* applicativeType);
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override { m_object = nullptr; }
  void Execute() override;

 private:
  std::string m_applicativeType;
  Vexlo::Runtime::IDynamicObject* m_object = nullptr;
  std::string m_objectId;
};

class CObjectPasteAction : public Vexlo::AppEngine::CBaseCustomAction {
 public:
  // How often the clipboard is looked at.
  static constexpr int kPollPeriodMs = 500;

  // The id is the ACTION element's: its ".enabled" follows the clipboard.
  CObjectPasteAction(const char* objectId, const char* applicativeType, const char* id);
  ~CObjectPasteAction() override;
  bool Attach(Vexlo::AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  void Execute() override;

 private:
  void Poll();

  std::string m_applicativeType;
  std::string m_enabledParamId;
  Vexlo::Runtime::IDynamicObject* m_object = nullptr;
  Vexlo::AppEngine::ParamKind::W* m_alive = nullptr;
  Vexlo::AppEngine::ParamKind::W* m_enabledParam = nullptr;
  std::string m_objectId;
  Vexlo::System::ITimerProvider* m_timers = nullptr;
  bool m_timerAdded = false;
  int m_lastChangeCount = -1;
  Vexlo::Core::TCommand<CObjectPasteAction> m_pollCommand;
};

class CObjectCopyActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

class CObjectPasteActionFactory : public Vexlo::AppEngine::CBaseCustomActionFactory {
 public:
  Vexlo::AppEngine::ICustomAction* CreateAction(
      const Vexlo::Containers::IConstNamedAttributes& attributes) const override;
};

namespace Vexlo::AppEngine {
// The clipboard data type of an object: the objects' clipboard identifier
// followed by its kind's name (the identifier alone for an object of none).
std::string ObjectClipboardDataType(Runtime::IDynamicObject& object);
}  // namespace Vexlo::AppEngine
