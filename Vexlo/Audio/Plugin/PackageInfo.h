#pragma once
// The names under which a plug-in keeps its per-user files: its vendor, its
// package and the folder of the plug-in inside the package.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::Plugin {

class IPackageInfo {
 public:
  // Texts owned by the object, never null ("" when unset), valid until the
  // object changes or goes.
  virtual const char* GetVendorName() const = 0;
  virtual const char* GetPackageName() const = 0;
  virtual const char* GetPluginFolderName() const = 0;
  virtual ~IPackageInfo() = default;
};

class CPackageInfo : public IPackageInfo {
 public:
  // A null text gives an empty name.
  explicit CPackageInfo(const char* vendorName = nullptr, const char* packageName = nullptr,
                        const char* pluginFolderName = nullptr);

  const char* GetVendorName() const override { return vendorName_.GetString(); }
  const char* GetPackageName() const override { return packageName_.GetString(); }
  const char* GetPluginFolderName() const override { return pluginFolderName_.GetString(); }

  // Reads the other's names through its getters.
  void CopyFrom(const IPackageInfo& other);

 private:
  Core::CCharString vendorName_;
  Core::CCharString packageName_;
  Core::CCharString pluginFolderName_;
};

}  // namespace Vexlo::Audio::Plugin
