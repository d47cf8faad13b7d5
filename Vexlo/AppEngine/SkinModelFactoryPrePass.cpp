// The pre-pass over a model document: it creates nothing and only records
// which identifiers the document references, persists or exposes, so that
// the main pass creates exactly those objects.

#include <memory>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"
#include "Vexlo/AppEngine/CustomActionEntry.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Core/CharStringTokenizer.h"

namespace Vexlo::AppEngine {

namespace {

// Deletes the iterator after the last name, so the caller hands over ownership and must pass a
// newly created, non-null one.
template <class Each>
void ForEachName(Containers::IConstValueIterator<const char*>* names, Each each) {
  for (names->First(); !names->IsDone(); names->Next()) each(names->GetValue());
  delete names;
}

// A text between single quotes stands for itself, not for a string object.
bool IsQuotedLiteral(const char* text) {
  const Core::CCharString value(text);
  const int length = value.GetLength();
  // The length test keeps a lone quote from serving as both opening and closing mark: ' has length
  // 1 and is no literal, while '' has length 2 and is an empty one.
  return length > 1 && text[0] == '\'' && text[length - 1] == '\'';
}

}  // namespace

void CSkinModelFactory::RequireAttribute(const Attributes& attributes, const char* name) {
  if (const char* value = attributes.GetValue(name)) m_required->Add(value);
}

void CSkinModelFactory::RequireListAttribute(const Attributes& attributes, const char* name) {
  const char* list = attributes.GetValue(name);
  if (!list) return;
  ForEachToken(list, [this](const char* token) { m_required->Add(token); });
}

// Records an element's own identifier rather than one it refers to. Nothing else in the document
// need mention a persistent or exposed object, so without this entry the main pass would take it
// for unused and skip it.
void CSkinModelFactory::RequirePersistedId(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id || !*id) return;
  if (Containers::AttributeEquals(attributes, "persistent", "true") ||
      Containers::AttributeEquals(attributes, "exposed", "true"))
    m_required->Add(id);
}

// Parameter, curve and surface names end up in one set, without their kind. QueueFormulaBindings
// walks the same three iterators in the main pass, where the kind selects the type looked up, so a
// change to the kinds covered has to be made in both.
template <class F>
void CSkinModelFactory::RequireFormulaNames(const Math::TIParametrizedFunction<F>& formula) {
  auto require = [this](const char* name) { m_required->Add(name); };
  ForEachName(formula.CreateParameterNamesIterator(), require);
  ForEachName(formula.CreateFunctionParameterNamesIterator(), require);
  ForEachName(formula.CreateBinaryFunctionParameterNamesIterator(), require);
}

// Checks that both ends have text but records nothing. The message names a single attribute: with
// only the second end present it is first, and with only the first end present, or neither, it is
// second.
bool CSkinModelFactory::ReadLinkEnds(const Attributes& attributes, const char* first, const char* second,
                                     const char* what) {
  const char* from = attributes.GetValue(first);
  const char* to = attributes.GetValue(second);
  if (from && *from && to && *to) return true;
  Core::CCharString message(m_parser->GetCurrentFile());
  message.AppendText(": invalid ");
  message.AppendText(what);
  message.AppendText(", missing ");
  message.AppendText(to && *to ? first : second);
  message.AppendText(" attribute.");
  LogError(message.GetString());
  return false;
}

bool CSkinModelFactory::OnModelPrePass(const Attributes& attributes) {
  m_defaultModel->SetName(attributes.GetValue("id"));
  return true;
}

bool CSkinModelFactory::OnSingleLinkPrePass(const Attributes& attributes) {
  // The check does not stop the recording: a link with one end still makes that end required,
  // while the false result reports the missing one.
  const bool ends = ReadLinkEnds(attributes, "from", "to", "link");
  RequireAttribute(attributes, "from");
  RequireAttribute(attributes, "to");
  return ends;
}

bool CSkinModelFactory::OnMultiLinkPrePass(const Attributes& attributes) {
  const bool ends = ReadLinkEnds(attributes, "from", "to", "link");
  // Either end may hold several identifiers, so each is split and its tokens are recorded one by
  // one.
  RequireListAttribute(attributes, "from");
  RequireListAttribute(attributes, "to");
  return ends;
}

bool CSkinModelFactory::OnConnectionPrePass(const Attributes& attributes) {
  const bool ends = ReadLinkEnds(attributes, "id1", "id2", "connection");
  RequireAttribute(attributes, "id1");
  RequireAttribute(attributes, "id2");
  return ends;
}

bool CSkinModelFactory::OnValuePrePass(const Attributes& attributes) {
  RequirePersistedId(attributes);
  return true;
}

// The pre-pass compiles every formula with the variables x and y, whatever
// the element names them: a renamed variable is then also recorded, which
// only makes an unused identifier required.
bool CSkinModelFactory::OnFormulaParamPrePass(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  // An element without an identifier passes here, because OnFormulaParam logs that case and fails
  // on it in the main pass.
  if (!id || !*id) return true;
  std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
      ParseParametrizedConstantFormula(attributes.GetValue("formula")));
  return RequireCompiledFormula(id, formula.get(), attributes);
}

bool CSkinModelFactory::OnFormulaCurvePrePass(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id || !*id) return true;
  std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
      ParseParametrizedFunctionFormula(attributes.GetValue("formula"), "x"));
  return RequireCompiledFormula(id, formula.get(), attributes);
}

bool CSkinModelFactory::OnFormulaSurfacePrePass(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id || !*id) return true;
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
      ParseParametrizedBinaryFunctionFormula(attributes.GetValue("formula"), "x", "y"));
  return RequireCompiledFormula(id, formula.get(), attributes);
}

// Shared tail of the three formula elements. The names are recorded whether or not id itself is
// required, so the set can hold more than is strictly needed. A null formula means that compiling
// failed; a persistent or exposed identifier is then still recorded, though the call returns
// false.
template <class F>
bool CSkinModelFactory::RequireCompiledFormula(const char* id, const Math::TIParametrizedFunction<F>* formula,
                                               const Attributes& attributes) {
  bool result = true;
  if (formula) {
    RequireFormulaNames(*formula);
  } else {
    Core::CCharString message(id);
    message.AppendText(": cannot create object (invalid formula)");
    LogError(message.GetString());
    result = false;
  }
  RequirePersistedId(attributes);
  return result;
}

bool CSkinModelFactory::OnParamSourcePrePass(const Attributes& attributes) {
  RequireAttribute(attributes, "param_id");
  RequirePersistedId(attributes);
  return true;
}

bool CSkinModelFactory::OnCurveSourcePrePass(const Attributes& attributes) {
  RequireAttribute(attributes, "curve_id");
  RequirePersistedId(attributes);
  return true;
}

bool CSkinModelFactory::OnCurveValueParamPrePass(const Attributes& attributes) {
  RequireAttribute(attributes, "curve_id");
  RequireAttribute(attributes, "x_param_id");
  RequirePersistedId(attributes);
  return true;
}

bool CSkinModelFactory::OnSurfaceValueParamPrePass(const Attributes& attributes) {
  RequireAttribute(attributes, "surface_id");
  RequireAttribute(attributes, "x_param_id");
  RequireAttribute(attributes, "y_param_id");
  RequirePersistedId(attributes);
  return true;
}

// For OpenUrl, an arg_url without quotes is the identifier of an object: home makes the object
// home required, while 'home' in quotes is literal text and records nothing. Other functions
// record nothing here.
bool CSkinModelFactory::OnFunctionInvokeActionPrePass(const Attributes& attributes) {
  if (!Containers::AttributeEquals(attributes, "function", "OpenUrl")) return true;
  const char* url = attributes.GetValue("arg_url");
  if (url && !IsQuotedLiteral(url)) m_required->Add(url);
  return true;
}

// Script is tested before the custom actions, so a custom entry of that name is not consulted. A
// failed PreParse still lets a persistent or exposed identifier be recorded, whereas an unknown
// type returns before that step.
bool CSkinModelFactory::OnActionPrePass(const Attributes& attributes) {
  const char* type = attributes.GetValue("type");
  bool result = true;
  if (Containers::AttributeEquals(attributes, "type", "Script")) {
    RequireListAttribute(attributes, "requires");
  } else if (CCustomActionEntry* entry = FindCustomAction(type)) {
    result = entry->PreParse(attributes);
  } else {
    Core::CCharString message(type);
    message.AppendText(": unkown action type");
    LogError(message.GetString());
    return false;
  }
  RequirePersistedId(attributes);
  return result;
}

// Both event attributes are split as lists, so event_id may hold several identifiers too. A
// trigger without condition_formula is valid and ends early; with one, the names in the formula
// become required as well.
bool CSkinModelFactory::OnActionTriggerPrePass(const Attributes& attributes) {
  RequireAttribute(attributes, "action_id");
  RequireListAttribute(attributes, "event_id");
  RequireListAttribute(attributes, "event_ids");
  RequireListAttribute(attributes, "requires");
  const char* condition = attributes.GetValue("condition_formula");
  if (!condition) return true;
  std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
      ParseParametrizedConstantFormula(condition));
  if (formula) {
    RequireFormulaNames(*formula);
    return true;
  }
  LogError("ACTION_TRIGGER: cannot create object (invalid formula)");
  return false;
}

// Gives the file-local test external linkage, so that callers elsewhere can apply the same quoting
// rule as this pass.
bool IsQuotedModelLiteral(const char* text) { return IsQuotedLiteral(text); }

}  // namespace Vexlo::AppEngine
