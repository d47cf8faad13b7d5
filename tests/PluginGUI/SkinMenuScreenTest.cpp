// The skin menu as the user sees it: popped up over the editor with the
// preset's skins listed, drawn, and saved as screenshots when a folder is
// asked for.

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"

using namespace SkinGUITest;

namespace {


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
                               EXPECT_TRUE(GUITest::SaveWindowScreenshot(rig.host.GetDisplay(), ShownMenus(rig.host.GetWindow()).back(),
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
                               EXPECT_TRUE(GUITest::SaveWindowScreenshot(rig.host.GetDisplay(), ShownMenus(rig.host.GetWindow()).back(),
                                                          shots + "/plugingui-skin-menu-preset-skin.png"));
                             }
                             rig.host.Type(XK_Escape);
                             return true;
                           }});
  rig.gui.ShowSkinMenu();
  EXPECT_TRUE(script.Finished());
}

}  // namespace
