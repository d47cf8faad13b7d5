/*
 * Shows a modal box, reports which button was chosen and runs the action tied to that button. The
 * factory builds the object from attributes, so it first knows its targets only by identifier;
 * Attach turns the identifiers into pointers, Detach drops them, and Execute uses those it finds
 * set. A button's index links its title, its action and the number written to the result
 * parameter.
 */
#include "Vexlo/AppEngine/MessageBoxAction.h"

#include <cstring>

#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/GUI/MessageBox.h"

CShowMessageBoxAction::CShowMessageBoxAction(const char* title, const char* message)
    : m_title(Vexlo::AppEngine::TextOrEmpty(title)), m_message(Vexlo::AppEngine::TextOrEmpty(message)) {}

void CShowMessageBoxAction::AddButton(const char* title, const char* actionId) {
  if (m_buttonCount >= kMaxButtons) return;
  m_buttonTitles[m_buttonCount] = Vexlo::AppEngine::TextOrEmpty(title);
  m_buttonActionIds[m_buttonCount] = Vexlo::AppEngine::TextOrEmpty(actionId);
  ++m_buttonCount;
}

bool CShowMessageBoxAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using Vexlo::AppEngine::AttachIfGiven;
  Detach();
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  bool attached = true;
  // The lookup stands left of && so that it runs for each button even after one has failed; the
  // other way round, the first failure would leave the later buttons without their actions.
  for (int i = 0; i < m_buttonCount; ++i)
    attached = AttachIfGiven(connect, m_buttonActionIds[i], log, "action", m_buttonActions[i]) && attached;
  return AttachIfGiven(connect, m_resultParamId, log, "writable parameter", m_resultParam) && attached;
}

void CShowMessageBoxAction::Detach() {
  for (auto*& action : m_buttonActions) action = nullptr;
  m_resultParam = nullptr;
}

void CShowMessageBoxAction::Execute() {
  Vexlo::GUI::CMessageBoxDescription description;
  description.message = m_message.c_str();
  description.title = m_title.c_str();
  for (int i = 0; i < m_buttonCount; ++i) description.buttons[i] = m_buttonTitles[i].c_str();
  description.buttonCount = m_buttonCount;
  description.timeoutSeconds = m_timeout;
  // Alerts here have no plain style: a box without one informs.
  switch (m_style) {
    case kStyleWarning: description.style = Vexlo::GUI::kMessageBoxWarning; break;
    case kStyleError: description.style = Vexlo::GUI::kMessageBoxError; break;
    default: description.style = Vexlo::GUI::kMessageBoxInformation; break;
  }
  int index = Vexlo::GUI::ShowMessageBox(description);
  // A negative answer stands for no button. With close_button set to "button1" it becomes 1 and
  // runs that button's action; without one it stays -1, which is still written to the result
  // parameter but runs nothing.
  if (index < 0) index = m_closeButton;
  // Written before the action runs, so that the action can already read the new index.
  if (m_resultParam) Vexlo::AppEngine::SetAsGesture(*m_resultParam, index);
  if (index >= 0 && index < kMaxButtons && m_buttonActions[index]) m_buttonActions[index]->Execute();
}

Vexlo::AppEngine::ICustomAction* CShowMessageBoxActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  using Vexlo::AppEngine::AttributeText;
  auto* action = new CShowMessageBoxAction(attributes.GetValue("title"), attributes.GetValue("message"));
  static const struct {
    const char* word;
    int style;
  } kStyles[] = {{"info", CShowMessageBoxAction::kStyleInformation},
                 {"warning", CShowMessageBoxAction::kStyleWarning},
                 {"error", CShowMessageBoxAction::kStyleError},
                 {"none", CShowMessageBoxAction::kStyleNone}};
  // An absent or unknown word matches no row and leaves kStyleNone, which Execute shows as
  // information.
  for (const auto& style : kStyles)
    if (Vexlo::Containers::AttributeEquals(attributes, "style", style.word)) action->SetStyle(style.style);
  action->SetTimeout(Vexlo::Containers::GetIntAttribute(attributes, "timeout", -1));
  static const char* const kButtons[] = {"button0", "button1", "button2", "button3"};
  for (int i = 0; i < CShowMessageBoxAction::kMaxButtons; ++i) {
    const char* title = attributes.GetValue(kButtons[i]);
    // The first gap ends the list: given button0 and button2, only button0 is added. So an added
    // button's index equals the number in its attribute name, which close_button relies on.
    if (!title) break;
    const std::string actionId = std::string(kButtons[i]) + "_action_id";
    action->AddButton(title, attributes.GetValue(actionId.c_str()));
  }
  for (int i = 0; i < CShowMessageBoxAction::kMaxButtons; ++i)
    if (Vexlo::Containers::AttributeEquals(attributes, "close_button", kButtons[i])) action->SetCloseButton(i);
  action->SetResultParamId(AttributeText(attributes, "result_param_id"));
  return action;
}
