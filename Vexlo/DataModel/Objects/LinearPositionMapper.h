#pragma once

#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"

#include <cstdint>

namespace Vexlo::DataModel::Objects {

// Positions proportional to the value over [minimum, maximum], after the
// value is snapped to what the parameter type allows. A range of zero width
// maps with scale 1 (position = value - minimum).
class CLinearPositionMapper : public IParamPositionMapper {
 public:
  CLinearPositionMapper(uint32_t type, double minimum, double maximum);

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override;
  ~CLinearPositionMapper() override = default;

  void SetType(uint32_t type) { type_ = type; }
  void SetMinValue(double minimum);
  void SetMaxValue(double maximum);

  uint32_t GetType() const { return type_; }
  double GetMinValue() const { return minimum_; }
  double GetMaxValue() const { return maximum_; }

 private:
  void UpdateScale();

  uint32_t type_;
  double minimum_;
  double maximum_;
  double scale_ = 1.0;
};

}  // namespace Vexlo::DataModel::Objects
