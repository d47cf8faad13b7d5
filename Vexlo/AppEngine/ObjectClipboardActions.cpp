/*
 * Copies the value of one model object to the system clipboard and pastes such a value back into
 * one. Both ways the object is wrapped in a CObjectValueContent, and both sides build the same
 * data type and kind, which is what lets a paste find what a copy left. The paste action also
 * polls the clipboard's change count on a timer and writes 1 or 0 to its enabled parameter. Attach
 * looks up the targets by id and has to come before Execute, which does nothing without an object.
 */
#include "Vexlo/AppEngine/ObjectClipboardActions.h"

#include "Vexlo/AppEngine/ObjectFileActions.h"
#include "Vexlo/AppEngine/ObjectValue.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/Clipboard.h"

// The action classes live outside the framework's namespaces; their bodies
// name its parts through using-directives of their own, since one at file
// scope would reach into the next file of a unity batch.

namespace Vexlo::AppEngine {

namespace ObjectClipboardDetail {

constexpr char kObjectsDataType[] = "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}";

// The object's value as the clipboard's content, under the same name as in
// object files.
class CObjectValueContent : public Serialization::ISerializable {
 public:
  // Keeps only a reference, so the content must not outlive the object; each Execute makes it as a
  // local for one call.
  explicit CObjectValueContent(Runtime::IDynamicObject& object) : m_object(object) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    return SaveObjectValue(stream, "content", m_object);
  }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    return LoadObjectValue(stream, "content", m_object);
  }

 private:
  Runtime::IDynamicObject& m_object;
};

// No applicative type is no kind: a paste then takes any.
const char* KindOf(const std::string& applicativeType) {
  // The pointer leads into the argument's own buffer and is good only while that string lives
  // unchanged, so callers pass a member, not a temporary.
  return applicativeType.empty() ? nullptr : applicativeType.c_str();
}

Serialization::CObjectClipboard SystemObjectClipboard() {
  return Serialization::CObjectClipboard(&System::CClipboard::GetInstance());
}

}  // namespace ObjectClipboardDetail

// Copy, CanPaste and Paste are all given the string built here; a change made for one of them
// alone would keep pastes from matching copies.
std::string ObjectClipboardDataType(Runtime::IDynamicObject& object) {
  std::string type = ObjectClipboardDetail::kObjectsDataType;
  if (const char* kind = GetObjectValueTypeName(object)) type += kind;
  return type;
}

}  // namespace Vexlo::AppEngine

CObjectCopyAction::CObjectCopyAction(const char* objectId, const char* applicativeType)
    : m_applicativeType(Vexlo::AppEngine::TextOrEmpty(applicativeType)),
      m_objectId(Vexlo::AppEngine::TextOrEmpty(objectId)) {}

bool CObjectCopyAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  m_object = Vexlo::AppEngine::FindActionTarget<Vexlo::Runtime::IDynamicObject>(connect, m_objectId.c_str(),
                                                                                 GetMessageLog(), nullptr);
  return m_object != nullptr;
}

void CObjectCopyAction::Execute() {
  using namespace Vexlo::AppEngine;
  using namespace Vexlo::AppEngine::ObjectClipboardDetail;
  if (!m_object) return;
  Vexlo::Serialization::CObjectClipboard clipboard = SystemObjectClipboard();
  clipboard.Open();
  const CObjectValueContent content(*m_object);
  clipboard.Copy(content, ObjectClipboardDataType(*m_object).c_str(), KindOf(m_applicativeType));
}

// The enabled parameter's name is derived from the id: "paste" gives "paste.enabled".
CObjectPasteAction::CObjectPasteAction(const char* objectId, const char* applicativeType, const char* id)
    : m_applicativeType(Vexlo::AppEngine::TextOrEmpty(applicativeType)),
      m_enabledParamId(Vexlo::AppEngine::TextOrEmpty(id) + ".enabled"),
      m_objectId(Vexlo::AppEngine::TextOrEmpty(objectId)),
      m_pollCommand(this, &CObjectPasteAction::Poll) {}

// The timer provider holds a pointer to m_pollCommand, a member, so the timer must be removed
// before the action goes.
CObjectPasteAction::~CObjectPasteAction() { Detach(); }

bool CObjectPasteAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using namespace Vexlo::AppEngine;
  // Without this a second Attach would add the timer twice. It also resets the change count, so
  // the Poll below looks at the clipboard afresh.
  Detach();
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  m_object = FindActionTarget<Vexlo::Runtime::IDynamicObject>(connect, m_objectId.c_str(), log, nullptr);
  m_alive = FindActionTarget<ParamKind::W>(connect, "alive", log, "object");
  m_timers = connect.GetTimerProvider();
  m_enabledParam = FindActionTarget<ParamKind::W>(connect, m_enabledParamId.c_str(), nullptr, nullptr);
  if (m_enabledParam && m_timers) {
    m_timers->AddTimer(kPollPeriodMs, &m_pollCommand);
    m_timerAdded = true;
    // Sets the enabled state at once instead of leaving it stale until the first 500 ms have
    // passed.
    Poll();
  }
  // A missing enabled parameter or timer provider does not fail the attach; the action then just
  // does not follow the clipboard.
  return m_object && m_alive;
}

void CObjectPasteAction::Detach() {
  // Has to run before m_timers is cleared below, as the timer could not be removed afterwards.
  if (m_timerAdded && m_timers) m_timers->RemoveTimer(&m_pollCommand, false);
  m_timerAdded = false;
  m_timers = nullptr;
  m_object = nullptr;
  m_alive = nullptr;
  m_enabledParam = nullptr;
  m_lastChangeCount = -1;
}

void CObjectPasteAction::Poll() {
  using namespace Vexlo::AppEngine;
  using namespace Vexlo::AppEngine::ObjectClipboardDetail;
  if (!m_enabledParam) return;
  const int count = Vexlo::System::CClipboard::GetInstance().GetChangeCount();
  // The clipboard's content is examined once per change: with -1 stored, a count of 7 is checked,
  // the next poll with 7 returns here, and 8 is checked again.
  if (count == m_lastChangeCount) return;
  m_lastChangeCount = count;
  // Without its object the action has nothing it could paste into.
  const bool pasteable =
      m_object && SystemObjectClipboard().CanPaste(ObjectClipboardDataType(*m_object).c_str(), KindOf(m_applicativeType));
  const bool wasCaptured = m_enabledParam->IsCaptured();
  m_enabledParam->BeginCapture();
  m_enabledParam->SetValue(pasteable ? 1.0 : 0.0);
  // A capture that was already in effect before this call is left for its holder to end.
  if (!wasCaptured) m_enabledParam->EndCapture();
}

void CObjectPasteAction::Execute() {
  using namespace Vexlo::AppEngine;
  using namespace Vexlo::AppEngine::ObjectClipboardDetail;
  if (!m_object) return;
  bool pasted = false;
  {
    // The inner block ends the sleep before the error message below is shown, so the model is not
    // kept asleep behind it.
    CAliveSleep sleep(m_alive);
    CObjectValueContent content(*m_object);
    pasted = SystemObjectClipboard().Paste(content, ObjectClipboardDataType(*m_object).c_str(),
                                           KindOf(m_applicativeType));
  }
  if (!pasted) ShowActionError("Paste Error", "Could not paste data from clipboard.");
}

Vexlo::AppEngine::ICustomAction* CObjectCopyActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return new CObjectCopyAction(attributes.GetValue("object_id"), attributes.GetValue("applicative_type"));
}

Vexlo::AppEngine::ICustomAction* CObjectPasteActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return new CObjectPasteAction(attributes.GetValue("object_id"), attributes.GetValue("applicative_type"),
                                attributes.GetValue("id"));
}
