#pragma once
// Settings of the build (CMake cache variables), with these defaults when
// built without them.

#ifndef VEXLO_DEFAULT_VENDOR_FOLDER
#define VEXLO_DEFAULT_VENDOR_FOLDER "Tolvane Audio"
#endif

namespace Vexlo::Audio::Plugin {

// The vendor folder of the per-user files when the package information
// names no vendor.
inline constexpr const char* kDefaultVendorFolderName = VEXLO_DEFAULT_VENDOR_FOLDER;

}  // namespace Vexlo::Audio::Plugin
