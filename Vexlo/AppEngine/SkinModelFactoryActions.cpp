// The behaviour elements of a MODEL section: actions (an OpenUrl function,
// a script, or a custom type registered by the skin's host), triggers that
// run an action when an event fires, and timers.

#include <memory>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"
#include "Vexlo/AppEngine/CustomActionEntry.h"
#include "Vexlo/AppEngine/ModelCommands.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/ModelFormulaObjects.h"
#include "Vexlo/AppEngine/ModelTriggers.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelFactoryControls.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"

namespace Vexlo::AppEngine {

namespace {

using DataModel::Objects::CAction;
using DataModel::Objects::IConstAction;
using DataModel::Objects::IConstActionWrapper;

constexpr const char* kNoScriptEngine = "no script engine available, cannot use script actions.";

// An absent attribute and an empty one count alike.
bool HasText(const char* text) { return text && *text; }

}  // namespace

// Answers null in collection mode, where Build compiles no scripts, and when the model has no
// engine. The file and line come from the parser's current position, so this must be called while
// the element is being read.
Core::ICommand* CSkinModelFactory::MakeScriptCommand(const char* script, const char* ownerPath) {
  if (m_collectionMode) return nullptr;
  IAppScriptEngine* engine = GetReceivingModel().GetScriptEngine();
  if (!engine) return nullptr;
  return engine->CreateCommand(script, ownerPath, m_parser->GetCurrentFile(), m_parser->GetCurrentLine() - 1);
}

bool CSkinModelFactory::OnFunctionInvokeAction(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id)) {
    LogError("Cannot create action, id field is empty.");
    return false;
  }
  // An action nobody references is skipped with success. The remaining attributes are not looked
  // at, so mistakes in them go unreported.
  if (!IsRequired(id)) return true;
  const char* function = attributes.GetValue("function");
  if (!HasText(function)) {
    LogError("Cannot create action, 'function' field is empty.");
    return false;
  }
  if (!Core::CCharString(function).IsEqualToText("OpenUrl")) {
    Core::CCharString message(function);
    message.AppendText(": unkown function");
    LogError(message.GetString());
    return false;
  }
  const char* url = attributes.GetValue("arg_url");
  if (!url) {
    LogError("Cannot create action, 'arg_url' field is empty.");
    return false;
  }
  auto* command = new COpenUrlFunctionWrapperCommand();
  m_defaultModel->AddDisconnectObject(*command, 0);
  // A quoted url is a fixed text and can be connected at once; otherwise it is the identifier of a
  // string object, which may be declared further down.
  if (IsQuotedModelLiteral(url)) {
    Core::CCharString literal;
    const Core::CCharString text(url);
    // Strips the quotes: 'abc' has 5 characters, so the arguments are 1 and 3 and leave abc. A
    // quoted literal has at least two characters, so the second argument is never negative.
    text.AssignSubStringTo(1, text.GetLength() - 2, literal);
    auto* constant = new DataModel::Objects::CConstCaptureString(literal.GetString());
    // The constant has no identifier, so the model owns it through the adapter and keeps it alive
    // for the command that is connected to it.
    m_defaultModel->AddOwnedObject(new CoreUtilities::TDestroyAdapter<StringKind::R>(constant));
    command->Connect(*constant);
  } else {
    // The lambda keeps a plain pointer to the command, which therefore has to live until Build
    // runs the connect commands.
    AddConnectCommand(MakeModelConnectCommand<StringKind::R>(
        *m_lookup, url, [command](StringKind::R& string) { command->Connect(string); }));
  }
  auto* action = new CAction(command, true);
  // A taken identifier fails the element instead of leaving an action that
  // nothing can reach.
  return m_defaultModel->AddObject(id, static_cast<IConstActionWrapper*>(action), m_required, 1);
}

bool CSkinModelFactory::OnAction(const Attributes& attributes) {
  const char* type = attributes.GetValue("type");
  // Script is tested before the custom types, so a custom factory registered under that name is
  // not reached from here.
  if (Containers::AttributeEquals(attributes, "type", "Script")) return OnScriptAction(attributes);
  CCustomActionEntry* entry = FindCustomAction(type);
  if (!entry) {
    Core::CCharString message(type);
    message.AppendText(": unkown action type");
    LogError(message.GetString());
    return false;
  }
  const bool result = entry->Create(attributes);
  const char* id = attributes.GetValue("id");
  // A custom action may come without an identifier; there is then nothing to persist or expose.
  if (HasText(id)) ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnScriptAction(const Attributes& attributes) {
  if (!GetReceivingModel().GetScriptEngine()) {
    LogError(kNoScriptEngine);
    return false;
  }
  const char* id = attributes.GetValue("id");
  if (!HasText(id)) {
    LogError("cannot create script action, id field is empty");
    return false;
  }
  // Build declares exposed objects to the engine, so this is how a script gets to see the names it
  // needs: "a.b;c" exposes a, a.b and c. It comes before the required test, so the names are
  // exposed even when the action itself is skipped.
  ForEachToken(attributes.GetValue("requires"), [this](const char* name) { m_exposed->Add(name); });
  if (!IsRequired(id)) return true;
  // In collection mode the command is null: the action then exists only as part of the template
  // item's structure.
  auto* action = new CAction(MakeScriptCommand(attributes.GetValue("script"), id), true);
  bool result = ReadEnabledAttribute(*action, attributes, nullptr);
  ReadObjectInfoAttributes(action->GetInfo(), attributes, nullptr);
  // On failure the identifier does not stand for this action, so its persistence attributes must
  // not be applied.
  if (!m_defaultModel->AddObject(id, static_cast<IConstActionWrapper*>(action), m_required, 1)) return false;
  ReadPersistence(attributes, id);
  return result;
}

// Makes one trigger per event. An action made from the script attribute is set at once and takes
// precedence over action_id, whose lookup is deferred to Build.
bool CSkinModelFactory::OnActionTrigger(const Attributes& attributes) {
  const char* script = attributes.GetValue("script");
  if (!HasText(attributes.GetValue("action_id")) && !HasText(script)) {
    LogError("Cannot create action trigger: empty 'action_id' and 'script' attributes.");
    return false;
  }
  const char* events = attributes.GetValue("event_ids");
  // The fallback is split at semicolons too, so event_id may also hold a list.
  if (!HasText(events)) events = attributes.GetValue("event_id");
  if (!HasText(events)) {
    LogError("Cannot create action trigger: 'event_id' field is empty.");
    return false;
  }

  IConstAction* scriptAction = nullptr;
  if (script) {
    if (GetReceivingModel().GetScriptEngine()) {
      ForEachToken(attributes.GetValue("requires"), [this](const char* name) { m_exposed->Add(name); });
      // One action serves all triggers of the element. It has no identifier, so it is handed to
      // the model directly and not through AddObject.
      auto* action = new CAction(MakeScriptCommand(script, nullptr), true);
      m_defaultModel->AddDisconnectObject(*action, 1);
      scriptAction = action;
    } else {
      LogError(kNoScriptEngine);
    }
  }

  bool result = true;
  // Shared by all triggers of the element, which keep the formula object alive together.
  std::shared_ptr<ParamKind::RWrapper> condition;
  if (const char* text = attributes.GetValue("condition_formula")) {
    if (Math::TIParametrizedFunction<Math::IConstant>* formula = ParseParametrizedConstantFormula(text)) {
      auto* object = new CFormulaParam(formula);
      condition.reset(static_cast<ParamKind::RWrapper*>(object));
      // The names in the formula are only queued here; they are bound to objects when Build runs
      // its commands, so the condition has no inputs before that.
      QueueFormulaBindings(*object, *formula);
    } else {
      LogError("Cannot create action trigger, invalid condition formula.");
      result = false;
    }
  }

  const char* actionId = attributes.GetValue("action_id");
  const bool async = Containers::AttributeEquals(attributes, "async", "true");
  // With "a;b" two triggers are made, both with the same async flag, condition and action, but
  // each with its own event.
  ForEachToken(events, [&](const char* event) {
    auto* trigger = new CActionTrigger(m_defaultModel->GetThreadInvoker(), m_triggerMonitor);
    m_defaultModel->AddPausableObject(*trigger, 1);
    trigger->SetAsync(async);
    trigger->SetCondition(condition);
    if (scriptAction)
      trigger->SetAction(*scriptAction);
    else
      AddConnectCommand(MakeModelConnectCommand<IConstAction>(
          *m_lookup, actionId, [trigger](IConstAction& action) { trigger->SetAction(action); }));
    // Queued for each trigger, even when its action is already set, because the object that
    // provides the event may be declared later.
    AddConnectCommand(MakeModelConnectCommand<Core::IEventProvider>(
        *m_lookup, event, [trigger](Core::IEventProvider& provider) { trigger->SetEvent(provider); }));
  });
  return result;
}

bool CSkinModelFactory::OnTimer(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id)) {
    LogError("Cannot create timer, id field is empty.");
    return false;
  }
  auto* timer = new CAppEngineTimer(m_defaultModel->GetTimerProvider());
  // The model owns the timer whether or not its event gets registered below.
  m_defaultModel->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CAppEngineTimer>(timer));
  bool result = ReadEnabledAttribute(*timer, attributes, nullptr);
  // The call stands before "&& result", so the period is read even when the enabled attribute
  // failed.
  result = ReadRefreshTimeAttribute(*timer, attributes, nullptr) && result;
  // Event providers are registered without a filter: the test is here.
  Core::CCharString elapsed(id);
  // The timer is not registered under its own identifier here; a timer named t offers its event as
  // t.elapsed, the name a trigger puts in event_id.
  elapsed.AppendText(".elapsed");
  if (IsRequired(elapsed.GetString()))
    result = m_defaultModel->AddObject(elapsed.GetString(), &timer->GetElapsedEvent(), nullptr, 0) && result;
  return result;
}

}  // namespace Vexlo::AppEngine
