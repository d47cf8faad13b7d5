// The directive elements the skin parser executes itself: INCLUDE,
// INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE and
// REPEAT.

#include <cmath>
#include <cstdint>
#include <memory>

#include "Common/Vexlo/SkinEngine/FormulaCompiler.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Core/CharStringTokenizer.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Core/ValueToString.h"

namespace Vexlo::AppEngine {

namespace {

// A path attribute resolved against the root document's folder; empty when
// the attribute is missing.
Core::CCharString ResolveIncludedPath(const Containers::IConstNamedAttributes& attributes,
                                      const Core::CCharString& rootDirectory) {
  Core::CCharString path;
  if (char* resolved = Containers::GetPathAttribute(attributes, "file", rootDirectory.GetString()))
    path.Adopt(resolved);
  return path;
}

// A formula's value as the text of a variable: whole numbers as integers,
// others with up to 20 significant digits.
Core::CCharString FormulaValueText(double value) {
  // The cast is defined only for values inside the 32-bit range, so the caller has to test
  // IsWithinInt32 first. 3.0 survives the round trip through int32_t and gives "3"; 2.5 becomes 2,
  // differs, and is written as a decimal.
  Core::CCharString text;
  const int32_t whole = static_cast<int32_t>(value);
  if (static_cast<double>(whole) == value) {
    Core::ValueToString<int>(whole, text);
  } else {
    char buffer[40];
    Core::NumberText::FormatDouble(buffer, sizeof buffer, value, 20);
    text = buffer;
  }
  return text;
}

// Both limits are exact as doubles, so the comparison is inclusive and loses nothing; NaN and
// infinities fail the first test. 2147483647.5 is refused here, while ReadRepeatNumber truncates
// first and so accepts it as 2147483647.
bool IsWithinInt32(double value) {
  return std::isfinite(value) && value >= static_cast<double>(INT32_MIN) && value <= static_cast<double>(INT32_MAX);
}

}  // namespace

// The included document is read from within this start handler, which nests one read inside
// another, so the stack budget is asked first. A false answer makes DispatchStart clear m_success.
bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes) {
  const Core::CCharString path = ResolveIncludedPath(attributes, m_rootDirectory);
  if (!CanNestDeeper(path.GetString())) return false;
  return ReadDocumentFile(path.GetString());
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes) {
  const Core::CCharString path = ResolveIncludedPath(attributes, m_rootDirectory);
  if (m_includedOnce.count(path) > 0) return true;
  // The path is entered before the reading starts, so a file that includes itself through
  // INCLUDE_ONCE finds its own entry and stops there. OnInclude neither consults nor fills this
  // set.
  m_includedOnce.insert(path);
  if (!CanNestDeeper(path.GetString())) return false;
  return ReadDocumentFile(path.GetString());
}

bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes&) {
  // While this is set, DispatchStart takes child elements as definitions instead of calling their
  // handlers, and DispatchEnd skips its definition and template lookups.
  m_inDefine = true;
  return true;
}

bool CSkinParser::OnDefineEnd() {
  m_inDefine = false;
  return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes&) {
  m_inUndefine = true;
  return true;
}

bool CSkinParser::OnUndefineEnd() {
  m_inUndefine = false;
  return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes& attributes) {
  // Set whatever StartTemplate answers, so the content of a TEMPLATE that failed to start still
  // goes to the recorder and not to the handlers.
  m_recordingTemplate = true;
  return m_templates.StartTemplate(attributes);
}

bool CSkinParser::OnTemplateEnd() {
  m_templates.EndTemplate();
  m_recordingTemplate = false;
  return true;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes) {
  return SetVariableFromAttributes(attributes);
}

// With the parent's content at level 3, this handler runs at level 4 and registers 3. Its own end
// brings m_depth back to 3 and removes nothing; the parent's end brings it to 2, and
// EndLocalVariables removes the variable because 3 > 2.
bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  // Has to be asked before the variable is set. A name that already has a value is overwritten but
  // not registered, so it is not removed when the containing element ends.
  const bool existed = id && m_variables.GetValue(id);
  const bool result = SetVariableFromAttributes(attributes);
  // Ends with the element that contains the LOCAL_VARIABLE element, whose
  // content is one level above this element's.
  if (!existed && id && *id) m_localVariables.push_back({m_depth - 1, Core::CCharString(id)});
  return result;
}

bool CSkinParser::SetVariableFromAttributes(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id || !*id) {
    Log(Core::IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
    return false;
  }
  // The override attribute only silences the warning; it does not change whether the value is
  // replaced.
  if (m_variables.GetValue(id) && !Containers::AttributeEquals(attributes, "override", "true")) {
    Core::CCharString message(id);
    message.AppendText(" variable already in use. New definition will overwrite previous one.");
    Log(Core::IMessageLog::kWarning, message);
  }
  // A formula takes precedence: the value attribute is read only when there is no formula.
  const char* formula = attributes.GetValue("formula");
  if (!formula) {
    m_variables.SetValue(id, attributes.GetValue("value"));
    return true;
  }
  const std::unique_ptr<Math::IConstant> constant(ParseConstantFormula(formula));
  if (!constant) {
    Core::CCharString message(id);
    message.AppendText(":'");
    message.AppendText(formula);
    message.AppendText("' is an invalid formula.");
    Log(Core::IMessageLog::kError, message);
    return false;
  }
  const double value = constant->GetValue();
  // This test must come before FormulaValueText, which casts to int32_t. Unlike an invalid
  // formula, an out-of-range result is only a warning and does not fail the parse.
  if (!IsWithinInt32(value)) {
    // Not a number a skin can count or place with (and no 32-bit integer
    // to compare it with): the variable keeps what it had.
    Core::CCharString message(id);
    message.AppendText(":'");
    message.AppendText(formula);
    message.AppendText(std::isnan(value) ? "' gives no number, the variable is not set."
                                         : "' gives a number beyond 32 bits, the variable is not set.");
    Log(Core::IMessageLog::kWarning, message);
    return true;
  }
  m_variables.SetValue(id, FormulaValueText(value).GetString());
  return true;
}

bool CSkinParser::ReadRepeatNumber(const Containers::IConstNamedAttributes& attributes, const char* name,
                                   bool isCount, int32_t& value) {
  // Set first so that every early return leaves 0. A missing or empty attribute skips both
  // branches below and also ends as 0, without a message.
  value = 0;
  const Core::CCharString text(attributes.GetValue(name));
  double number = 0.0;
  int32_t whole = 0;
  if (text.GetLength() > 0 && Core::NumberText::TryParseInt(text.GetString(), whole)) {
    number = whole;
  } else if (text.GetLength() > 0) {
    const std::unique_ptr<Math::IConstant> constant(ParseConstantFormula(text.GetString()));
    if (!constant) {
      Core::CCharString message;
      message.Format("Line %d:'%s' is an invalid formula.", GetCurrentLine(), text.GetString());
      Log(Core::IMessageLog::kError, message);
      return false;
    }
    // Truncated before the range and sign tests: 7.9 counts as 7, and a count of -0.5 becomes
    // negative zero, which is not below 0 and so passes as 0.
    number = std::trunc(constant->GetValue());
  }
  // A negative start is accepted, a negative count is not. Both cases here answer true, so the
  // parse goes on as successful with 0.
  if (!IsWithinInt32(number) || (isCount && number < 0)) {
    Core::CCharString message;
    message.Format("Line %d: REPEAT %s '%s' is not a whole number %s, 0 is used", GetCurrentLine(), name,
                   text.GetString(), isCount ? "from 0 to 2147483647" : "within 32 bits");
    Log(Core::IMessageLog::kWarning, message);
    return true;
  }
  value = static_cast<int32_t>(number);
  return true;
}

bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes& attributes) {
  bool result = ReadRepeatNumber(attributes, "count", true, m_repeatCount);
  // The call stands to the left of && so that start is read, and its errors logged, even when
  // count has already failed.
  result = ReadRepeatNumber(attributes, "start", false, m_repeatStart) && result;
  const char* indexList = attributes.GetValue("index_list");
  m_indexList = indexList;
  if (indexList && attributes.GetValue("count"))
    Log(Core::IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
  // Set even when a number was invalid, so the body is still recorded and does not reach the
  // handlers as ordinary elements. With an invalid count it is then played zero times.
  m_recordingRepeat = true;
  // One fixed name is enough: a REPEAT inside the body is merely recorded, and it becomes a live
  // one only when a pass plays it, after OnRepeatEnd has taken this template out.
  m_repeats.CreateTemplate("RepeatTemplate", Containers::CNamedAttributes());
  const char* indexName = attributes.GetValue("index_name");
  m_indexName = indexName ? indexName : "index";
  return result;
}

bool CSkinParser::OnRepeatEnd() {
  m_repeats.EndTemplate();
  m_recordingRepeat = false;
  const std::unique_ptr<IParsedTemplate> body(m_repeats.GetTemplates().Take("RepeatTemplate"));
  // The settings are copied and the recorder is reset before the first pass, because a REPEAT
  // inside the body runs through the same members while it is being played and would overwrite
  // them.
  const int32_t count = m_repeatCount;
  const int32_t start = m_repeatStart;
  const Core::CCharString indexList(m_indexList);
  const Core::CCharString indexName(m_indexName);
  m_repeats.Reset();
  ResetRepeatSettings();
  if (!body) return true;
  if (m_playLimitReached) return false;
  if (!CanNestDeeper("REPEAT")) return false;

  // An empty index_list counts as absent here, so count decides the passes.
  const bool listed = indexList.GetLength() > 0;
  // "a;b;c" has two separators and asks for 3 passes.
  const int64_t asked = listed ? indexList.CountOccurrences(";") + 1 : count;
  int64_t passes = asked;
  bool result = true;
  if (asked > kMaxRepeatPasses) {
    Core::CCharString message;
    message.Format("Line %d: REPEAT of %lld passes, only the first %d are played", GetCurrentLine(),
                   static_cast<long long>(asked), kMaxRepeatPasses);
    Log(Core::IMessageLog::kError, message);
    passes = kMaxRepeatPasses;
    result = false;
  }
  if (listed) {
    Core::CCharStringTokenizer items(indexList, ';');
    items.First();
    // The pass count is only an upper bound: the loop also ends when the tokenizer runs out, or
    // when an earlier pass reached the limit on played elements.
    for (int64_t pass = 0; pass < passes && !items.IsDone() && !m_playLimitReached; ++pass, items.Next())
      PlayRepeatPass(*body, indexName.GetString(), items.GetToken().GetString());
  } else {
    char index[32];
    for (int64_t pass = 0; pass < passes && !m_playLimitReached; ++pass) {
      // Written as 64 bits: start + pass may pass the 32-bit range.
      Core::NumberText::FormatInt(index, sizeof index, static_cast<int64_t>(start) + pass);
      PlayRepeatPass(*body, indexName.GetString(), index);
    }
  }
  return result;
}

void CSkinParser::PlayRepeatPass(IParsedTemplate& body, const char* indexName, const char* indexValue) {
  // Each pass is a level of its own, so a LOCAL_VARIABLE directly in the body ends with the pass.
  // EndLocalVariables must follow the decrement, since it compares against the lowered depth.
  ++m_depth;
  Containers::CNamedAttributes parameters;
  parameters.SetValue(indexName, indexValue);
  const std::unique_ptr<IParsedTemplateInstance> instance(body.Instantiate(parameters, *this));
  // Pushed without a null separator, so ExpandText also applies the instances around it: a repeat
  // body sees the parameters of its enclosing template call and repeats. The pointer is not owned
  // and must be removed before the instance is destroyed.
  m_activeInstances.push_back(instance.get());
  ContinuePlayback(*instance);
  RemoveActiveInstance(instance.get(), false);
  --m_depth;
  EndLocalVariables();
}

void CSkinParser::ResetRepeatSettings() {
  m_repeatCount = m_repeatStart = 0;
  m_indexList = "";
  m_indexName = "";
  m_recordingRepeat = false;
}

}  // namespace Vexlo::AppEngine
