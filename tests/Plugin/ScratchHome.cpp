/*
 * One function-local static creates the scratch folders, points the environment at them and
 * deletes the tree at exit. The three accessors go through Instance, so whichever is called first,
 * even from another file's static initializer, finds the folders ready. kPrepared forces that
 * first call during static initialization.
 */
#include "Plugin/ScratchHome.h"

#include <cstdlib>
#include <filesystem>

#include "Plugin/TestPropertyValues.h"
#include "Vexlo/DataModel/DataModelFactories.h"
#include "Vexlo/Math/MathFactories.h"

namespace PluginTesting {

namespace {

class CScratchHome {
 public:
  CScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexlo-plugin-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the writable string. Without a folder the
    // tests could reach the real home, so the program stops.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    home_ = pattern;
    config_ = home_ + "/.config";
    documents_ = home_ + "/Documents";
    std::filesystem::create_directories(config_);
    std::filesystem::create_directories(documents_);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
  }
  ~CScratchHome() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  std::string home_;
  std::string config_;
  std::string documents_;
};

CScratchHome& Instance() {
  static CScratchHome instance;
  return instance;
}

// Before main: the folders are in place before any test runs, and every
// class the tests read back by identifier is registered.
const bool kPrepared = (Instance(), Vexlo::Math::AreMathFactoriesRegistered(),
                        Vexlo::DataModel::AreDataModelFactoriesRegistered(),
                        AreTestValueFactoriesRegistered(), true);

}  // namespace

const std::string& ScratchHome() { return Instance().home_; }
const std::string& ScratchConfig() { return Instance().config_; }
const std::string& ScratchDocuments() { return Instance().documents_; }

}  // namespace PluginTesting
