// The factory default skin as a user first meets it: a new editor of the
// effect edition loading Resources/Skins/default.xml until its first paint
// is on screen, with the images not yet decoded (the first load of the
// process) and again with them in the cache (a second load), against the least any skin
// reader does with that file: one Xerces SAX pass over it and one libpng
// decode of each image it names.
//
// The edition is made in-process through its VST 2 entry and the editor is
// connected to the running instance's own objects, with the factory files
// read from the tree. Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchmarkRatio.h"
#include "BenchmarkScratchFolder.h"
#include "BenchmarkX11.h"
#include "Platform/VST2/VSTEffect.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ResourcesManager.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

#ifndef VEXLO_RESOURCES_DIR
#error "VEXLO_RESOURCES_DIR names the tree's Resources folder"
#endif

using namespace Vexlo;
namespace VST2 = Platform::VST2;

namespace {

const std::string kSkinsFolder = std::string(VEXLO_RESOURCES_DIR) + "/Skins/";
const std::string kDefaultSkin = kSkinsFolder + "default.xml";

const std::string& Folder() { return BenchmarkScratchFolder(); }

// Factory content from the tree, the user's folders in the scratch folder.
class CTreePaths : public Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CTreePaths(const std::string& root) {
    defaultSkinFile = kDefaultSkin.c_str();
    factorySkinsFolder = kSkinsFolder.c_str();
    aboutFile = (std::string(VEXLO_RESOURCES_DIR) + "/About/about.xml").c_str();
    factoryPresetsFolder = (root + "/data/Presets/").c_str();
    userSkinsFolder = (root + "/user/Skins/").c_str();
    userPresetsFolder = (root + "/user/Presets/").c_str();
    userDataFolder = (root + "/user/").c_str();
    userPreferencesFolder = (root + "/prefs/").c_str();
    globalPreferencesFile = (root + "/prefs/global.pref").c_str();
  }
};

intptr_t HostCallback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == VST2::audioMasterVersion ? 2400 : 0;
}

intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, 0, value, ptr, opt);
}

// A running instance and a host window on the private server; each open
// is a new editor connected to the instance, as when a host opens the
// plug-in's editor.
struct CEditorRig {
  CEditorRig() : paths(Folder()), settings(paths, VEXLO_RESOURCES_DIR) {
    if (!serverUp || Folder().empty()) return;
    for (const char* sub : {"/user/Skins", "/prefs"}) std::filesystem::create_directories(Folder() + sub);
    host = XOpenDisplay(nullptr);
    if (host == nullptr) return;
    window = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 1100, 700, 0, 0, 0);
    XMapWindow(host, window);
    XSync(host, False);
    effect = VexloExt::VSTPlugin::VSTPluginEntry(&HostCallback);
    if (effect == nullptr) return;
    Dispatch(effect, VST2::effOpen);
    Dispatch(effect, VST2::effSetSampleRate, 0, nullptr, 44100.0f);
    Dispatch(effect, VST2::effSetBlockSize, 512);
    Dispatch(effect, VST2::effMainsChanged, 1);
    auto* plug = static_cast<VexloExt::VSTPlugin::CVSTPlug*>(
        static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
    connections.CopyFrom(&plug->GetInternals().GetGUIConnections());
    connections.dataPath = &paths;
    connections.defaultSettings = &settings;
  }
  bool Ready() const { return effect != nullptr && GUI::CX11Display::Get().GetDisplay() != nullptr; }
  // A new editor, not yet open.
  void MakeEditor() {
    DropEditor();
    gui = std::make_unique<Audio::Plugin::CAudioPluginSkinGUI>();
    gui->SetConnections(&connections);
  }
  // Open until the first paint is on screen; false when the default skin
  // is not the one shown.
  bool Open() {
    const bool opened = gui->Open(reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    SettleX11();
    // A skin that loads with messages measures something else: say so once.
    static bool told = false;
    CoreUtilities::CMemMessageLog& log = gui->GetSkinWidget().GetMessageLog();
    if (!told && log.GetCount() > 0) {
      told = true;
      for (uint32_t i = 0; i < log.GetCount() && i < 5; ++i)
        std::fprintf(stderr, "skin message: %s\n", log.GetMessageText(static_cast<int>(i)));
    }
    return opened && gui->GetSkinWidget().IsLoaded() &&
           std::filesystem::path(gui->GetSkinWidget().GetSkinFilePath()) == std::filesystem::path(kDefaultSkin);
  }
  void DropEditor() {
    if (gui == nullptr) return;
    gui->Close();
    gui->SetConnections(nullptr);
    gui.reset();
    SettleX11();
  }

  // First: the editor opens its X connection as it is made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  CTreePaths paths;
  Audio::Plugin::CAudioPluginDefaultSettings settings;
  Display* host = nullptr;
  Window window = 0;
  VST2::AEffect* effect = nullptr;
  Audio::Plugin::CGUIConnections connections;
  std::unique_ptr<Audio::Plugin::CAudioPluginSkinGUI> gui;
};

CEditorRig& Rig() {
  // Never destroyed: the process ends with the instance still open, as a
  // host that quits does.
  static auto* rig = new CEditorRig();
  return *rig;
}

// A new editor loading the default skin until its first paint; cold: with
// the decoded images dropped before, as in the process's first open.
void LoadToFirstPaint(benchmark::State& state, bool cold) {
  CEditorRig& rig = Rig();
  if (!rig.Ready()) {
    state.SkipWithError("no X server or no instance");
    return;
  }
  // The fonts and the skin reader's own start-up are the process's, not a
  // skin's: one load before measuring.
  rig.MakeEditor();
  if (!rig.Open()) {
    state.SkipWithError("the default skin is not the one shown");
    rig.DropEditor();
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    rig.MakeEditor();
    if (cold) GUI::CResourcesManager::GetInstance().Clear(true);
    state.ResumeTiming();
    if (!rig.Open()) {
      state.SkipWithError("the default skin is not the one shown");
      break;
    }
  }
  rig.DropEditor();
}

void BM_DefaultSkinFirstLoad(benchmark::State& state) { LoadToFirstPaint(state, true); }
BENCHMARK(BM_DefaultSkinFirstLoad)->Unit(benchmark::kMillisecond);

// The same with the images still decoded from the load before.
void BM_DefaultSkinSecondLoad(benchmark::State& state) { LoadToFirstPaint(state, false); }
BENCHMARK(BM_DefaultSkinSecondLoad)->Unit(benchmark::kMillisecond);

// The image files the skin names, each once.
std::vector<std::string> SkinImages() {
  std::ifstream file(kDefaultSkin, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string skin = text.str();
  std::set<std::string> names;
  const std::regex image(R"re(\bimage="([^"]+)")re");
  for (std::sregex_iterator it(skin.begin(), skin.end(), image), end; it != end; ++it) names.insert((*it)[1]);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(kSkinsFolder + name);
  return paths;
}

// One decode into a buffer of its own, as every decoded image gets.
bool DecodePNG(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  benchmark::DoNotOptimize(pixels.data());
  return read;
}

void BM_SAXPassAndImageDecodes(benchmark::State& state) {
  xercesc::XMLPlatformUtils::Initialize();
  {
    const std::vector<std::string> images = SkinImages();
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    xercesc::DefaultHandler handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    for (auto _ : state) {
      reader->parse(kDefaultSkin.c_str());
      for (const std::string& path : images)
        if (!DecodePNG(path)) {
          state.SkipWithError(("cannot decode " + path).c_str());
          break;
        }
    }
    state.counters["images"] = static_cast<double>(images.size());
  }
  xercesc::XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_SAXPassAndImageDecodes)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_DefaultSkinFirstLoad", "BM_SAXPassAndImageDecodes"},
                       {"BM_DefaultSkinSecondLoad", "BM_SAXPassAndImageDecodes"})
