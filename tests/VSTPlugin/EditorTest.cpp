// The editor as a host drives it, against a private X server: the host
// (this test, with an X connection of its own) makes an 800 x 600 window,
// asks the size before opening, opens with the window's id and idles every
// 20 ms, while the plug-in module draws with its own connection. What shows
// is read back from the screen.

// Before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/AllocationCounter.h"
#include "TestSupport/XvfbServer.h"
#include "VSTPlugin/TestEdition.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"
#include "VSTPlugin/TestEditionGUI.h"
#include "VSTPlugin/TestHost.h"
#include "tools/VSTRender/RenderChunk.h"


// Xlib and fontconfig keep caches for the process's life.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\nleak:libfontconfig.so\n";
}

// Freed blocks are scribbled over, so that a library we do not instrument
// (Xlib) reading one shows what it read instead of the old contents kept in
// quarantine.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=4096:free_fill_byte=85"; }

namespace VSTPluginTesting {
namespace {

constexpr uint32_t kHostBackground = 0x000080;

// What the deliverables' editor shows without a skin of the user's: the
// factory default skin in their data folders (Resources/Skins), whose
// margins show its background.
struct CFactorySkin {
  static constexpr int kWidth = 1040;
  static constexpr int kHeight = 600;
  static constexpr uint32_t kBackground = 0x1E2A36;
};
constexpr uint32_t kFill = CTestEditionGUI::kFill;
constexpr uint32_t kMark = CTestEditionGUI::kMark;

// The host's own window, on the host's own connection.
class CHostEditorWindow {
 public:
  // Windows that overlap read back undefined pixels where covered.
  CHostEditorWindow(int width, int height, int x = 40, int y = 30) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = kHostBackground;
    attributes.event_mask = StructureNotifyMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                            &attributes);
    XMapWindow(display_, window_);
    for (XEvent event;;) {
      XWindowEvent(display_, window_, StructureNotifyMask, &event);
      if (event.type == MapNotify) break;
    }
  }
  ~CHostEditorWindow() {
    Destroy();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  CHostEditorWindow(const CHostEditorWindow&) = delete;
  CHostEditorWindow& operator=(const CHostEditorWindow&) = delete;

  void* Id() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
  void Destroy() {
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
  }
  // 0xRRGGBB of every pixel of that rectangle, row by row.
  std::vector<uint32_t> Pixels(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
  }
  // 0xRRGGBB of the screen inside the window.
  uint32_t Pixel(int x, int y) {
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xFFFFFFFF;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<uint32_t>(pixel & 0xFFFFFF);
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// Modules stay loaded for the process, as their X connections do.
VST2::AEffect* LoadEffect(const char* path) {
  static std::map<std::string, void*> modules;
  void*& module = modules[path];
  if (module == nullptr) module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, "VSTPluginMain"));
  return entry != nullptr ? entry(&CTestHost::Callback) : nullptr;
}

// What a host's editor timer does: effEditIdle every 20 ms, until the
// condition holds or the deadline passes.
bool IdleUntil(const std::vector<VST2::AEffect*>& effects, const std::function<bool()>& condition,
               int timeoutMs = 8000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (VST2::AEffect* effect : effects) Dispatch(effect, VST2::effEditIdle);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Idle(const std::vector<VST2::AEffect*>& effects, int times) {
  IdleUntil(effects, [&] { return --times <= 0; });
}

VST2::ERect Rect(VST2::AEffect* effect) {
  VST2::ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(effect, VST2::effEditGetRect, 0, 0, &rect), 1);
  return rect != nullptr ? *rect : VST2::ERect{};
}

// The state chunk with the interface's stored size replaced.
std::string ChunkWithGUISize(VST2::AEffect* effect, int width, int height) {
  void* data = nullptr;
  const intptr_t size = Dispatch(effect, VST2::effGetChunk, 0, 0, &data);
  std::string text(static_cast<const char*>(data), size > 0 ? static_cast<size_t>(size - 1) : 0);
  for (const auto& [name, value] : {std::pair{"testWidth", width}, std::pair{"testHeight", height}}) {
    const size_t at = text.find(name);
    const size_t digits = text.find_first_of("0123456789", at + std::strlen(name));
    const size_t end = text.find_first_not_of("0123456789", digits);
    if (at == std::string::npos || digits == std::string::npos) return std::string();
    text.replace(digits, end - digits, std::to_string(value));
  }
  return text;
}

bool SetChunk(VST2::AEffect* effect, std::string text) {
  return Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(text.size() + 1),
                  text.data()) == 1;
}

class VSTEditorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CXvfbServer::Shared(), nullptr); }
  VSTEditorTest() { ResetEditionConfig(); }
  ~VSTEditorTest() override {
    for (VST2::AEffect* effect : effects_) Close(effect);
    ResetEditionConfig();
  }
  // The test edition made in this process, with its interface.
  VST2::AEffect* CreateInProcess() {
    EditionConfig().withGUI = true;
    VST2::AEffect* effect = VexloExt::VSTPlugin::VSTPluginEntry(&CTestHost::Callback);
    if (effect != nullptr) {
      Start(effect);
      effects_.push_back(effect);
    }
    return effect;
  }
  VST2::AEffect* Load(const char* path) {
    VST2::AEffect* effect = LoadEffect(path);
    if (effect != nullptr) {
      Start(effect);
      effects_.push_back(effect);
    }
    return effect;
  }
  void CloseNow(VST2::AEffect* effect) {
    std::erase(effects_, effect);
    Close(effect);
  }

  CTestHost host;

 private:
  std::vector<VST2::AEffect*> effects_;
};

TEST_F(VSTEditorTest, OpensAtTheSizeAnsweredBeforeOpeningAndShowsAgainAfterAClose) {
  CHostEditorWindow window(800, 600);
  VST2::AEffect* effect = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(effect->flags & VST2::effFlagsHasEditor, 0);

  // The real size before the host's open, and nothing shown meanwhile.
  const VST2::ERect rect = Rect(effect);
  EXPECT_EQ(rect.right - rect.left, CTestEditionGUI::kWidth);
  EXPECT_EQ(rect.bottom - rect.top, CTestEditionGUI::kHeight);
  Idle({effect}, 3);
  EXPECT_EQ(window.Pixel(200, 100), kHostBackground);

  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
  EXPECT_TRUE(IdleUntil({effect}, [&] {
    return window.Pixel(30, 30) == kMark && window.Pixel(200, 100) == kFill &&
           window.Pixel(319, 199) == kFill;
  }));
  EXPECT_EQ(window.Pixel(320, 100), kHostBackground);
  EXPECT_EQ(window.Pixel(600, 400), kHostBackground);

  Dispatch(effect, VST2::effEditClose);
  EXPECT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(200, 100) == kHostBackground; }));
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
  EXPECT_TRUE(IdleUntil({effect}, [&] {
    return window.Pixel(30, 30) == kMark && window.Pixel(200, 100) == kFill;
  }));

  // Closed, the host may destroy its window; the next one shows it again.
  Dispatch(effect, VST2::effEditClose);
  window.Destroy();
  Idle({effect}, 3);
  CHostEditorWindow second(800, 600);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, second.Id()), 1);
  EXPECT_TRUE(IdleUntil({effect}, [&] { return second.Pixel(30, 30) == kMark; }));
  Dispatch(effect, VST2::effEditClose);
}

TEST_F(VSTEditorTest, ANullOrDeadWindowAnswersZeroAndAWindowDestroyedWhileOpenIsSurvived) {
  VST2::AEffect* effect = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, nullptr), 0);
  void* dead = nullptr;
  {
    CHostEditorWindow gone(200, 100);
    dead = gone.Id();
  }
  EXPECT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, dead), 0);
  Idle({effect}, 2);
  CHostEditorWindow window(800, 600);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
  EXPECT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(30, 30) == kMark; }));
  // The host destroys its window under the open editor: a new one shows
  // the interface again, and the late close is harmless.
  window.Destroy();
  Idle({effect}, 3);
  CHostEditorWindow next(800, 600);
  Dispatch(effect, VST2::effEditClose);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, next.Id()), 1);
  EXPECT_TRUE(IdleUntil({effect}, [&] {
    return next.Pixel(30, 30) == kMark && next.Pixel(200, 100) == kFill;
  }));
  Dispatch(effect, VST2::effEditClose);
  // Only the size before opening was asked: the parking window never shows.
  const VST2::ERect rect = Rect(effect);
  EXPECT_EQ(rect.right, CTestEditionGUI::kWidth);
}

TEST_F(VSTEditorTest, AGUIGrowingByItselfAsksTheHostOnceWhileOpenAndNeverWhileClosed) {
  CHostEditorWindow window(800, 600);
  VST2::AEffect* effect = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(effect, nullptr);
  Rect(effect);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
  ASSERT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(30, 30) == kMark; }));
  host.ClearCalls();

  // A state that holds another size of the interface.
  ASSERT_TRUE(SetChunk(effect, ChunkWithGUISize(effect, 400, 240)));
  Idle({effect}, 3);
  const std::vector<CHostCall> resized = host.CallsOf(VST2::audioMasterSizeWindow);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].index, 400);
  EXPECT_EQ(resized[0].value, 240);
  EXPECT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(390, 230) == kFill; }));
  // The same size again is no change.
  ASSERT_TRUE(SetChunk(effect, ChunkWithGUISize(effect, 400, 240)));
  EXPECT_EQ(host.Count(VST2::audioMasterSizeWindow), 1);

  Dispatch(effect, VST2::effEditClose);
  ASSERT_TRUE(SetChunk(effect, ChunkWithGUISize(effect, 480, 300)));
  Idle({effect}, 3);
  EXPECT_EQ(host.Count(VST2::audioMasterSizeWindow), 1);
  const VST2::ERect rect = Rect(effect);
  EXPECT_EQ(rect.right, 480);
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_EQ(host.Count(VST2::audioMasterSizeWindow), 1);
}

// Under ASan: the editor lets go of the interface before the internals
// destroy it, and the module's GUI goes on serving the next instance.
TEST_F(VSTEditorTest, DeletingTheEffectWhileItsEditorIsOpenLeavesTheHostWindowUsable) {
  CHostEditorWindow window(800, 600);
  VST2::AEffect* first = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(Dispatch(first, VST2::effEditOpen, 0, 0, window.Id()), 1);
  ASSERT_TRUE(IdleUntil({first}, [&] { return window.Pixel(30, 30) == kMark; }));
  CloseNow(first);

  VST2::AEffect* second = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(second, nullptr);
  Rect(second);
  ASSERT_EQ(Dispatch(second, VST2::effEditOpen, 0, 0, window.Id()), 1);
  EXPECT_TRUE(IdleUntil({second}, [&] {
    return window.Pixel(30, 30) == kMark && window.Pixel(200, 100) == kFill;
  }));
  // Deleted after a getRect that parked the interface, never opened.
  VST2::AEffect* parked = Load(VEXLO_TEST_EDITION_GUI_MODULE);
  ASSERT_NE(parked, nullptr);
  Rect(parked);
  CloseNow(parked);
  Idle({second}, 3);
  EXPECT_EQ(window.Pixel(30, 30), kMark);
}

// The host calls it every 20 ms for as long as the editor is open.
TEST_F(VSTEditorTest, AnIdleWithNothingPendingAllocatesNothing) {
  CHostEditorWindow window(800, 600);
  VST2::AEffect* effect = CreateInProcess();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
  ASSERT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(30, 30) == kMark; }));
  Idle({effect}, 5);
  AllocationCounter counter;
  counter.Begin();
  for (int i = 0; i < 200; ++i) Dispatch(effect, VST2::effEditIdle);
  counter.End();
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Deallocations(), 0);
  Dispatch(effect, VST2::effEditClose);
}

#if defined(VEXLO_SYNTH_MODULE) && defined(VEXLO_EFFECT_MODULE)
// Two modules in one host process, each with its own X connection, both
// pumped by the host's idle calls.
TEST_F(VSTEditorTest, BothEditionsOpenTheirPanelsAtOnce) {
  using CProductPanelGUI = CFactorySkin;
  // Side by side the panels would not fit the screen: each host window
  // shows the top of its panel.
  constexpr int kShown = 500;
  CHostEditorWindow synthWindow(CProductPanelGUI::kWidth + 60, kShown, 0, 0);
  CHostEditorWindow effectWindow(CProductPanelGUI::kWidth + 60, kShown, 0, kShown + 12);
  VST2::AEffect* synth = Load(VEXLO_SYNTH_MODULE);
  VST2::AEffect* effect = Load(VEXLO_EFFECT_MODULE);
  ASSERT_NE(synth, nullptr);
  ASSERT_NE(effect, nullptr);
  for (VST2::AEffect* edition : {synth, effect}) {
    EXPECT_NE(edition->flags & VST2::effFlagsHasEditor, 0);
    const VST2::ERect rect = Rect(edition);
    EXPECT_EQ(rect.right, CProductPanelGUI::kWidth);
    EXPECT_EQ(rect.bottom, CProductPanelGUI::kHeight);
  }
  ASSERT_EQ(Dispatch(synth, VST2::effEditOpen, 0, 0, synthWindow.Id()), 1);
  ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, effectWindow.Id()), 1);
  // The skin's colour in the corners of what shows and in its top margin.
  const auto showsPanel = [](CHostEditorWindow& window) {
    constexpr int kRight = CProductPanelGUI::kWidth - 1, kBottom = kShown - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {kRight, 0}, {0, kBottom}, {kRight, kBottom}, {kRight / 2, 2}})
      if (window.Pixel(x, y) != CProductPanelGUI::kBackground) return false;
    return true;
  };
  EXPECT_TRUE(IdleUntil({synth, effect}, [&] { return showsPanel(synthWindow) && showsPanel(effectWindow); }));
  EXPECT_EQ(synthWindow.Pixel(CProductPanelGUI::kWidth + 10, 10), kHostBackground);
  Dispatch(synth, VST2::effEditClose);
  Dispatch(effect, VST2::effEditClose);
  EXPECT_TRUE(IdleUntil({synth, effect}, [&] {
    return synthWindow.Pixel(4, 4) == kHostBackground && effectWindow.Pixel(4, 4) == kHostBackground;
  }));
}

// A host sizes its window after the rectangle answered: the whole skin shows
// in it. Nothing is drawn against or across its right and bottom edges (a
// control cut there would be), and nothing past them.
TEST_F(VSTEditorTest, EachEditionsEditorShowsTheWholeSkinAtTheSizeItAnswers) {
  using CProductPanelGUI = CFactorySkin;
  constexpr int kFrame = 4;
  for (const char* path : {VEXLO_SYNTH_MODULE, VEXLO_EFFECT_MODULE}) {
    SCOPED_TRACE(path);
    VST2::AEffect* effect = Load(path);
    ASSERT_NE(effect, nullptr);
    const VST2::ERect rect = Rect(effect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ASSERT_EQ(width, CProductPanelGUI::kWidth);
    ASSERT_EQ(height, CProductPanelGUI::kHeight);
    CHostEditorWindow window(width + 20, height + 20, 0, 0);
    ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
    ASSERT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(4, 4) == CProductPanelGUI::kBackground; }));
    Idle({effect}, 3);
    const std::vector<uint32_t> shown = window.Pixels(0, 0, width + 20, height + 20);
    ASSERT_EQ(shown.size(), static_cast<size_t>((width + 20) * (height + 20)));
    const auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * (width + 20) + x)]; };
    // The strips along the edges are the skin's background, and the skin's
    // content reaches close to them (the panel is not smaller than answered).
    int foreignAtEdges = 0, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool edge = x >= width - kFrame || y >= height - kFrame || x < kFrame || y < kFrame;
        if (at(x, y) == CProductPanelGUI::kBackground) continue;
        if (edge) ++foreignAtEdges;
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    EXPECT_EQ(foreignAtEdges, 0);
    EXPECT_GT(right, width - 60);
    EXPECT_GT(bottom, height - 60);
    // The host's own background past the rectangle.
    int drawnOutside = 0;
    for (int y = 0; y < height + 20; ++y)
      for (int x = 0; x < width + 20; ++x)
        if ((x >= width || y >= height) && at(x, y) != kHostBackground) ++drawnOutside;
    EXPECT_EQ(drawnOutside, 0);
    Dispatch(effect, VST2::effEditClose);
  }
}

// What the module prints to stderr while it lives: the X errors of its own
// connection are logged there.
class CCapturedStderr {
 public:
  CCapturedStderr() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (file_ != nullptr) dup2(fileno(file_), STDERR_FILENO);
  }
  ~CCapturedStderr() {
    Restore();
    if (file_ != nullptr) std::fclose(file_);
  }
  CCapturedStderr(const CCapturedStderr&) = delete;
  CCapturedStderr& operator=(const CCapturedStderr&) = delete;
  // Stops capturing; what was written.
  std::string Text() {
    Restore();
    std::string text;
    if (file_ == nullptr) return text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_ = -1;
};

// Blocks as a host's audio thread runs them, until stopped.
class CAudioThread {
 public:
  explicit CAudioThread(VST2::AEffect* effect)
      : buffers_(effect, 256), thread_([this, effect] {
          while (!stop_.load()) {
            buffers_.Process(effect, 256);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~CAudioThread() {
    stop_.store(true);
    thread_.join();
  }

 private:
  CHostBuffers buffers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A state load between two opens of the editor, with a hosted plug-in that
// loads in it, while audio runs: the reopened editor draws as a fresh one,
// and the module's X connection reports no error. The host makes a new
// window for every open and asks the size before it.
TEST_F(VSTEditorTest, EveryReopenAfterAStateLoadDrawsAsAFreshOpen) {
  using CProductPanelGUI = CFactorySkin;
  for (const char* path : {VEXLO_SYNTH_MODULE, VEXLO_EFFECT_MODULE}) {
    SCOPED_TRACE(path);
    VST2::AEffect* effect = Load(path);
    ASSERT_NE(effect, nullptr);
    const std::string chunk = VSTRender::MakeChunkWithPlugin(effect, "/usr/lib/vst/MaFreeverb-vst.so");
    ASSERT_FALSE(chunk.empty());
    const auto panel = [](CHostEditorWindow& window) {
      return window.Pixels(0, 0, CProductPanelGUI::kWidth, CProductPanelGUI::kHeight);
    };
    // What the state shows, drawn by a fresh editor.
    ASSERT_EQ(Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                       const_cast<char*>(chunk.data())),
              1);
    std::vector<uint32_t> fresh;
    {
      CHostEditorWindow window(CProductPanelGUI::kWidth + 20, CProductPanelGUI::kHeight + 20, 0, 0);
      Rect(effect);
      ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
      ASSERT_TRUE(IdleUntil({effect}, [&] { return window.Pixel(4, 4) == CProductPanelGUI::kBackground; }));
      Idle({effect}, 3);
      fresh = panel(window);
      Dispatch(effect, VST2::effEditClose);
    }

    CCapturedStderr log;
    {
      CAudioThread audio(effect);
      for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                           const_cast<char*>(chunk.data())),
                  1);
        Rect(effect);
        CHostEditorWindow window(CProductPanelGUI::kWidth + 20, CProductPanelGUI::kHeight + 20, 0, 0);
        ASSERT_EQ(Dispatch(effect, VST2::effEditOpen, 0, 0, window.Id()), 1);
        EXPECT_TRUE(IdleUntil({effect}, [&] { return panel(window) == fresh; }, 3000)) << "round " << round;
        Dispatch(effect, VST2::effEditClose);
      }
    }
    const std::string printed = log.Text();
    EXPECT_EQ(printed.find("X error"), std::string::npos) << printed;
  }
}
#endif

}  // namespace
}  // namespace VSTPluginTesting
