#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::Math {
class CConstantBinaryFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {

// Description of a surface: x, y and value (z) axis descriptions and a
// default function. Changes of any axis are passed on through the surface's
// own change event.
class CSurfaceInfo : public virtual IConstSurfaceInfo {
 public:
  explicit CSurfaceInfo(const char* name = nullptr, const char* description = nullptr);
  // Stores a clone of the other's effective default; no listeners.
  explicit CSurfaceInfo(const IConstSurfaceInfo& other);
  CSurfaceInfo(const CSurfaceInfo& other);
  CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;

  const char* GetName() const override;
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;
  ~CSurfaceInfo() override;
  const IConstParamInfo& GetXInfo() const override;
  const IConstParamInfo& GetXInfo() override;
  const IConstParamInfo& GetYInfo() const override;
  const IConstParamInfo& GetYInfo() override;
  const IConstParamInfo& GetZInfo() const override;
  const IConstParamInfo& GetZInfo() override;
  const Math::IBinaryFunction& GetDefaultValue() const override;

  void SetName(const char* name);
  // The text that GetDescription answers.
  void SetComment(const char* comment);
  void SetXInfo(const IConstParamInfo& info);
  void SetYInfo(const IConstParamInfo& info);
  void SetZInfo(const IConstParamInfo& info);
  // The axes in place, for readers that keep configuring them (a skin's
  // enumeration names); their changes are passed on like any other.
  CParamInfo& EditXInfo() { return m_xInfo; }
  CParamInfo& EditYInfo() { return m_yInfo; }
  CParamInfo& EditZInfo() { return m_zInfo; }
  // Copies axes and texts but keeps this surface's own default function;
  // notifies once.
  void CopyFrom(const IConstSurfaceInfo& other);

 private:
  void OnAxisChanged();
  void RegisterAxisCommand();
  void UnregisterAxisCommand();

  CParamInfo m_xInfo;
  CParamInfo m_yInfo;
  CParamInfo m_zInfo;
  Core::CCharString m_name;
  Core::CCharString m_description;
  mutable Core::CEventProvider m_changedEvent;
  Core::TCommand<CSurfaceInfo> m_axisCommand;
  Math::IBinaryFunction* m_defaultValue = nullptr;
  // Created on first demand and kept until destruction, its value following
  // the z axis's default: callers may hold the reference they were given.
  mutable Math::CConstantBinaryFunction* m_axisDefault = nullptr;
};

}  // namespace Vexlo::DataModel::Objects
