#pragma once

#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"

#include <cstdint>

namespace Vexlo::DataModel::Objects {

// Positions proportional to the logarithm of the value over [minimum,
// maximum], for ranges of one sign (frequencies, times). A minimum of exactly
// 0 maps every value but the maximum to position 0. Ranges that contain 0 or
// change sign give non-finite results.
class CLogPositionMapper : public IParamPositionMapper {
 public:
  CLogPositionMapper(uint32_t type, double minimum, double maximum);

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override;
  ~CLogPositionMapper() override = default;

 private:
  uint32_t type_;
  double minimum_;
  double maximum_;
  double scale_;
};

}  // namespace Vexlo::DataModel::Objects
