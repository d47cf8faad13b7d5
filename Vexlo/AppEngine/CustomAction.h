#pragma once
// Actions of a MODEL section whose behaviour lives outside the skin engine
// (file dialogs, message boxes, loading a plug-in...): an ACTION element
// whose "type" names a factory registered on the model factory. An action
// reaches the model objects it needs through a connection handed to it
// twice: in the pre-pass, to request them, and at the link step, to take
// hold of them.

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::AppEngine {

class IAppModelConnect {
 public:
  // The model object of the identifier, or null; the action asks it for the
  // interface it needs and reports failures itself.
  virtual Runtime::IDynamicObject* GetObject(const char* id) = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual ~IAppModelConnect() = default;
};

class ICustomAction {
 public:
  // The log on which missing or mistyped identifiers are reported (null: not
  // reported); answers the previous one.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Resolves the action's identifiers through the connection and hooks the
  // action to them; true when every one was resolved.
  virtual bool Attach(IAppModelConnect& connect) = 0;
  // Lets go of everything Attach took hold of.
  virtual void Detach() = 0;
  virtual void Execute() = 0;
  virtual ~ICustomAction() = default;
};

class ICustomActionFactory {
 public:
  // The log on which bad attributes are reported; answers the previous one.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // A new action owned by the caller, or null when the attributes allow none.
  virtual ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) const = 0;
  virtual ~ICustomActionFactory() = default;
};

class CBaseCustomAction : public ICustomAction {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
  }

 protected:
  Core::IMessageLog* GetMessageLog() const { return m_log; }

 private:
  Core::IMessageLog* m_log = nullptr;
};

class CBaseCustomActionFactory : public ICustomActionFactory {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
  }

 protected:
  Core::IMessageLog* GetMessageLog() const { return m_log; }

 private:
  Core::IMessageLog* m_log = nullptr;
};

}  // namespace Vexlo::AppEngine
