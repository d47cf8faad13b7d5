#include "Vexlo/DataModel/Objects/SnapParamValue.h"

#include "Vexlo/DataModel/Objects/ParamValueText.h"

namespace Vexlo::DataModel::Objects {

double SnapParamValue(uint32_t type, double value, double minimum, double maximum) {
  switch (type) {
    case 0:
    case 3:
      // Written so that a NaN value compares false and gives the minimum.
      return (maximum - minimum) * 0.5 < value - minimum ? maximum : minimum;
    case 1:
      return RoundToSignificantDigits(-1, value);
    default:
      return value;
  }
}

}  // namespace Vexlo::DataModel::Objects
