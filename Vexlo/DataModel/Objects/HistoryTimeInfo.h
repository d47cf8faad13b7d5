#pragma once

#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::DataModel::Objects::Detail {

// A history's duration in seconds as it is stored: computed in single
// precision so that whole seconds stay exact (10000 ms gives 10.0).
inline double HistorySeconds(int ms) { return static_cast<double>(static_cast<float>(ms) * 0.001f); }

// The time axis of a history: from -duration to 0 seconds.
inline CParamInfo HistoryTimeInfo(int ms) {
  return CParamInfo(2, "time", "s", nullptr, nullptr, ms * -0.001, 0.0, 0.0);
}

}  // namespace Vexlo::DataModel::Objects::Detail
