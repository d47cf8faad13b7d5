#pragma once
// Between a controller position (0 to 1) and a parameter value, through the
// parameter's position mapper and a MIDI CC record's range and response
// curve. With the parameter's own range and the linear curve the pair is the
// parameter's position mapping.

namespace Vexlo::DataModel::Objects {
class IConstParamInfo;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Audio::Plugin {

class IMIDICCSetting;

// The position is not clamped; the result is rounded by the parameter type.
double GetParamValueFromNormalized(const DataModel::Objects::IConstParamInfo& info,
                                   const IMIDICCSetting& setting, double position);
// Clamped to 0 to 1 before the inverse curve; 1 for a result that is not a
// number.
double GetNormalizedParamValue(const DataModel::Objects::IConstParamInfo& info,
                               const IMIDICCSetting& setting, double value);

}  // namespace Vexlo::Audio::Plugin
