/*
 * Describes a surface by three axis descriptions, a name, a comment and a default function. One
 * command listens to the change events of all three axes and passes their changes on through the
 * surface's own event. The default is either a function owned by the surface or a constant that
 * follows the Z axis default. Code that changes several axes at once has to unregister the command
 * first and register it again afterwards.
 */
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"

#include "Vexlo/Math/Constants.h"

namespace Vexlo::DataModel::Objects {

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description)
    : m_name(name), m_description(description), m_axisCommand(this, &CSurfaceInfo::OnAxisChanged) {
  RegisterAxisCommand();
}

// The other's default is cloned even when it is the constant made from its Z axis, so the default
// of a copy no longer follows Z.
CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& other)
    : m_xInfo(other.GetXInfo()),
      m_yInfo(other.GetYInfo()),
      m_zInfo(other.GetZInfo()),
      m_name(other.GetName()),
      m_description(other.GetDescription()),
      m_axisCommand(this, &CSurfaceInfo::OnAxisChanged),
      m_defaultValue(other.GetDefaultValue().Clone()) {
  RegisterAxisCommand();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other)
    : CSurfaceInfo(static_cast<const IConstSurfaceInfo&>(other)) {}

CSurfaceInfo::~CSurfaceInfo() {
  delete m_defaultValue;
  delete m_axisDefault;
  UnregisterAxisCommand();
}

const char* CSurfaceInfo::GetName() const { return m_name.GetString(); }

const char* CSurfaceInfo::GetDescription() const { return m_description.GetString(); }

Core::IEventProvider& CSurfaceInfo::GetChangedEvent() const { return m_changedEvent; }

const IConstParamInfo& CSurfaceInfo::GetXInfo() const { return m_xInfo; }

const IConstParamInfo& CSurfaceInfo::GetXInfo() { return m_xInfo; }

const IConstParamInfo& CSurfaceInfo::GetYInfo() const { return m_yInfo; }

const IConstParamInfo& CSurfaceInfo::GetYInfo() { return m_yInfo; }

const IConstParamInfo& CSurfaceInfo::GetZInfo() const { return m_zInfo; }

const IConstParamInfo& CSurfaceInfo::GetZInfo() { return m_zInfo; }

const Math::IBinaryFunction& CSurfaceInfo::GetDefaultValue() const {
  if (m_defaultValue != nullptr) return *m_defaultValue;
  // The constant is made on first use and then updated in place, so references handed out earlier
  // stay valid and show the new value. With a Z default of 0.5 it is a constant 0.5.
  if (m_axisDefault == nullptr) {
    m_axisDefault = new Math::CConstantBinaryFunction(m_zInfo.GetDefaultValue());
  } else {
    m_axisDefault->SetValue(m_zInfo.GetDefaultValue());
  }
  return *m_axisDefault;
}

void CSurfaceInfo::SetName(const char* name) {
  m_name.AssignString(name);
  m_changedEvent.Notify();
}

void CSurfaceInfo::SetComment(const char* comment) {
  m_description.AssignString(comment);
  m_changedEvent.Notify();
}

// The axis setters do not notify by themselves; the surface's event follows through the command
// when the axis reports its change.
void CSurfaceInfo::SetXInfo(const IConstParamInfo& info) { m_xInfo.SetFrom(info); }

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info) { m_yInfo.SetFrom(info); }

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info) { m_zInfo.SetFrom(info); }

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other) {
  // With the command off, the axis updates cannot reach the surface's listeners while the copy is
  // half done; they hear once, at the end.
  UnregisterAxisCommand();
  m_xInfo.SetFrom(other.GetXInfo());
  m_yInfo.SetFrom(other.GetYInfo());
  m_zInfo.SetFrom(other.GetZInfo());
  m_description.AssignString(other.GetDescription());
  m_name.AssignString(other.GetName());
  RegisterAxisCommand();
  // OnAxisChanged did not run during the copy, so the constant has to catch up with the new Z
  // default here.
  if (m_axisDefault != nullptr) m_axisDefault->SetValue(m_zInfo.GetDefaultValue());
  m_changedEvent.Notify();
}

void CSurfaceInfo::OnAxisChanged() {
  // Updating before notifying lets listeners that hold the default's reference read the new value.
  if (m_axisDefault != nullptr) m_axisDefault->SetValue(m_zInfo.GetDefaultValue());
  m_changedEvent.Notify();
}

// Removing first keeps the command from ever being registered twice.
void CSurfaceInfo::RegisterAxisCommand() {
  UnregisterAxisCommand();
  m_xInfo.GetChangedEvent().AddListener(m_axisCommand);
  m_yInfo.GetChangedEvent().AddListener(m_axisCommand);
  m_zInfo.GetChangedEvent().AddListener(m_axisCommand);
}

// This also runs before the first registration, from the constructors, when there is nothing to
// remove.
void CSurfaceInfo::UnregisterAxisCommand() {
  m_xInfo.GetChangedEvent().RemoveListenerAll(&m_axisCommand);
  m_yInfo.GetChangedEvent().RemoveListenerAll(&m_axisCommand);
  m_zInfo.GetChangedEvent().RemoveListenerAll(&m_axisCommand);
}

}  // namespace Vexlo::DataModel::Objects
