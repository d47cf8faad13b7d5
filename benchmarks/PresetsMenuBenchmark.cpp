// The presets menu of 1000 presets in 20 folders, built from the presets
// manager and popped up until its first paint is on the server, against a
// plain walk of the same folders (every entry's numbered title formatted)
// and cairo drawing the texts of the menu's visible rows into an image put
// in a window of the same size. Both sides wait for the server (XSync).
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkMenus.h"
#include "BenchmarkRatio.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/Containers/Folder.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"

using namespace Vexlo;
using namespace Vexlo::GUI;
namespace Plugin = Vexlo::Audio::Plugin;

namespace {

// Together with kPresetsPerFolder this gives 20 * 50 = 1000 presets. The menu's first benchmark
// has 1000 in its name, so a change here has to keep that product or rename the benchmark.
constexpr int kFolders = 20;
constexpr int kPresetsPerFolder = 50;
// The menu's look, as its pop-up lays it out.
constexpr int kItemHeight = 20;
constexpr int kPadding = 3;
constexpr int kTextLeft = 22;
constexpr int kFontSize = 12;

// The result is worked out once and kept for later calls. The shared server is asked for first,
// and && stops there when it is null, so the display is not touched without a server.
bool ServerUp() {
  static const bool up = CXvfbServer::Shared() != nullptr && CX11Display::Get().GetDisplay() != nullptr;
  return up;
}

// A preset that is no more than its name. GetName returns a pointer into name_, so it is valid
// only while the preset lives.
class CPreset : public Plugin::IPreset {
 public:
  explicit CPreset(std::string name) : name_(std::move(name)) {}
  const char* GetName() override { return name_.c_str(); }
  void Load() override {}

 private:
  std::string name_;
};

// Presets are held by pointer, so references handed out by GetItem stay good while the vector
// grows. The index is not range checked and must lie in 0 to GetCount() - 1.
class CPresetList : public Plugin::PresetList {
 public:
  int GetCount() const override { return static_cast<int>(presets.size()); }
  const Plugin::IPreset& GetItem(int index) const override { return *presets[static_cast<size_t>(index)]; }
  Plugin::IPreset& GetItem(int index) override { return *presets[static_cast<size_t>(index)]; }
  std::vector<std::unique_ptr<CPreset>> presets;
};

using CFolder = Containers::Folder<int>;

// 1000 factory presets in 20 folders of 50, no user presets.
class CPresets : public Plugin::IPresetsManager {
 public:
  // Folders hold indices into factory_, not presets. Numbering runs on from folder to folder: f =
  // 1, p = 0 stores index 50, which is "Preset 1 of folder 2".
  CPresets() : factoryFolder_("Factory"), userFolder_("User") {
    factoryFolder_.GetSubFoldersCollection().GetVector().SetSize(kFolders);
    for (int f = 0; f < kFolders; ++f) {
      CFolder folder(("Bank folder " + std::to_string(f + 1)).c_str());
      folder.GetItemsCollection().GetVector().SetSize(kPresetsPerFolder);
      for (int p = 0; p < kPresetsPerFolder; ++p) {
        // The count is read before the push_back below, so it is the index the new preset is about
        // to take. Swapping the two would leave the entries one too high and the last one out of
        // range.
        folder.GetItemsCollection().GetVector()[p] = factory_.GetCount();
        factory_.presets.push_back(std::make_unique<CPreset>("Preset " + std::to_string(p + 1) + " of folder " +
                                                             std::to_string(f + 1)));
      }
      factoryFolder_.GetSubFoldersCollection().GetVector()[f] = folder;
    }
  }
  Plugin::PresetList& GetFactoryPresets() override { return factory_; }
  Plugin::PresetFolder& GetFactoryPresetsFolder() override { return factoryFolder_; }
  Plugin::PresetList& GetUserPresets() override { return user_; }
  Plugin::PresetFolder& GetUserPresetsFolder() override { return userFolder_; }
  void RefreshUserPresets() override {}
  // The string is duplicated because the temporary CCharString is gone once the function returns.
  char* GetCurrentPresetName() const override { return Core::CCharString("").Duplicate(); }
  char* GetCurrentPresetFilePath() const override { return Core::CCharString("").Duplicate(); }
  void PreviousPreset() override {}
  void NextPreset() override {}
  // The getter is const but gives out a non-const reference, hence the mutable member.
  Core::IEventProvider& GetPresetChangedEvent() const override { return changed_; }
  bool SavePresetFile(const char*) override { return false; }
  bool LoadPresetFile(const char*) override { return false; }
  bool SaveAsUserDefault() override { return false; }
  bool ResetToDefaults() override { return false; }
  void ClearUserDefault() override {}

 private:
  CPresetList factory_;
  CPresetList user_;
  CFolder factoryFolder_;
  CFolder userFolder_;
  mutable Core::CEventProvider changed_;
};

class CNoPaths : public Plugin::CAudioPluginFilePathsBase {};

// The interface connected to the presets, with program changes on so that
// every entry is numbered.
struct CMenuSetup {
  // paths is declared before settings, so it is already constructed when settings takes it here.
  // The connections are filled in before the interface gets their address.
  CMenuSetup() : settings(paths, "") {
    settings.SetProgramChangeChannel(0);
    connections.presetsManager = &presets;
    connections.defaultSettings = &settings;
    connections.dataPath = &paths;
    gui.SetConnections(&connections);
  }
  // The body runs before any member is destroyed, so the interface lets go of the connections
  // while they and what they point to still exist.
  ~CMenuSetup() { gui.SetConnections(nullptr); }
  CPresets presets;
  CNoPaths paths;
  Plugin::CAudioPluginDefaultSettings settings;
  Plugin::CGUIConnections connections;
  Plugin::CAudioPluginSkinGUI gui;
};

void BM_PresetsMenuOf1000PresetsToFirstPaint(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  // Built on the first call and never deleted. The benchmark library may call this function
  // several times with different iteration counts, and all of them share this setup, whose
  // construction stays outside the timed loop.
  static auto* setup = new CMenuSetup();
  auto loop = CX11RunLoop::GetCurrent();
  CEndAtFirstPaint end;
  for (auto _ : state) {
    // A fresh menu in each pass, so building the entries and destroying the menu are both part of
    // the time.
    CPopupMenu menu;
    setup->gui.BuildPresetsMenu(menu);
    // Scheduled before the menu is tracked, so the timer is already pending when the menu starts
    // to run.
    loop->ScheduleTimer(&end, 0);
    TrackPopupMenu(*static_cast<CMenuModel*>(menu.GetNativeMenu()), Core::C2DPoint(100, 0));
  }
  // end is a local, so the loop must not keep its address after this function returns.
  loop->UnscheduleTimer(&end);
  // One ended menu is expected per iteration; a differing count turns the result into an error
  // instead of a misleading time.
  if (end.ended != static_cast<int>(state.iterations())) state.SkipWithError("a menu ended before its first paint");
}
BENCHMARK(BM_PresetsMenuOf1000PresetsToFirstPaint)->Unit(benchmark::kMillisecond);

// The rows the top menu shows: a folder per bank, then the program change
// entry (the rest of the menu's rows cost the same on both sides).
std::vector<std::string> VisibleTitles(const std::vector<std::string>& folders) {
  // 20 folder titles and one more make 21 rows, the same kFolders + 1 that CPlainMenu sizes its
  // window for.
  std::vector<std::string> titles = folders;
  titles.push_back("MIDI Program Change");
  return titles;
}

// A window and a shared-memory image of its size, with a cairo surface over the image's pixels. It
// has no destructor, and the benchmark keeps its one instance until the process ends.
struct CPlainMenu {
  CPlainMenu() {
    display = CX11Display::Get().GetDisplay();
    width = 240;
    // 21 rows of 20 pixels and 3 pixels of padding above and below: 426.
    height = static_cast<int>(kFolders + 1) * kItemHeight + 2 * kPadding;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, nullptr);
    // Created without pixels, because the segment below can only be sized once bytes_per_line is
    // known.
    image = XShmCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    // XShmAttach only queues a request. The sync makes the server attach before the segment is
    // marked for removal; once marked, it is freed when the last process detaches, even after a
    // crash.
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // cairo draws straight into the segment with the image's own stride, so no copy is needed
    // before the put.
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data), CAIRO_FORMAT_RGB24,
                                                  width, height, image->bytes_per_line);
  }

  Display* display;
  int width = 0, height = 0;
  Window window;
  GC gc;
  XImage* image;
  XShmSegmentInfo segment{};
  cairo_surface_t* surface;
};

void BM_FolderWalkAndCairoOfTheVisibleRows(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  static auto* presets = new CPresets();
  static auto* plain = new CPlainMenu();
  for (auto _ : state) {
    // The walk: every folder's and every entry's numbered title.
    std::vector<std::string> folders;
    std::vector<std::string> entries;
    Plugin::PresetFolder& root = presets->GetFactoryPresetsFolder();
    // Counts on across the folders and is not reset for each one.
    int program = 0;
    for (int f = 0; f < root.GetSubFolders().GetCount(); ++f) {
      Plugin::PresetFolder& folder = root.GetSubFolders().GetItem(f);
      char title[256];
      std::snprintf(title, sizeof title, "%.3d - %s", 0, folder.GetName());
      folders.emplace_back(title);
      for (int i = 0; i < folder.GetItems().GetCount(); ++i) {
        // The folder's item is an index into the factory list.
        Plugin::IPreset& preset = presets->GetFactoryPresets().GetItem(folder.GetItems().GetItem(i));
        // Numbers above 127 are printed as 0: program 127 gives "000/127 - Preset 28 of folder 3",
        // and the next one "000/000 - Preset 29 of folder 3".
        std::snprintf(title, sizeof title, "%.3d/%.3d - %s", 0, program <= 127 ? program : 0, preset.GetName());
        entries.emplace_back(title);
        ++program;
      }
    }
    // The entries are never drawn, so this keeps the compiler from dropping the work of formatting
    // them.
    benchmark::DoNotOptimize(entries.data());
    const std::vector<std::string> visible = VisibleTitles(folders);
    cairo_t* context = cairo_create(plain->surface);
    cairo_set_source_rgb(context, 0.93, 0.93, 0.93);
    // Covers the whole surface, wiping the text of the previous pass.
    cairo_paint(context);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, kFontSize);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    for (size_t i = 0; i < visible.size(); ++i) {
      // The y is the text's baseline, 6 pixels above the row's bottom: 17 for the first row, 417
      // for the last.
      cairo_move_to(context, kTextLeft, kPadding + static_cast<double>(i) * kItemHeight + kItemHeight - 6);
      cairo_show_text(context, visible[i].c_str());
    }
    cairo_destroy(context);
    // cairo must have finished writing the pixels before the server reads them.
    cairo_surface_flush(plain->surface);
    XShmPutImage(plain->display, plain->window, plain->gc, plain->image, 0, 0, 0, 0,
                 static_cast<unsigned>(plain->width), static_cast<unsigned>(plain->height), False);
    // Also keeps the next pass from painting over the segment while the server is still reading
    // it.
    XSync(plain->display, False);
  }
}
BENCHMARK(BM_FolderWalkAndCairoOfTheVisibleRows)->Unit(benchmark::kMillisecond);

}  // namespace

// The names are plain strings, so renaming a benchmark function means changing it here too.
VEXLO_BENCHMARK_RATIOS({"BM_PresetsMenuOf1000PresetsToFirstPaint", "BM_FolderWalkAndCairoOfTheVisibleRows"})
