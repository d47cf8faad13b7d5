/*
 * Stores three names and replaces them with those another record's getters return.
 */
#include "Vexlo/Audio/Plugin/PackageInfo.h"

namespace Vexlo::Audio::Plugin {

CPackageInfo::CPackageInfo(const char* vendorName, const char* packageName,
                           const char* pluginFolderName)
    : vendorName_(vendorName), packageName_(packageName), pluginFolderName_(pluginFolderName) {}

void CPackageInfo::CopyFrom(const IPackageInfo& other) {
  // Without this check each string would be assigned from its own text.
  if (&other == this) return;
  vendorName_ = other.GetVendorName();
  packageName_ = other.GetPackageName();
  pluginFolderName_ = other.GetPluginFolderName();
}

}  // namespace Vexlo::Audio::Plugin
