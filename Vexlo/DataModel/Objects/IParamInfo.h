#pragma once

#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel::Objects {

class IParamValueToText;
class IParamPositionMapper;

// The type is a code: 0 boolean, 1 integer, 2 real, 3 two-state (handled
// like boolean by snapping, default formatting and text parsing); codes
// above 3 are handled like real.
class IConstParamInfo : public virtual IConstObjectInfo {
 public:
  ~IConstParamInfo() override = default;
  virtual unsigned GetType() const = 0;
  virtual const char* GetUnit() const = 0;
  // Never null; owned by the description (or lent to it by whoever set it).
  virtual IParamValueToText& GetValueToText() const = 0;
  virtual IParamPositionMapper& GetPositionMapper() const = 0;
  virtual double GetMinValue() const = 0;
  virtual double GetDefaultValue() const = 0;
  virtual double GetMaxValue() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
 public:
  ~IParamInfo() override = default;
  virtual void SetType(unsigned type) = 0;
  void SetName(const char* name) override = 0;
  virtual void SetUnit(const char* unit) = 0;
  void SetDescription(const char* description) override = 0;
  // A NaN or an unchanged value is ignored and notifies nothing.
  virtual void SetMinValue(double value) = 0;
  virtual void SetDefaultValue(double value) = 0;
  virtual void SetMaxValue(double value) = 0;
  // With owned false the caller keeps the converter alive for as long as the
  // description uses it.
  virtual void SetValueToText(IParamValueToText* converter, bool owned) = 0;
  // Overwrites every field from other and notifies once.
  virtual void SetFrom(const IConstParamInfo& other) = 0;
};

}  // namespace Vexlo::DataModel::Objects
