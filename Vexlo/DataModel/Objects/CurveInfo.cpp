/*
 * Keeps a curve's axis descriptions, texts and default function together and reports changes to
 * them through one event. A single command listens to both axes, so an axis change travels through
 * OnAxisChanged to the curve's own listeners, while the text setters notify directly. The default
 * function is either a stored clone or a constant derived from the y axis.
 */
#include "Vexlo/DataModel/Objects/CurveInfo.h"

#include "Vexlo/Math/Constants.h"

namespace Vexlo::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : m_name(name), m_description(description), m_axisCommand(this, &CCurveInfo::OnAxisChanged) {
  RegisterAxisCommand();
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultValue)
    : m_xInfo(xInfo),
      m_yInfo(yInfo),
      m_name(name),
      m_description(description),
      m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultValue(defaultValue != nullptr ? defaultValue->Clone() : nullptr) {
  RegisterAxisCommand();
}

// The command is built anew for this object rather than copied, since a copied one would call back
// into the other curve.
CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(),
      IConstCurveInfo(),
      m_xInfo(other.m_xInfo),
      m_yInfo(other.m_yInfo),
      m_name(other.m_name),
      m_description(other.m_description),
      m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultValue(other.m_defaultValue != nullptr ? other.m_defaultValue->Clone() : nullptr) {
  RegisterAxisCommand();
}

CCurveInfo::~CCurveInfo() {
  delete m_defaultValue;
  delete m_axisDefault;
  // Members are destroyed in reverse order, so m_axisCommand goes before the axes; removing it
  // here keeps their events from referring to a destroyed command.
  UnregisterAxisCommand();
}

const char* CCurveInfo::GetName() const { return m_name.GetString(); }

const char* CCurveInfo::GetDescription() const { return m_description.GetString(); }

Core::IEventProvider& CCurveInfo::GetChangedEvent() const { return m_changedEvent; }

const IConstParamInfo& CCurveInfo::GetXInfo() const { return m_xInfo; }

const IConstParamInfo& CCurveInfo::GetXInfo() { return m_xInfo; }

const IConstParamInfo& CCurveInfo::GetYInfo() const { return m_yInfo; }

const IConstParamInfo& CCurveInfo::GetYInfo() { return m_yInfo; }

const Math::IFunction& CCurveInfo::GetDefaultValue() const {
  if (m_defaultValue != nullptr) return *m_defaultValue;
  if (m_axisDefault == nullptr) {
    m_axisDefault = new Math::CConstantFunction(m_yInfo.GetDefaultValue());
  } else {
    m_axisDefault->SetValue(m_yInfo.GetDefaultValue());
  }
  return *m_axisDefault;
}

void CCurveInfo::SetName(const char* name) {
  m_name.AssignString(name);
  m_changedEvent.Notify();
}

void CCurveInfo::SetDescription(const char* description) {
  m_description.AssignString(description);
  m_changedEvent.Notify();
}

// Does not notify by itself; the axis's change event reaches OnAxisChanged, which passes it on.
void CCurveInfo::SetXInfo(const IConstParamInfo& info) { m_xInfo.SetFrom(info); }

void CCurveInfo::SetYInfo(const IConstParamInfo& info) { m_yInfo.SetFrom(info); }

CCurveInfo& CCurveInfo::Assign(const IConstCurveInfo& other) {
  // With the command off, the axis updates below are not passed on one by one, and listeners hear
  // once, after everything is in place.
  UnregisterAxisCommand();
  m_xInfo.SetFrom(other.GetXInfo());
  m_yInfo.SetFrom(other.GetYInfo());
  m_description.AssignString(other.GetDescription());
  m_name.AssignString(other.GetName());
  // Cloned before the old default goes: other may be this very curve.
  Math::IFunction* copy = other.GetDefaultValue().Clone();
  delete m_defaultValue;
  m_defaultValue = copy;
  RegisterAxisCommand();
  m_changedEvent.Notify();
  return *this;
}

// The constant is updated before the notification, so a listener holding a reference to it already
// reads the new value.
void CCurveInfo::OnAxisChanged() {
  if (m_axisDefault != nullptr) m_axisDefault->SetValue(m_yInfo.GetDefaultValue());
  m_changedEvent.Notify();
}

// Removing first keeps the command from ever being registered twice.
void CCurveInfo::RegisterAxisCommand() {
  UnregisterAxisCommand();
  m_xInfo.GetChangedEvent().AddListener(m_axisCommand);
  m_yInfo.GetChangedEvent().AddListener(m_axisCommand);
}

// Also runs when nothing is registered yet, as in the first RegisterAxisCommand call of a
// constructor.
void CCurveInfo::UnregisterAxisCommand() {
  m_xInfo.GetChangedEvent().RemoveListenerAll(&m_axisCommand);
  m_yInfo.GetChangedEvent().RemoveListenerAll(&m_axisCommand);
}

}  // namespace Vexlo::DataModel::Objects
