#pragma once
// Pixel arithmetic shared by the plots: view positions to pixels, with
// values far outside the widget held at a distance where the surface's clip
// cuts them exactly as it would cut the true line, so that turning them into
// integers stays defined.

#include <cmath>

namespace Vexlo::DataModel::GUIWidgets::PlotCoordinates {

// Far beyond any widget, well inside an int and inside the precision that
// drawing back ends keep for coordinates.
constexpr double kFar = 4194304.0;

inline double Bounded(double v) { return v < -kFar ? -kFar : (v > kFar ? kFar : v); }

// trunc(v + 0.5), toward zero like the integer conversion it is.
inline int RoundHalfUp(double v) { return static_cast<int>(Bounded(v + 0.5)); }

inline float Real(double v) { return static_cast<float>(Bounded(v)); }

}  // namespace Vexlo::DataModel::GUIWidgets::PlotCoordinates
