// The skin menu as the user sees it: popped up over the editor with the
// preset's skins listed, drawn, and saved as screenshots when a folder is
// asked for.

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "Graphics/PNGTestFiles.h"
#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"

using namespace SkinGUITest;

namespace {

// The pixels of a drawn top-level into a PNG file.
bool SaveMenuWindow(Display* display, Window window, const std::string& path) {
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

// The menus shown over the host, newest last.
std::vector<Window> ShownMenus(Window host) {
  std::vector<Window> shown;
  for (GUI::CX11TopLevel* topLevel : GUI::CX11TopLevel::GetAll())
    if (topLevel->GetPaintCount() > 0 && topLevel->GetXWindow() != host) shown.push_back(topLevel->GetXWindow());
  return shown;
}

TEST(SkinMenuScreen, TheMenuAndItsPresetSkinEntriesAreDrawn) {
  CScriptedUser user;  // shows the menu, within its deadline
  CGUIRig rig(300, 200);
  rig.settings.SetSkinFile(rig.WriteSkin("data/Skins/default.xml", kBlue, 300, 200).c_str());
  rig.WriteSkin("user/Skins/Dark/dark.xml", kRed, 100, 100);
  rig.WriteSkin("user/Skins/Pack/one.xml", kRed, 100, 100);
  rig.WriteSkin("user/Skins/Pack/two.xml", kRed, 100, 100);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  rig.host.MovePointer(20, 20);
  GUITest::Settle();
  const std::string shots = GUITest::ScreenshotFolder();
  int ticks = 0;
  GUITest::CScript script({[&] { return !ShownMenus(rig.host.GetWindow()).empty(); },
                           [&] {
                             if (!shots.empty()) {
                               EXPECT_TRUE(SaveMenuWindow(rig.host.GetDisplay(), ShownMenus(rig.host.GetWindow()).back(),
                                                          shots + "/plugingui-skin-menu.png"));
                             }
                             // "Preset Skin" is the first entry: open it from the keyboard.
                             rig.host.Type(XK_Down);
                             rig.host.Type(XK_Right);
                             return true;
                           },
                           [&] { return ++ticks >= 20; },  // the cascade draws
                           [&] {
                             if (!shots.empty()) {
                               EXPECT_TRUE(SaveMenuWindow(rig.host.GetDisplay(), ShownMenus(rig.host.GetWindow()).back(),
                                                          shots + "/plugingui-skin-menu-preset-skin.png"));
                             }
                             rig.host.Type(XK_Escape);
                             return true;
                           }});
  rig.gui.ShowSkinMenu();
  EXPECT_TRUE(script.Finished());
}

}  // namespace
