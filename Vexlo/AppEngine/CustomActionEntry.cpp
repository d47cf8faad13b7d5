#include "Vexlo/AppEngine/CustomActionEntry.h"

#include "Vexlo/AppEngine/SkinModelFactory.h"

namespace Vexlo::AppEngine {

CCustomActionWrapper::CCustomActionWrapper(ICustomAction* action)
    : m_action(action), m_executeCommand(this, &CCustomActionWrapper::OnExecute) {
  SetCommand(&m_executeCommand, false);
}

// The custom action goes before the action part, which still runs its
// command while it exists.
CCustomActionWrapper::~CCustomActionWrapper() {
  SetCommand(nullptr, false);
  m_action.reset();
}

void CCustomActionWrapper::Disconnect() {
  if (m_action) m_action->Detach();
}

void CCustomActionWrapper::OnExecute() {
  if (m_action) m_action->Execute();
}

Runtime::IDynamicObject* CPreProAppModel::GetObject(const char* id) {
  m_factory->GetRequiredObjects().Add(id);
  return nullptr;
}

System::IThreadInvoker* CPreProAppModel::GetThreadInvoker() {
  return m_factory->GetDefaultModel().GetThreadInvoker();
}

System::ITimerProvider* CPreProAppModel::GetTimerProvider() {
  return m_factory->GetDefaultModel().GetTimerProvider();
}

Runtime::IDynamicObject* CLinkAppModel::GetObject(const char* id) {
  return id ? m_factory->GetLookupDictionary().GetObject(id) : nullptr;
}

System::IThreadInvoker* CLinkAppModel::GetThreadInvoker() { return m_factory->GetDefaultModel().GetThreadInvoker(); }

System::ITimerProvider* CLinkAppModel::GetTimerProvider() { return m_factory->GetDefaultModel().GetTimerProvider(); }

bool CCustomActionConnect::Execute() {
  CLinkAppModel connect(*m_factory);
  Core::IMessageLog* previous = m_action->SetMessageLog(m_factory->GetMessageLog());
  const bool attached = m_action->Attach(connect);
  m_action->SetMessageLog(previous);
  return attached;
}

bool CCustomActionEntry::PreParse(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<ICustomAction> action(m_factory->CreateAction(attributes));
  if (!action) return false;
  // Nothing can be found yet: what is left of Attach is the identifiers it
  // asked for, now required, and it must not report them as missing.
  CPreProAppModel connect(*m_modelFactory);
  Core::IMessageLog* previous = action->SetMessageLog(nullptr);
  action->Attach(connect);
  action->Detach();
  action->SetMessageLog(previous);
  return true;
}

bool CCustomActionEntry::Create(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<ICustomAction> action(m_factory->CreateAction(attributes));
  if (!action) return false;
  const char* id = attributes.GetValue("id");
  if (!id || !*id) {
    Core::CCharString message("Cannot create action of type ");
    message.AppendText(m_typeName.GetString());
    message.AppendText(": id field is empty.");
    m_modelFactory->LogError(message.GetString());
    return false;
  }
  if (!m_modelFactory->IsRequired(id)) return true;
  ICustomAction& made = *action;
  auto* wrapper = new CCustomActionWrapper(action.release());
  m_modelFactory->AddConnectCommand(new CCustomActionConnect(*m_modelFactory, made));
  bool result = m_modelFactory->ReadEnabledAttribute(*wrapper, attributes, nullptr);
  m_modelFactory->ReadObjectInfoAttributes(wrapper->GetInfo(), attributes, nullptr);
  // A taken identifier fails the element: the action would exist without
  // being reachable, which a skin author must hear of.
  ISkinModel& model = m_modelFactory->GetDefaultModel();
  result = model.AddObject(id, static_cast<DataModel::Objects::IConstActionWrapper*>(wrapper),
                           &m_modelFactory->GetRequiredObjects(), 1) &&
           result;
  return result;
}

}  // namespace Vexlo::AppEngine
