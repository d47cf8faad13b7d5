#pragma once
// The model side of custom actions: the entry a type name is registered
// under, the action object the model keeps for each custom action, and the
// two connections through which an action reaches the model.

#include <memory>

#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/Objects/Action.h"

namespace Vexlo::AppEngine {

class CSkinModelFactory;

// An ordinary action of the model that runs a custom action, which it owns.
class CCustomActionWrapper : public DataModel::Objects::CAction {
 public:
  explicit CCustomActionWrapper(ICustomAction* action);
  ~CCustomActionWrapper() override;
  // Lets the custom action go of the model objects it attached to.
  void Disconnect() override;
  ICustomAction* GetCustomAction() const { return m_action.get(); }

 private:
  void OnExecute();

  std::unique_ptr<ICustomAction> m_action;
  Core::TCommand<CCustomActionWrapper> m_executeCommand;
};

// The pre-pass connection: every identifier asked for becomes required,
// and nothing is found.
class CPreProAppModel : public IAppModelConnect {
 public:
  explicit CPreProAppModel(CSkinModelFactory& factory) : m_factory(&factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override;
  System::ITimerProvider* GetTimerProvider() override;

 private:
  CSkinModelFactory* m_factory;
};

// The link step's connection: the objects of the receiving model.
class CLinkAppModel : public IAppModelConnect {
 public:
  explicit CLinkAppModel(CSkinModelFactory& factory) : m_factory(&factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override;
  System::ITimerProvider* GetTimerProvider() override;

 private:
  CSkinModelFactory* m_factory;
};

// Attaches a custom action at "Linking objects...".
class CCustomActionConnect : public Core::TIReturnCommand<bool> {
 public:
  CCustomActionConnect(CSkinModelFactory& factory, ICustomAction& action)
      : m_factory(&factory), m_action(&action) {}
  bool Execute() override;

 private:
  CSkinModelFactory* m_factory;
  ICustomAction* m_action;
};

class CCustomActionEntry {
 public:
  CCustomActionEntry(const char* typeName, ICustomActionFactory* factory, bool owned,
                     CSkinModelFactory& modelFactory)
      : m_typeName(typeName), m_factory(factory, owned ? 1 : 0), m_modelFactory(&modelFactory) {}
  CCustomActionEntry(const CCustomActionEntry&) = delete;
  CCustomActionEntry& operator=(const CCustomActionEntry&) = delete;

  // The main pass of one ACTION element of this type.
  bool Create(const Containers::IConstNamedAttributes& attributes);
  // The pre-pass: the action requests the identifiers it will need.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);

 private:
  Core::CCharString m_typeName;
  Core::TOwnership<const ICustomActionFactory> m_factory;
  CSkinModelFactory* m_modelFactory;
};

}  // namespace Vexlo::AppEngine
