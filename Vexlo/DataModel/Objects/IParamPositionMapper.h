#pragma once

namespace Vexlo::DataModel::Objects {

// Converts between a parameter's value and the normalised position (0 at the
// minimum, 1 at the maximum) that knobs and sliders work on. Positions are
// not clamped: values outside the range give positions outside [0, 1].
class IParamPositionMapper {
 public:
  virtual double ValueToPosition(double value) const = 0;
  virtual double PositionToValue(double position) const = 0;
  // A new mapper of the same class and state, owned by the caller and
  // independent of this one.
  virtual IParamPositionMapper* Clone() const = 0;
  virtual ~IParamPositionMapper() = default;
};

}  // namespace Vexlo::DataModel::Objects
