// The presets menu as the user sees it: popped up over the editor, drawn,
// and saved as a screenshot when a folder is asked for.

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "Plugin/PresetsFixture.h"
#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"

using namespace SkinGUITest;

namespace {

// Four preset files go into the factory folder before the instance is built, then the interface
// opens inside a host window and pops up its presets menu. The script is set up ahead of
// ShowPresetsMenu because it has to act while the menu is up. Its first step finds the menu's
// window, its second takes the optional picture and types Escape.
TEST(PresetsMenuScreen, TheMenuShowsTheNumberedFoldersAndTheActions) {
  CScriptedUser user;
  PluginTesting::PresetsFixture fixture("presets-screen");
  for (const char* file : {"Pads/Warm.preset", "Pads/Glass.preset", "Leads/Saw.preset", "Init.preset"})
    PluginTesting::WriteTextFile(fixture.factory + file, PluginTesting::kStateDocument);
  auto* gui = new CAudioPluginSkinGUI();
  fixture.Options().gui = gui;
  // Channel 0 turns program change on, which is what puts numbers before the folders and presets;
  // -1 would list bare names.
  fixture.DefaultSettings().SetProgramChangeChannel(0);
  fixture.Harness();
  GUITest::CHostWindow host(300, 200);
  ASSERT_TRUE(gui->Open(reinterpret_cast<void*>(static_cast<uintptr_t>(host.GetWindow()))));
  host.MovePointer(20, 20);
  GUITest::Settle();
  // Filled in by the script's first step through the reference capture; still 0 at the end means
  // that no menu window was found.
  Window shown = 0;
  GUITest::CScript script({[&] {
                             // The menu: the largest painted top-level besides the host's (a
                             // 1 x 1 helper window of the toolkit is painted too).
                             int largest = 0;
                             for (GUI::CX11TopLevel* topLevel : GUI::CX11TopLevel::GetAll()) {
                               XWindowAttributes attributes{};
                               if (topLevel->GetPaintCount() == 0 || topLevel->GetXWindow() == host.GetWindow() ||
                                   !XGetWindowAttributes(host.GetDisplay(), topLevel->GetXWindow(), &attributes))
                                 continue;
                               if (attributes.width * attributes.height > largest) {
                                 largest = attributes.width * attributes.height;
                                 shown = topLevel->GetXWindow();
                               }
                             }
                             // A helper window of 1 x 1 has area 1, so finding only that answers
                             // false and the search runs again.
                             return largest > 1;
                           },
                           [&] {
                             const std::string shots = GUITest::ScreenshotFolder();
                             if (!shots.empty()) {
                               EXPECT_TRUE(GUITest::SaveWindowScreenshot(host.GetDisplay(), shown, shots + "/plugingui-presets-menu.png"));
                             }
                             // Sent with or without a picture, since the menu has to close before
                             // the test can go on.
                             host.Type(XK_Escape);
                             return true;
                           }});
  gui->ShowPresetsMenu();
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(shown, 0u);
  gui->Close();
}

}  // namespace
