/*
 * Checks how the plugin derives its factory and per-user locations from the path of its module and
 * an optional package. The factory paths are plain text work on module paths that need not exist,
 * while the per-user folders are really created. The fixture therefore first points both XDG base
 * variables into a temporary folder, and Config and Docs build the expected paths below those two
 * bases. Functions that return a raw buffer go through Take.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/Plugin/PluginSettings.h"

namespace {

namespace Plugin = Vexlo::Audio::Plugin;

// Takes ownership of the buffer and frees it on return, after the text has been copied into the
// result. Null becomes an empty string, so callers can't tell the two apart.
std::string Take(char* text) {
  const std::unique_ptr<char[]> owned(text);
  return text ? text : "";
}

// A fresh account: preferences and documents inside a temporary folder.
class FileLocationsTest : public ::testing::Test {
 protected:
  // The variables must be set before a test builds a paths object, since the per-user folders
  // would otherwise land in the real account.
  FileLocationsTest() {
    environment_.Set("XDG_CONFIG_HOME", (home_ / "config").c_str());
    environment_.Set("XDG_DOCUMENTS_DIR", (home_ / "docs").c_str());
  }

  std::string Config(const std::string& relative) const { return home_ / ("config/" + relative); }
  std::string Docs(const std::string& relative) const { return home_ / ("docs/" + relative); }

  TempFolder home_;
  ScopedEnvironment environment_;
};

// True only for a folder with exactly the mode 0700; 0755 fails, and so does a missing path, where
// stat fails and the mode is never looked at.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700;
}

TEST_F(FileLocationsTest, TheDataFolderLiesInTheBundleOrBesideTheModule) {
  // The extension is cut from the module's file name and " data" added. The result lies beside the
  // module, or, in a bundle, under Resources in place of MacOS: ".../Contents/MacOS/Name.so"
  // becomes ".../Contents/Resources/Name data".
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/lib/Name.so", "/tmp/lib/Name data"},
      {"/opt/x/Braid", "/opt/x/Braid data"},
      {"/a/Name.vst/Contents/MacOS/Name", "/a/Name.vst/Contents/Resources/Name data"},
      {"/a/Name.vst/Contents/MacOS/Name.so", "/a/Name.vst/Contents/Resources/Name data"},
      // Only a MacOS folder inside a Contents folder, as spelled, is a bundle's.
      {"/a/Name/Other/MacOS/Name", "/a/Name/Other/MacOS/Name data"},
      {"/a/Name.vst/contents/MacOS/Name", "/a/Name.vst/contents/MacOS/Name data"},
      {"/a/Name.vst/Contents/Linux/Name.so", "/a/Name.vst/Contents/Linux/Name data"},
      {"/MacOS/Name", "/MacOS/Name data"},
  };
  for (const auto& [module, data] : cases)
    EXPECT_EQ(Take(Plugin::MakePluginDataFolderPath(module)), data) << module;
  // Only the folder and the extension go; the space inside the name stays.
  EXPECT_EQ(Take(Plugin::GetModuleName("/usr/lib/vst/QX Braidmont.so")), "QX Braidmont");
  // Every factory path follows, the per-user folders take the module's name.
  const Plugin::CAudioPluginDllFilePaths bundle(nullptr, "/opt/fx/Braid.vst/Contents/MacOS/Braid");
  // Folder paths end in a slash and file paths do not, so a file name can be appended directly.
  EXPECT_STREQ(bundle.GetFactoryPresetsFolderPath(), "/opt/fx/Braid.vst/Contents/Resources/Braid data/Presets/");
  EXPECT_STREQ(bundle.GetModelFilePath(), "/opt/fx/Braid.vst/Contents/Resources/Braid data/Model/model.model");
  EXPECT_EQ(bundle.GetUserDataFolderPath(), Docs(std::string(Plugin::kDefaultVendorFolderName) + "/Braid/"));
}

TEST_F(FileLocationsTest, WithoutPackageTheDefaultVendorAndTheModuleName) {
  const Plugin::CAudioPluginDllFilePaths paths(nullptr, "/opt/fx/Braid.so");
  const std::string vendor = Plugin::kDefaultVendorFolderName;
  EXPECT_STREQ(paths.GetModelFilePath(), "/opt/fx/Braid data/Model/model.model");
  EXPECT_STREQ(paths.GetSharedModelFilePath(), "/opt/fx/Braid data/Model/shared.model");
  EXPECT_STREQ(paths.GetGlobalModelFilePath(), "/opt/fx/Braid data/Model/global.model");
  EXPECT_STREQ(paths.GetManualFilePath(), "/opt/fx/Braid data/manual.pdf");
  EXPECT_STREQ(paths.GetAboutFilePath(), "/opt/fx/Braid data/About/about.xml");
  EXPECT_STREQ(paths.GetFactorySkinsFolderPath(), "/opt/fx/Braid data/Skins/");
  EXPECT_STREQ(paths.GetDefaultSkinFilePath(), "/opt/fx/Braid data/Skins/default.xml");
  EXPECT_STREQ(paths.GetFactoryPresetsFolderPath(), "/opt/fx/Braid data/Presets/");
  EXPECT_STREQ(paths.GetLegalFolderPath(), "/opt/fx/Braid data/Legal/");
  EXPECT_EQ(paths.GetUserPreferencesFolderPath(), Config(vendor + "/Braid/"));
  EXPECT_EQ(paths.GetGlobalPreferencesFilePath(), Config(vendor + "/Braid/global.pref"));
  EXPECT_EQ(paths.GetUserDataFolderPath(), Docs(vendor + "/Braid/"));
  EXPECT_EQ(paths.GetUserPresetsFolderPath(), Docs(vendor + "/Braid/Presets/"));
  EXPECT_EQ(paths.GetUserSkinsFolderPath(), Docs(vendor + "/Braid/Skins/"));
  // Unlike the factory folders, these must exist on disk, open to their owner alone.
  for (const char* folder : {paths.GetUserPreferencesFolderPath(), paths.GetUserDataFolderPath(),
                             paths.GetUserPresetsFolderPath(), paths.GetUserSkinsFolderPath()})
    EXPECT_TRUE(IsPrivateFolder(folder)) << folder;
  // The vendor folder in between is created on the way and needs the same mode as the last one.
  EXPECT_TRUE(IsPrivateFolder(Config(vendor)));
  // The data folder belongs to the installation: its path is worked out, but building the object
  // must not create it.
  EXPECT_FALSE(std::filesystem::exists("/opt/fx/Braid data"));

  // Built again in the same account: the same paths, nothing else on disk.
  const Plugin::CAudioPluginDllFilePaths again(nullptr, "/opt/fx/Braid.so");
  EXPECT_STREQ(again.GetUserPresetsFolderPath(), paths.GetUserPresetsFolderPath());
  EXPECT_TRUE(std::filesystem::is_empty(paths.GetUserPresetsFolderPath()));
}

TEST_F(FileLocationsTest, APackageNamesTheDocumentsFolders) {
  const Plugin::CPackageInfo package("Vendor", "Package", "Folder");
  const Plugin::CAudioPluginDllFilePaths paths(&package, "/opt/fx/Braid.so");
  // All three package names appear in the documents path, in order. The preferences path takes
  // just the vendor from the package and keeps the module's name, "Braid".
  EXPECT_EQ(paths.GetUserPresetsFolderPath(), Docs("Vendor/Package/Folder/Presets/"));
  EXPECT_EQ(paths.GetUserPreferencesFolderPath(), Config("Vendor/Braid/"));
  // This folder exists although its getter was not called here.
  EXPECT_TRUE(IsPrivateFolder(Docs("Vendor/Package/Folder/Skins/")));

  // Each empty name is handled by itself: the vendor is replaced by the default, while the empty
  // plugin folder name simply drops out of the path.
  const Plugin::CPackageInfo unnamed("", "Package", "");
  const Plugin::CAudioPluginDllFilePaths fallback(&unnamed, "/opt/fx/Braid.so");
  EXPECT_EQ(fallback.GetUserDataFolderPath(),
            Docs(std::string(Plugin::kDefaultVendorFolderName) + "/Package/"));

  // Null names read back as empty strings, so users of a package need no null check on its
  // getters.
  const Plugin::CPackageInfo empty(nullptr, nullptr, nullptr);
  EXPECT_STREQ(empty.GetVendorName(), "");
  EXPECT_STREQ(empty.GetPackageName(), "");
  EXPECT_STREQ(empty.GetPluginFolderName(), "");
}

TEST_F(FileLocationsTest, WithoutABaseNothingIsCreated) {
  // Without a base, null or empty, there is no path at all, even though vendor and name are given.
  EXPECT_EQ(Take(Plugin::MakeFolderPath(nullptr, "Vendor", "Name")), "");
  EXPECT_EQ(Take(Plugin::MakeFolderPath("", "Vendor", "Name")), "");
  const std::string base = home_ / "base";
  // An empty vendor adds no level and no doubled slash. The base did not exist before, so the call
  // creates it as well as the folder below it.
  EXPECT_EQ(Take(Plugin::MakeFolderPath(base.c_str(), "", "Name")), base + "/Name");
  EXPECT_TRUE(IsPrivateFolder(base + "/Name"));
}

}  // namespace
