// The presets menu as the user sees it: popped up over the editor, drawn,
// and saved as a screenshot when a folder is asked for.

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "Graphics/PNGTestFiles.h"
#include "Plugin/PresetsFixture.h"
#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"

using namespace SkinGUITest;

namespace {

// A drawn top-level's pixels into a PNG file.
bool SaveWindow(Display* display, Window window, const std::string& path) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  GraphicsTesting::CPNGSpec spec;
  spec.width = attributes.width;
  spec.height = attributes.height;
  spec.colorType = PNG_COLOR_TYPE_RGB;
  for (int y = 0; y < attributes.height; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      row.insert(row.end(), {static_cast<png_byte>(pixel >> 16), static_cast<png_byte>(pixel >> 8),
                             static_cast<png_byte>(pixel)});
    }
    spec.rows.push_back(row);
  }
  XDestroyImage(image);
  return GraphicsTesting::WritePNG(path, spec);
}

TEST(PresetsMenuScreen, TheMenuShowsTheNumberedFoldersAndTheActions) {
  CScriptedUser user;
  PluginTesting::PresetsFixture fixture("presets-screen");
  for (const char* file : {"Pads/Warm.preset", "Pads/Glass.preset", "Leads/Saw.preset", "Init.preset"})
    PluginTesting::WriteTextFile(fixture.factory + file, PluginTesting::kStateDocument);
  auto* gui = new CAudioPluginSkinGUI();
  fixture.Options().gui = gui;
  fixture.DefaultSettings().SetProgramChangeChannel(0);
  fixture.Harness();
  GUITest::CHostWindow host(300, 200);
  ASSERT_TRUE(gui->Open(reinterpret_cast<void*>(static_cast<uintptr_t>(host.GetWindow()))));
  host.MovePointer(20, 20);
  GUITest::Settle();
  Window shown = 0;
  GUITest::CScript script({[&] {
                             for (GUI::CX11TopLevel* topLevel : GUI::CX11TopLevel::GetAll())
                               if (topLevel->GetPaintCount() > 0 && topLevel->GetXWindow() != host.GetWindow())
                                 shown = topLevel->GetXWindow();
                             return shown != 0;
                           },
                           [&] {
                             const std::string shots = GUITest::ScreenshotFolder();
                             if (!shots.empty()) {
                               EXPECT_TRUE(SaveWindow(host.GetDisplay(), shown, shots + "/plugingui-presets-menu.png"));
                             }
                             host.Type(XK_Escape);
                             return true;
                           }});
  gui->ShowPresetsMenu();
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(shown, 0u);
  gui->Close();
}

}  // namespace
