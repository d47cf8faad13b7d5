// Editors of real Debian plug-ins (zam-plugins: a VST 2 and a VST 3 build
// of one compressor, both with X11 editors) opened in a frame window of
// ours, on a private X server: our run loop is the only one pumping, the
// editors' own idle calls included. Each test skips with a message when the
// plug-in is not installed (fails under CI), fails when our adapter gives no
// editor for it, and runs with a scratch HOME.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "TestSupport/RealPlugins.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

using namespace Vexlo;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

constexpr const char* kVST2Editor = "/usr/lib/vst/ZamComp-vst.so";
constexpr const char* kVST3Editor = "/usr/lib/vst3/ZamComp.vst3";

bool Installed(const char* path) {
  struct stat info{};
  return stat(path, &info) == 0;
}

// The editor's place: the content widget of a frame window, whose own X
// window (the view's embedding window) the editor is opened in.
class CEditorWindow {
 public:
  bool Create() {
    window_.SetPosition(C2DPoint(50, 50));
    window_.SetSize(C2DSize(400, 300));
    if (!window_.Create()) return false;
    content_.SetSize(C2DSize(400, 300));
    if (!content_.Create(window_)) return false;
    window_.Show(true);
    return true;
  }
  ~CEditorWindow() { window_.Destroy(); }
  void* Parent() {
    return reinterpret_cast<void*>(
        static_cast<uintptr_t>(GUI::GetViewEmbeddingXWindow(content_.GetNativeView())));
  }
  Window Embedding() { return GUI::GetViewEmbeddingXWindow(content_.GetNativeView()); }
  void FitTo(const C2DSize& size) {
    if (size.width > 0 && size.height > 0) {
      window_.SetSize(size);
      content_.SetSize(size);
    }
  }

 private:
  GUI::CFrameWindow window_;
  GUI::CCustomWidget content_;
};

// The X windows the editor made inside ours.
int ChildWindows(Window parent) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  Window root = 0, parentOfParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  GUI::CX11Display::Get().BeginErrorTrap();
  const Status ok = XQueryTree(display, parent, &root, &parentOfParent, &children, &count);
  GUI::CX11Display::Get().EndErrorTrap();
  if (children != nullptr) XFree(children);
  return ok != 0 ? static_cast<int>(count) : -1;
}

// Distinct colours on a grid over the window: a drawn editor has several.
int DistinctColours(Window window, const C2DSize& size) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  XSync(display, False);
  GUI::CX11Display::Get().BeginErrorTrap();
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  GUI::CX11Display::Get().EndErrorTrap();
  if (image == nullptr) return 0;
  std::set<unsigned long> colours;
  for (int y = 0; y < size.height; y += 7)
    for (int x = 0; x < size.width; x += 7) colours.insert(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return static_cast<int>(colours.size());
}

// Our loop, with the editor's idle time every pass, as the editor window's
// timer gives it.
bool PumpEditorUntil(Audio::Plugin::IPluginEditor& editor, const std::function<bool()>& done,
                     int timeoutMs = 10000) {
  auto loop = GUI::CX11RunLoop::GetCurrent();
  const int64_t end = GUI::CX11RunLoop::Now() + static_cast<int64_t>(timeoutMs) * 1000000;
  while (!done()) {
    if (GUI::CX11RunLoop::Now() > end) return false;
    loop->RunOnce(20);
    editor.Idle();
  }
  return true;
}

class HostedEditorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(CXvfbServer::Shared(), nullptr);
    // The editors' OpenGL libraries stay loaded once they are, so that what
    // they keep for the process is still theirs when the leak check reads
    // it (the suppressions name them).
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
  void SetUp() override {
    environment_.Set("HOME", home_.Path().c_str());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      environment_.Set(name, nullptr);
    ASSERT_NE(GUI::CX11Display::Get().GetDisplay(), nullptr);
  }

  // Opens, shows, closes: the editor's windows inside ours come and go.
  void OpenShowAndClose(Audio::Plugin::IPluginEditor& editor) {
    CEditorWindow window;
    ASSERT_TRUE(window.Create());
    ASSERT_NE(window.Parent(), nullptr);
    ASSERT_TRUE(editor.Open(window.Parent()));
    const C2DSize size = editor.GetSize();
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    window.FitTo(size);
    const Window embedding = window.Embedding();
    EXPECT_TRUE(PumpEditorUntil(editor, [&] {
      return ChildWindows(embedding) > 0 && DistinctColours(embedding, size) >= 3;
    })) << "the editor drew " << DistinctColours(embedding, size) << " colours";
    editor.Close();
    EXPECT_TRUE(PumpEditorUntil(editor, [&] { return ChildWindows(embedding) == 0; }, 5000));
    EXPECT_EQ(editor.GetSize().width, 0);
  }

  TempFolder home_;
  ScopedEnvironment environment_;
};

TEST_F(HostedEditorTest, AVST2EditorOpensInOurFrameWindowAndClosesCleanly) {
  if (!Installed(kVST2Editor)) VEXLO_SKIP_MISSING_PLUGIN(kVST2Editor << " is not installed (zam-plugins)");
  Core::CCharString error;
  std::unique_ptr<Audio::VSTHost::CVSTPluginAdapter> plugin(
      Audio::VSTHost::LoadPlugin(kVST2Editor, 0, &error));
  ASSERT_NE(plugin, nullptr) << error.GetString();
  Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
  ASSERT_NE(editor, nullptr) << "our adapter gives no editor for " << kVST2Editor;
  OpenShowAndClose(*editor);
}

TEST_F(HostedEditorTest, AVST3EditorOpensInOurFrameWindowServedByOurLoopAndClosesCleanly) {
  if (!Installed(kVST3Editor)) VEXLO_SKIP_MISSING_PLUGIN(kVST3Editor << " is not installed (zam-plugins)");
  Core::CCharString error;
  const auto classes = Audio::VST3Host::ListPluginsInModule(kVST3Editor, &error);
  ASSERT_FALSE(classes.empty()) << error.GetString();
  std::unique_ptr<Audio::VST3Host::CVST3PluginAdapter> plugin(
      Audio::VST3Host::CreatePlugin(kVST3Editor, classes[0].classID, &error));
  ASSERT_NE(plugin, nullptr) << error.GetString();
  Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
  ASSERT_NE(editor, nullptr) << "our adapter gives no X11 editor for " << kVST3Editor;
  OpenShowAndClose(*editor);
}

}  // namespace
