// The value elements of a MODEL section: parameters, curves, surfaces,
// strings and custom properties, held directly, computed by a formula over
// other objects, or derived from other objects over time.

#include <memory>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"
#include "Vexlo/AppEngine/ModelCommands.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/ModelFormulaObjects.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelFactoryControls.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureParamAnimation.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/DataModel/Objects/CurveHistorySurface.h"
#include "Vexlo/DataModel/Objects/CurveValueParam.h"
#include "Vexlo/DataModel/Objects/ParamHistoryCurve.h"
#include "Vexlo/DataModel/Objects/FormulaCaptureObject.h"
#include "Vexlo/Math/Constants.h"

namespace Vexlo::AppEngine {

namespace {

using namespace DataModel::Objects;

// Takes over the iterator and deletes it at the end. The callers get a plain pointer for each name
// and copy it if they need it later.
template <class Each>
void ForEachName(Containers::IConstValueIterator<const char*>* names, Each each) {
  for (names->First(); !names->IsDone(); names->Next()) each(names->GetValue());
  delete names;
}

// The element's identifier, or null after the element's message.
const char* CheckId(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                    const char* message) {
  const char* id = attributes.GetValue("id");
  // An empty identifier counts as missing. Callers return false on null, so the element is dropped
  // before anything has been allocated.
  if (id && *id) return id;
  factory.LogError(message);
  return nullptr;
}

}  // namespace

// Only notes the identifier in the two lists. Callers reach this after AddObject has succeeded, so
// neither list names an object that failed to register. RequirePersistedId tests the same two
// attributes in the pre-pass, which is what gets an otherwise unreferenced object past IsRequired.
void CSkinModelFactory::ReadPersistence(const Attributes& attributes, const char* id) {
  if (Containers::AttributeEquals(attributes, "persistent", "true")) m_persistent.Add(id);
  if (Containers::AttributeEquals(attributes, "exposed", "true")) m_exposed->Add(id);
}

// Queues one command for each name the formula uses, and the command hands the object found under
// that name to the matching setter. A formula with two parameters and one curve queues three
// commands. As they run later, object is captured by reference and must still exist then, so
// callers register it with the model before they call this.
template <class Object, class F>
void CSkinModelFactory::QueueFormulaBindings(Object& object, const Math::TIParametrizedFunction<F>& formula) {
  const IConstSkinDynamicObjectsDictionary& lookup = *m_lookup;
  ForEachName(formula.CreateParameterNamesIterator(), [&](const char* name) {
    // The command runs after the iterator is gone, so the lambda carries its own copy of the name
    // instead of the pointer.
    Core::CCharString variable(name);
    AddConnectCommand(MakeModelConnectCommand<ParamKind::R>(
        lookup, name, [&object, variable](ParamKind::R& source) { object.SetParamVariable(variable.GetString(), source); }));
  });
  ForEachName(formula.CreateFunctionParameterNamesIterator(), [&](const char* name) {
    Core::CCharString variable(name);
    AddConnectCommand(MakeModelConnectCommand<CurveKind::R>(
        lookup, name, [&object, variable](CurveKind::R& source) { object.SetCurveVariable(variable.GetString(), source); }));
  });
  ForEachName(formula.CreateBinaryFunctionParameterNamesIterator(), [&](const char* name) {
    Core::CCharString variable(name);
    AddConnectCommand(MakeModelConnectCommand<SurfaceKind::R>(lookup, name, [&object, variable](SurfaceKind::R& source) {
      object.SetSurfaceVariable(variable.GetString(), source);
    }));
  });
}

// Does nothing without a script, in collection mode, or when the receiving model has no script
// engine. An engine that returns no command is passed over too, so a script that cannot be
// attached does not make the element fail.
void CSkinModelFactory::HookValueChangedScript(const Attributes& attributes, const char* id,
                                               Core::IEventProvider& changed) {
  const char* script = attributes.GetValue("on_value_changed_script");
  if (!script || m_collectionMode) return;
  IAppScriptEngine* engine = GetReceivingModel().GetScriptEngine();
  if (!engine) return;
  Core::ICommand* command =
      engine->CreateCommand(script, id, m_parser->GetCurrentFile(), m_parser->GetCurrentLine() - 1);
  if (!command) return;
  // The model takes ownership of the command before the event learns of it, so the listener has an
  // owner from the moment it can be called.
  m_defaultModel->AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::ICommand>(command));
  auto* connector = new CEventConnector(changed, *command);
  changed.AddListener(*command);
  // The connector holds the event and command as a pair and goes to the model's disconnect
  // objects, so that the link is not left without anyone to undo it.
  m_defaultModel->AddDisconnectObject(*connector, 1);
}

bool CSkinModelFactory::OnParam(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create parameter, id field is empty.");
  if (!id) return false;
  // An object nobody references is skipped as a success, not an error. The other elements here do
  // the same.
  if (!IsRequired(id)) return true;
  auto* param = new CCaptureParam();
  const bool described = ReadParamInfoAttributes(param->GetInfo(), attributes, nullptr);
  // The default is known only after the attributes have been read. The value is also set before
  // the script is hooked up, so this first assignment does not run on_value_changed_script.
  param->SetValue(param->GetInfo().GetDefaultValue());
  const bool registered = m_defaultModel->AddObject(id, param, m_required, 1);
  if (!registered) return false;
  ReadPersistence(attributes, id);
  // If the description failed, the parameter stays registered and keeps its persistence, but no
  // script is attached and the element reports failure.
  if (described) HookValueChangedScript(attributes, id, param->GetValueChangedEvent());
  return described;
}

bool CSkinModelFactory::OnFormulaParam(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create param, id field is empty.");
  if (!id) return false;
  // Compiled before the IsRequired test, so an invalid formula is reported even for an object that
  // nothing uses.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
      ParseParametrizedConstantFormula(attributes.GetValue("formula")));
  if (!formula) {
    LogError("Cannot create param, invalid formula.");
    return false;
  }
  if (!IsRequired(id)) return true;
  // The reference is taken while the pointer still holds the formula, because release() empties it
  // on the next line. It stays usable afterwards as the object now holds that same formula, and
  // QueueFormulaBindings reads the names through it.
  const Math::TIParametrizedFunction<Math::IConstant>& compiled = *formula;
  auto* object = new CFormulaParam(formula.release());
  // The cast selects the base class whose GetInfo gives the description that may be edited.
  bool result = ReadParamInfoAttributes(static_cast<CConstantToCaptureParamAdapter&>(*object).GetInfo(),
                                        attributes, nullptr);
  // Registration comes before the bindings: if it fails, no queued command is left referring to
  // the object.
  if (!m_defaultModel->AddObject(id, static_cast<ParamKind::RWrapper*>(object), m_required, 1)) return false;
  QueueFormulaBindings(*object, compiled);
  ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnCurve(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create curve, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  auto* curve = new CCaptureCurve();
  CCurveInfo& info = curve->GetInfo();
  bool result = ReadParamInfoAttributes(info.EditXInfo(), attributes, "x_");
  // The call stands to the left of && so that the y attributes are read even when x has failed.
  // With the operands swapped, a false result would skip them.
  result = ReadParamInfoAttributes(info.EditYInfo(), attributes, "y_") && result;
  // A curve has no default shape in the document, so it starts flat at the y default: y_default of
  // 0.5 gives 0.5 at every x.
  curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefaultValue()));
  if (!m_defaultModel->AddObject(id, static_cast<CurveKind::W*>(curve), m_required, 1)) return false;
  ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnFormulaCurve(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create curve, id field is empty.");
  if (!id) return false;
  // The document may rename the free variable. With variable set to t, t is the curve's argument
  // here and is not looked up as an object, although the pre-pass, which compiles with x, may have
  // recorded it as required.
  const char* variable = attributes.GetValue("variable");
  std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
      ParseParametrizedFunctionFormula(attributes.GetValue("formula"), variable ? variable : "x"));
  if (!formula) {
    LogError("Cannot create curve, invalid formula.");
    return false;
  }
  if (!IsRequired(id)) return true;
  const Math::TIParametrizedFunction<Math::IFunction>& compiled = *formula;
  auto* object = new CFormulaCurve(formula.release());
  CCurveInfo& info = static_cast<CConstCaptureCurve&>(*object).GetInfo();
  bool result = ReadParamInfoAttributes(info.EditXInfo(), attributes, "x_");
  result = ReadParamInfoAttributes(info.EditYInfo(), attributes, "y_") && result;
  if (!m_defaultModel->AddObject(id, static_cast<CurveKind::RWrapper*>(object), m_required, 1)) return false;
  // The curve's own variable is not among the names bound here; they are the other identifiers in
  // the formula, which have to be objects of the model.
  QueueFormulaBindings(*object, compiled);
  ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnSurface(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create surface, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  auto* surface = new CCaptureSurface();
  CSurfaceInfo& info = surface->GetInfo();
  bool result = ReadParamInfoAttributes(info.EditXInfo(), attributes, "x_");
  result = ReadParamInfoAttributes(info.EditYInfo(), attributes, "y_") && result;
  // As for curves, each axis is read before the earlier result is combined with it, so a failure
  // on one axis does not hide the attributes of the next.
  result = ReadParamInfoAttributes(info.EditZInfo(), attributes, "z_") && result;
  // The surface starts level at the z default, whatever the x and y ranges are.
  surface->SetValue(Math::CConstantBinaryFunction(info.GetZInfo().GetDefaultValue()));
  if (!m_defaultModel->AddObject(id, static_cast<SurfaceKind::W*>(surface), m_required, 1)) return false;
  ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnFormulaSurface(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create surface, id field is empty.");
  if (!id) return false;
  const char* x = attributes.GetValue("x_variable");
  const char* y = attributes.GetValue("y_variable");
  // Each variable falls back to its own name separately, so an element may rename x alone and keep
  // y.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(ParseParametrizedBinaryFunctionFormula(
      attributes.GetValue("formula"), x ? x : "x", y ? y : "y"));
  if (!formula) {
    LogError("Cannot create surface, invalid formula.");
    return false;
  }
  if (!IsRequired(id)) return true;
  const Math::TIParametrizedFunction<Math::IBinaryFunction>& compiled = *formula;
  auto* object = new CFormulaSurface(formula.release());
  CSurfaceInfo& info = static_cast<CConstCaptureSurface&>(*object).GetInfo();
  bool result = ReadParamInfoAttributes(info.EditXInfo(), attributes, "x_");
  result = ReadParamInfoAttributes(info.EditYInfo(), attributes, "y_") && result;
  result = ReadParamInfoAttributes(info.EditZInfo(), attributes, "z_") && result;
  if (!m_defaultModel->AddObject(id, static_cast<SurfaceKind::RWrapper*>(object), m_required, 1)) return false;
  QueueFormulaBindings(*object, compiled);
  ReadPersistence(attributes, id);
  return result;
}

bool CSkinModelFactory::OnString(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create string, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  auto* string = new CCaptureString();
  const char* text = attributes.GetValue("default");
  // The same text serves as default and as starting value. Without the attribute both setters
  // receive null.
  string->GetInfo().SetDefaultValue(text);
  ReadObjectInfoAttributes(string->GetInfo(), attributes, nullptr);
  string->SetValue(text);
  if (!m_defaultModel->AddObject(id, static_cast<StringKind::W*>(string), m_required, 1)) return false;
  ReadPersistence(attributes, id);
  return true;
}

bool CSkinModelFactory::OnProperty(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create property, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  auto* property = new CCaptureCustomProperty();
  // A property takes just its name and comment from the element. No starting value is read for it.
  ReadObjectInfoAttributes(property->GetInfo(), attributes, nullptr);
  if (!m_defaultModel->AddObject(id, static_cast<CustomPropertyKind::W*>(property), m_required, 1)) return false;
  ReadPersistence(attributes, id);
  return true;
}

// Creates an animation that is itself registered as a parameter under id and also writes to a
// second parameter, param_id. Both names are therefore needed, and the check covers them before
// anything is created.
bool CSkinModelFactory::OnParamAnimator(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  const char* target = attributes.GetValue("param_id");
  if (!id || !*id || !target || !*target) {
    LogError("Cannot create parameter animator, id or param_id field is empty.");
    return false;
  }
  if (!IsRequired(id)) return true;
  // Created without a target. The target is connected later by the queued command, once it can be
  // looked up by name.
  auto* animation = new CCaptureParamAnimation(m_defaultModel->GetTimerProvider(), nullptr);
  bool result = ReadRefreshTimeAttribute(*animation, attributes, nullptr);
  result = ReadEnabledAttribute(*animation, attributes, nullptr) && result;
  const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
  // Here -1 stands for a missing attribute, so the animation then keeps its own duration. Writing
  // -1 in the document has the same effect.
  if (duration != -1) animation->SetDuration(duration);
  if (!m_defaultModel->AddObject(id, static_cast<ParamKind::WWrapper*>(animation), m_required, 1)) return false;
  // Stopped while the model is disabled; the model owns it as a parameter.
  m_defaultModel->AddPausableObject(*animation, 0);
  // Looks the target up as a writable parameter, unlike the formula bindings, which need only read
  // access. The pointer is captured by value and stays good because the model already holds the
  // animation.
  AddConnectCommand(MakeModelConnectCommand<ParamKind::W>(
      *m_lookup, target, [animation](ParamKind::W& param) { animation->Connect(param); }));
  ReadPersistence(attributes, id);
  return result;
}

// What the two histories share once registered: the source binding (queued
// even without the attribute, so that its absence is reported), the
// ".paused" switch and the persistence.
template <class History, class Source>
bool CSkinModelFactory::FinishHistory(History& history, const Attributes& attributes, const char* id,
                                      const char* sourceAttribute) {
  // The lambda keeps this pointer beyond the call, so the history has to be registered with the
  // model before this method is entered.
  History* target = &history;
  AddConnectCommand(MakeModelConnectCommand<Source>(*m_lookup, attributes.GetValue(sourceAttribute),
                                                    [target](Source& source) { target->Connect(source); }));
  Core::CCharString path(id);
  path.AppendText(".paused");
  const bool paused =
      MakeSwitchParam(id, path.GetString(), "running;paused", history, &History::IsPaused, &History::Pause, nullptr);
  ReadPersistence(attributes, id);
  return paused;
}

bool CSkinModelFactory::OnCurveFromParamOverTime(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create curve, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  // The model's placeholder parameter acts as the source until the queued command connects the
  // real one, so the history has something to read from the start.
  auto* history = new CCurveFromParamOverTime(m_defaultModel->GetParamNotFound(), m_defaultModel->GetTimerProvider());
  // Without the attribute the curve covers the last 5000 ms.
  history->SetDuration(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
  const bool refreshed = ReadRefreshTimeAttribute(*history, attributes, nullptr);
  history->EditInfo().SetName(attributes.GetValue("name"));
  history->EditInfo().SetDescription(attributes.GetValue("comment"));
  // The state is set before FinishHistory creates the trace's switch parameter, so the switch is
  // made for an object that already has the document's state.
  history->Pause(Containers::AttributeEquals(attributes, "paused", "true"));
  if (!m_defaultModel->AddObject(id, static_cast<CurveKind::RWrapper*>(history), m_required, 1)) return false;
  // FinishHistory is the left operand so that it runs in any case. If refreshed came first, a
  // failed refresh time would leave the history without its source binding.
  return FinishHistory<CCurveFromParamOverTime, ParamKind::R>(*history, attributes, id, "param_id") && refreshed;
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id || !*id) return false;
  if (!IsRequired(id)) return true;
  auto* history =
      new CCaptureSurfaceFromCurveOverTime(m_defaultModel->GetCurveNotFound(), m_defaultModel->GetTimerProvider());
  history->SetDuration(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
  const bool refreshed = ReadRefreshTimeAttribute(*history, attributes, nullptr);
  history->EditInfo().SetName(attributes.GetValue("name"));
  history->EditInfo().SetComment(attributes.GetValue("comment"));
  history->Pause(Containers::AttributeEquals(attributes, "paused", "true"));
  if (!m_defaultModel->AddObject(id, static_cast<SurfaceKind::RWrapper*>(history), m_required, 1)) return false;
  return FinishHistory<CCaptureSurfaceFromCurveOverTime, CurveKind::R>(*history, attributes, id, "curve_id") &&
         refreshed;
}

bool CSkinModelFactory::OnCurveValueParam(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create curve, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  // Both inputs start as the model's placeholders and are replaced one at a time by the queued
  // commands.
  auto* param = new CCaptureCurveValueParam(&m_defaultModel->GetCurveNotFound(), &m_defaultModel->GetParamNotFound());
  // The object is registered before its references are examined. If one is missing, the element
  // returns false, but the parameter exists under its id and goes on using the placeholder for
  // that input.
  if (!m_defaultModel->AddObject(id, static_cast<ParamKind::RWrapper*>(param), m_required, 1)) return false;
  const char* curve = attributes.GetValue("curve_id");
  const char* x = attributes.GetValue("x_param_id");
  if (curve)
    AddConnectCommand(MakeModelConnectCommand<CurveKind::R>(
        *m_lookup, curve, [param](CurveKind::R& source) { param->SetCurve(&source); }));
  // The position is bound only together with a curve. With x_param_id alone no command is queued
  // at all.
  if (curve && x)
    AddConnectCommand(
        MakeModelConnectCommand<ParamKind::R>(*m_lookup, x, [param](ParamKind::R& source) { param->SetXParam(&source); }));
  if (curve && x) return true;
  LogError("Cannot create curve, an id field is missing.");
  return false;
}

// Works like OnCurveValueParam with a surface and two positions, and again registers the parameter
// before it looks at the references.
bool CSkinModelFactory::OnSurfaceValueParam(const Attributes& attributes) {
  const char* id = CheckId(*this, attributes, "Cannot create surface, id field is empty.");
  if (!id) return false;
  if (!IsRequired(id)) return true;
  auto* param = new CCaptureSurfaceValueParam(&m_defaultModel->GetSurfaceNotFound(),
                                              &m_defaultModel->GetParamNotFound(), &m_defaultModel->GetParamNotFound());
  if (!m_defaultModel->AddObject(id, static_cast<ParamKind::RWrapper*>(param), m_required, 1)) return false;
  const char* surface = attributes.GetValue("surface_id");
  const char* x = attributes.GetValue("x_param_id");
  const char* y = attributes.GetValue("y_param_id");
  if (surface)
    AddConnectCommand(MakeModelConnectCommand<SurfaceKind::R>(
        *m_lookup, surface, [param](SurfaceKind::R& source) { param->SetSurface(&source); }));
  if (surface && x)
    AddConnectCommand(
        MakeModelConnectCommand<ParamKind::R>(*m_lookup, x, [param](ParamKind::R& source) { param->SetXParam(&source); }));
  // The conditions build on one another. With surface_id and y_param_id but no x_param_id, only
  // the surface is bound: the x command lacks its name, and this one requires x as well. The
  // method then returns false.
  if (surface && x && y)
    AddConnectCommand(
        MakeModelConnectCommand<ParamKind::R>(*m_lookup, y, [param](ParamKind::R& source) { param->SetYParam(&source); }));
  if (surface && x && y) return true;
  LogError("Cannot create surface, an id field is missing.");
  return false;
}

}  // namespace Vexlo::AppEngine
