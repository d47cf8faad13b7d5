#pragma once
// Who the framework's own filters say made them: settings of the build
// (CMake cache variables VEXLO_FILTER_MAKER_NAME, VEXLO_FILTER_COPYRIGHT and
// VEXLO_GAIN_PRODUCT_NAME), with these defaults when built without them.

#ifndef VEXLO_FILTER_MAKER_NAME
#define VEXLO_FILTER_MAKER_NAME "QX Braidmont"
#endif
#ifndef VEXLO_FILTER_COPYRIGHT
#define VEXLO_FILTER_COPYRIGHT "Copyright the QX Braidmont developers"
#endif
#ifndef VEXLO_GAIN_PRODUCT_NAME
#define VEXLO_GAIN_PRODUCT_NAME "Gain"
#endif

namespace Vexlo::Audio::DSP::Filters {

inline constexpr const char* kFilterMakerName = VEXLO_FILTER_MAKER_NAME;
inline constexpr const char* kFilterCopyright = VEXLO_FILTER_COPYRIGHT;
inline constexpr const char* kGainFilterProductName = VEXLO_GAIN_PRODUCT_NAME;

} // namespace Vexlo::Audio::DSP::Filters
