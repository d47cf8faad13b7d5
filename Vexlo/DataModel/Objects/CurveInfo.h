#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::Math {
class CConstantFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {

// Description of a curve: two axis descriptions and a default function.
// Changes of either axis are passed on through the curve's own change event.
class CCurveInfo : public virtual IConstCurveInfo {
 public:
  explicit CCurveInfo(const char* name = nullptr, const char* description = nullptr);
  // The default function, when given, is cloned.
  CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
             const IConstParamInfo& yInfo, const Math::IFunction* defaultValue);
  // The copy starts with no listeners and has a default function only when
  // the other stores one.
  CCurveInfo(const CCurveInfo& other);
  CCurveInfo& operator=(const CCurveInfo&) = delete;

  const char* GetName() const override;
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;
  ~CCurveInfo() override;
  const IConstParamInfo& GetXInfo() const override;
  const IConstParamInfo& GetXInfo() override;
  const IConstParamInfo& GetYInfo() const override;
  const IConstParamInfo& GetYInfo() override;
  const Math::IFunction& GetDefaultValue() const override;

  void SetName(const char* name);
  void SetDescription(const char* description);
  void SetXInfo(const IConstParamInfo& info);
  void SetYInfo(const IConstParamInfo& info);
  // The axes in place, for readers that keep configuring them (a skin's
  // enumeration names); their changes are passed on like any other.
  CParamInfo& EditXInfo() { return m_xInfo; }
  CParamInfo& EditYInfo() { return m_yInfo; }
  // Copies axes and texts, and stores a clone of the other's effective
  // default (its y-axis constant included); notifies once.
  CCurveInfo& Assign(const IConstCurveInfo& other);

 private:
  void OnAxisChanged();
  void RegisterAxisCommand();
  void UnregisterAxisCommand();

  CParamInfo m_xInfo;
  CParamInfo m_yInfo;
  Core::CCharString m_name;
  Core::CCharString m_description;
  mutable Core::CEventProvider m_changedEvent;
  Core::TCommand<CCurveInfo> m_axisCommand;
  Math::IFunction* m_defaultValue = nullptr;
  // Created on first demand and kept until destruction, its value following
  // the y axis's default: callers may hold the reference they were given.
  mutable Math::CConstantFunction* m_axisDefault = nullptr;
};

}  // namespace Vexlo::DataModel::Objects
