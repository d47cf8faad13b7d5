// How one element start or end travels through the skin parser: recording
// modes, definitions, the root checks, templates, content recording and
// finally the handler registered under its name.

#include <algorithm>
#include <cstring>
#include <utility>

#include "Vexlo/AppEngine/AttributeSetWalk.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"

namespace Vexlo::AppEngine {

namespace {

// Null counts as the empty name, since strcmp may not be given null.
bool SameElementName(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

// Removes the instance and, for a template call, the separator before it.
void CSkinParser::RemoveActiveInstance(IParsedTemplateInstance* instance, bool withSeparator) {
  // Searches from the back, where the innermost instance is. With null, A, null, B and B to be
  // removed, end is 4 and position 3; the null at 2 moves position there, and erasing 2 to 4
  // leaves null, A. An unknown instance changes nothing.
  std::vector<IParsedTemplateInstance*>& active = m_activeInstances;
  const auto found = std::find(active.rbegin(), active.rend(), instance);
  if (found == active.rend()) return;
  const auto end = found.base();
  auto position = std::prev(end);
  if (withSeparator && position != active.begin() && !*std::prev(position)) --position;
  active.erase(position, end);
}

bool CSkinParser::StartElement(const char* name, Containers::INamedAttributes& attributes) {
  // Only elements that arrive during playback count against the limit. Element 1000000 is still
  // dispatched; the next one sets the flag, which also keeps the message from being logged again.
  if (m_playbackNesting > 0) {
    // Templates and repeats multiply what a short document asks for; past
    // the limit the rest of what is being played is skipped.
    if (!m_playLimitReached && ++m_playedElements > kMaxPlayedElements) {
      m_playLimitReached = true;
      // Set directly because a swallowed element never gets to DispatchStart, where results are
      // otherwise gathered.
      m_success = false;
      m_log.AddMessageBeyondLimit(Core::IMessageLog::kError,
                                  "More than 1000000 elements played from templates and repeats: the rest is not played");
    }
    if (m_playLimitReached) {
      // Counted so that EndElement can drop the matching ends. If A is open when B and its child C
      // are swallowed, the count is 2; the ends of C and B bring it to 0, and the end of A is
      // dispatched normally.
      ++m_swallowedElements;
      return false;
    }
  }
  return DispatchStart(name, attributes, nullptr);
}

bool CSkinParser::EndElement(const char* name) {
  if (m_playbackNesting > 0 && m_swallowedElements > 0) {
    --m_swallowedElements;
    return true;
  }
  return DispatchEnd(name, nullptr);
}

bool CSkinParser::DispatchStart(const char* name, Containers::INamedAttributes& attributes,
                                const CDefinitionChain* chain) {
  // The first branch that applies takes the element, so their order is the rule: a running
  // recording comes before everything else, and definitions come before templates. chain is null
  // for an element from outside and set when StartDefinedElement sends a base type through again.
  bool result = true;
  if (m_recordingRepeat) {
    // Recorded elements leave m_depth alone, and so do their ends in DispatchEnd. Each branch that
    // raises the depth needs an end that lowers it.
    result = m_repeats.RecordElementStart(name, attributes);
  } else if (m_inDefine) {
    ++m_depth;
    // A name is reserved when a start handler is registered for it, whether by a directive or by a
    // user.
    if (m_startHandlers.Find(name)) {
      Core::CCharString message(name);
      message.AppendText(": you cannot redefine reserved elements. Please choose another name for your definition");
      Log(Core::IMessageLog::kError, message);
      result = false;
    } else {
      // Variables are substituted when the definition is stored, so changing a variable later does
      // not alter text already replaced here.
      Containers::ExpandAttributeReferencesInSet(m_variables, attributes, '$');
      m_defines.AddDefinition(name, attributes);
    }
  } else if (m_recordingTemplate) {
    // The attributes are recorded as written, with no variables substituted at this point.
    result = m_templates.RecordElementStart(name, attributes);
  } else if (m_inUndefine) {
    ++m_depth;
    m_defines.RemoveDefinition(name);
  } else if (!CheckRootElement(name)) {
    result = false;
  } else if (m_defines.IsDefined(name)) {
    result = StartDefinedElement(name, attributes, chain);
  } else {
    // Runs after any definition has been applied, so attributes that came from a definition are
    // expanded too.
    if (!IsEmptyAttributeSet(attributes)) Containers::ExpandAttributeReferencesInSet(m_variables, attributes, '$');
    if (IParsedTemplate* parsedTemplate = m_templates.GetTemplates().Find(name)) {
      result = StartTemplateCall(name, *parsedTemplate, attributes);
    } else if (m_contentRecorder && m_contentDepth >= 0) {
      // Reached only after definitions and templates were tried, so the recording receives what a
      // template plays and not the call itself.
      ++m_contentDepth;
      result = m_contentRecorder->RecordElementStart(name, attributes);
    } else {
      // Raised before the handler runs; OnLocalVariable relies on that when it registers m_depth -
      // 1.
      ++m_depth;
      if (CStartElementCommand* handler = m_startHandlers.Find(name)) {
        result = handler->Execute(attributes);
      } else {
        Core::CCharString message("Skipping '");
        message.AppendText(name);
        message.AppendText("': unknown tag");
        Log(Core::IMessageLog::kInformation, message);
      }
    }
  }
  // Once false, m_success is not set back here, so a single failed element decides the answer of
  // the parse.
  m_success = m_success && result;
  return result;
}

bool CSkinParser::CheckRootElement(const char* name) {
  if (m_rootElementName.GetLength() == 0) return true;
  Core::CCharString message;
  if (!m_rootSeen) {
    // Set even if the name is wrong, so only the first element is measured against the root name.
    // From then on the test is reversed: an element bearing the root name is refused.
    m_rootSeen = true;
    if (m_rootElementName.IsEqualToText(name)) return true;
    message = "Invalid file: root element must be '";
    message.AppendString(m_rootElementName);
    message.AppendText("'");
  } else {
    if (!m_rootElementName.IsEqualToText(name)) return true;
    message = "Invalid file: '";
    message.AppendString(m_rootElementName);
    message.AppendText("' is reserved for root element");
  }
  Log(Core::IMessageLog::kError, message);
  // Its children are still handled; its end must not reach a handler whose
  // start never did.
  m_refusedElements.push_back({Core::CCharString(name), m_depth});
  return false;
}

bool CSkinParser::IsRefusedElementEnd(const char* name) {
  // A refused start does not raise m_depth, so its end arrives at the stored depth. If a refused
  // "X" at depth 0 contains a handled "X", the inner end arrives at depth 1, does not match, and
  // is dispatched as usual.
  if (m_refusedElements.empty()) return false;
  const CRefusedElement& refused = m_refusedElements.back();
  if (refused.depth != m_depth || !refused.name.IsEqualToText(name)) return false;
  m_refusedElements.pop_back();
  return true;
}

bool CSkinParser::StartDefinedElement(const char* name, Containers::INamedAttributes& attributes,
                                      const CDefinitionChain* chain) {
  // Definitions may be based on definitions; a chain that leads back to a
  // name already applied, or never ends, is refused rather than followed.
  bool cycle = false;
  // With A based on B and B based on A, the start of A leads to B with A in the chain, then to A
  // again, which is found and refused. Without a cycle, 64 links are followed and the 65th is
  // refused.
  for (const CDefinitionChain* link = chain; link && !cycle; link = link->outer) cycle = SameElementName(link->name, name);
  const int length = chain ? chain->length + 1 : 1;
  if (cycle || length > kMaxDefinitionChain) {
    Core::CCharString message(name);
    message.AppendText(cycle ? ": definition cycle, its base_type leads back to it"
                             : ": definitions based on definitions more than 64 deep");
    Log(Core::IMessageLog::kError, message);
    return false;
  }
  // The base type's text belongs to the store, which the element's
  // handlers may change.
  const Core::CCharString baseType(m_defines.ApplyDefinition(name, attributes));
  // The link lives on this call's stack, which suffices because the nested dispatch returns before
  // it goes away.
  const CDefinitionChain link{name, chain, length};
  DispatchStart(baseType.GetString(), attributes, &link);
  // A failure of the base type has already been entered in m_success by the nested DispatchStart.
  return true;
}

bool CSkinParser::StartTemplateCall(const char* name, IParsedTemplate& parsedTemplate,
                                    Containers::INamedAttributes& attributes) {
  // Stays null when the call is refused or its body plays to the end. An entry is pushed in each
  // case, so that EndTemplateCall pops exactly the one belonging to its element.
  std::unique_ptr<IParsedTemplateInstance> paused;
  bool result = false;
  if (parsedTemplate.GetInstancesCount() > kMaxTemplateInstances) {
    Core::CCharString message("Recursion detected: '");
    message.AppendText(name);
    message.AppendText(" has been recursively instantiated more than 128 times.");
    Log(Core::IMessageLog::kWarning, message);
  } else if (!m_playLimitReached && CanNestDeeper(name)) {
    result = true;
    ++m_depth;
    std::unique_ptr<IParsedTemplateInstance> instance(parsedTemplate.Instantiate(attributes, *this));
    // The null marks where this call begins, which is where ExpandText stops looking outward.
    m_activeInstances.push_back(nullptr);
    m_activeInstances.push_back(instance.get());
    // An unfinished instance is kept, still active, until the end of the calling element lets
    // EndTemplateCall play the rest.
    if (ContinuePlayback(*instance)) RemoveActiveInstance(instance.get(), true);
    else paused = std::move(instance);
    --m_depth;
    EndLocalVariables();
  }
  m_pendingInstances.push_back(std::move(paused));
  return result;
}

bool CSkinParser::EndTemplateCall() {
  if (m_pendingInstances.empty()) return true;
  // Taken off the stack before playback goes on, because the rest of the body may call templates
  // that push and pop entries of their own.
  std::unique_ptr<IParsedTemplateInstance> instance = std::move(m_pendingInstances.back());
  m_pendingInstances.pop_back();
  if (instance) {
    ContinuePlayback(*instance);
    RemoveActiveInstance(instance.get(), true);
  }
  return true;
}

bool CSkinParser::ContinuePlayback(IParsedTemplateInstance& instance) {
  // A counter and not a flag, since playbacks run inside each other; above zero, StartElement
  // counts what it receives as played.
  ++m_playbackNesting;
  const bool finished = instance.Continue();
  --m_playbackNesting;
  return finished;
}

bool CSkinParser::CanNestDeeper(const char* name) {
  if (!m_stackBudget.IsExhausted()) return true;
  Core::CCharString message(name);
  message.AppendText(": nested too deeply (templates, repeats and includes inside each other), not read");
  Log(Core::IMessageLog::kError, message);
  return false;
}

bool CSkinParser::DispatchEnd(const char* name, const CDefinitionChain* chain) {
  bool result = true;
  // Tells the end of the recorded REPEAT from ends inside its body. A nested REPEAT must have its
  // end recorded, or the outer one would be closed too early. The same goes for TEMPLATE below.
  const bool repeatEnds = m_repeats.GetOpenNodesCount() == 1 ||
                          (SameElementName(name, "REPEAT") && m_repeats.GetOpenSameTagCount() == 0);
  const bool templateEnds = m_templates.GetOpenNodesCount() == 1 ||
                            (SameElementName(name, "TEMPLATE") && m_templates.GetOpenSameTagCount() == 0);
  if (m_recordingRepeat && !repeatEnds) {
    m_repeats.RecordElementEnd(name);
  } else if (m_recordingTemplate && !templateEnds) {
    m_templates.RecordElementEnd(name);
  } else if (IsRefusedElementEnd(name)) {
    // Refused at its start: nothing to end.
  } else if (!m_inDefine && !m_inUndefine && m_defines.IsDefined(name)) {
    // Repeats the test made at the start, so an end follows the same chain of base types and stops
    // where the start was refused.
    bool cycle = false;
    for (const CDefinitionChain* link = chain; link && !cycle; link = link->outer) cycle = SameElementName(link->name, name);
    const int length = chain ? chain->length + 1 : 1;
    // A refused chain was reported at the element's start.
    if (!cycle && length <= kMaxDefinitionChain) {
      // Copied, as at the start, because the end handlers may change the definitions.
      const Core::CCharString baseType(m_defines.GetBaseType(name));
      const CDefinitionChain link{name, chain, length};
      DispatchEnd(baseType.GetString(), &link);
    }
  } else if (!m_inDefine && !m_inUndefine && m_templates.GetTemplates().Find(name)) {
    result = EndTemplateCall();
  } else if (!m_inDefine && !m_inUndefine && m_contentRecorder && m_contentDepth > 0) {
    // At depth 0 the end belongs to the element whose handler began the recording. It is not
    // recorded but goes on to its end handler, which can then stop the recording.
    --m_contentDepth;
    m_contentRecorder->RecordElementEnd(name);
  } else {
    // The handler runs before the depth is lowered, so variables local to the element still exist
    // for it.
    if (CEndElementCommand* handler = m_endHandlers.Find(name)) result = handler->Execute();
    --m_depth;
    EndLocalVariables();
  }
  m_success = m_success && result;
  return result;
}

void CSkinParser::EndLocalVariables() {
  // Removing is enough, with no old value to restore, because OnLocalVariable registers only names
  // that had no value.
  while (!m_localVariables.empty() && m_localVariables.back().depth > m_depth) {
    m_variables.RemoveValue(m_localVariables.back().name.GetString());
    m_localVariables.pop_back();
  }
}

char* CSkinParser::ExpandText(const char* text) const {
  // Only the instances after the innermost template call apply: a template
  // body does not see the parameters of the template that called it.
  size_t first = 0;
  // With null, T, R1, R2 the scan stops at the null and first becomes 1, so a template and the
  // repeats inside it all apply. Without a null, first stays 0 and every active repeat applies.
  for (size_t i = m_activeInstances.size(); i > 0; --i) {
    if (!m_activeInstances[i - 1]) {
      first = i;
      break;
    }
  }
  Core::CCharString expanded(text);
  // Goes from the outermost instance inward, each working on the text left by the one before.
  // Variables come last, so references brought in by a parameter are resolved as well.
  for (size_t i = first; i < m_activeInstances.size(); ++i) expanded.Adopt(m_activeInstances[i]->ExpandText(expanded.GetString()));
  Containers::ExpandAttributeReferences(m_variables, expanded, '$');
  return expanded.Duplicate();
}

void CSkinParser::StartContentRecording(Containers::CNamedAttributes* attributes) {
  // A second call changes nothing; its attributes are not kept either.
  if (m_contentRecorder) return;
  m_contentRecorder = std::make_unique<CTemplateParser>("", "", m_log.GetTarget() ? &m_log : nullptr);
  m_contentRecorder->CreateTemplate("RecordedContent", Containers::CNamedAttributes());
  m_handedAttributes = attributes;
  // Zero stands for the level of the element whose handler called this; that element itself is not
  // recorded, only what follows inside it.
  m_contentDepth = 0;
}

IParsedTemplate* CSkinParser::StopContentRecording(Containers::CNamedAttributes** attributes) {
  // Written even when no recording runs; the caller then receives null.
  if (attributes) *attributes = m_handedAttributes;
  m_handedAttributes = nullptr;
  if (!m_contentRecorder) return nullptr;
  m_contentRecorder->EndTemplate();
  // Taken out before the recorder is destroyed, so the content outlives it and passes to the
  // caller.
  IParsedTemplate* recorded = m_contentRecorder->GetTemplates().Take("RecordedContent");
  m_contentRecorder.reset();
  m_contentDepth = 0;
  return recorded;
}

}  // namespace Vexlo::AppEngine
