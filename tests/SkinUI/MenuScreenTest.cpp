// A skin's file menu shown for real on the test X server: it opens at the
// pointer over the skin, draws its files and a submenu, and the keys choose
// in the submenu, as a person would.

#include <X11/keysym.h>

#include <filesystem>

#include "SkinUITestSupport.h"
#include "Vexlo/DataModel/Objects/IAction.h"

using namespace SkinUITest;

namespace {

// Whether another client (the open menu) holds the pointer grab.
bool MenuHoldsTheGrab(GUITest::CHostWindow& host) {
  Display* display = host.GetDisplay();
  const int result = XGrabPointer(display, host.GetWindow(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  if (result == GrabSuccess)
    XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed;
}

// The screen around the host window, open menus included (they are windows
// of their own, above it).
void SaveScreenAround(GUITest::CHostWindow& host, const std::string& name, int width, int height) {
  const std::string shots = GUITest::ScreenshotFolder();
  if (shots.empty())
    return;
  Display* display = host.GetDisplay();
  const Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, host.GetWindow(), root, 0, 0, &x, &y, &child);
  XSync(display, False);
  XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  GraphicsTesting::CPNGSpec png;
  png.width = width;
  png.height = height;
  png.colorType = PNG_COLOR_TYPE_RGB;
  for (int row = 0; row < height; ++row) {
    std::vector<png_byte> bytes;
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      bytes.insert(bytes.end(), {static_cast<png_byte>(pixel >> 16), static_cast<png_byte>(pixel >> 8),
                                 static_cast<png_byte>(pixel)});
    }
    png.rows.push_back(bytes);
  }
  XDestroyImage(image);
  EXPECT_TRUE(GraphicsTesting::WritePNG(shots + "/" + name + ".png", png));
}

TEST(MenuScreen, AFileMenuOpensAtThePointerAndKeysChooseAFileOfItsSubmenu) {
  CLoadedSkin skin(240, 200);
  for (const char* file : {"A/kick.wav", "A/loops/break.wav"}) {
    std::filesystem::create_directories(std::filesystem::path(skin.folder / file).parent_path());
    skin.folder.Write(file, "");
  }
  ASSERT_TRUE(skin.LoadText(Skin(
      R"(width="240" height="200")",
      R"(<MODEL><STRING id="path" default=""/><PARAM id="open"/>
           <ACTION_TRIGGER action_id="f.Popup" event_id="open.value_changed"/></MODEL>
         <FILE_SELECT_MENU id="f" name="Samples" file_types="*.wav" file_path_string_id="path" directories=")" +
          skin.folder / "A" + R"("/>)")));
  ISkinModel& model = skin.widget.GetSkinUI().GetSkinModel();
  Runtime::IDynamicObject* popup = model.GetObjectsDictionary().GetObject("f.Popup");
  ASSERT_NE(popup, nullptr);
  auto* action = static_cast<DataModel::Objects::IConstAction*>(
      popup->GetMember(Runtime::TTypeInfo<DataModel::Objects::IConstAction>::kTypeId));

  // Nothing answers for the menu: it shows, and the loop ends by the
  // deadline at the latest.
  GUITest::CTestResponder responder(20000);
  skin.host.MovePointer(30, 20);
  GUITest::CScript script({[&] { return MenuHoldsTheGrab(skin.host); },
                           [&] {
                             SaveScreenAround(skin.host, "file-select-menu", 360, 220);
                             return true;
                           },
                           [&] {
                             // Into the submenu, the first row.
                             skin.host.Type(XK_Down);
                             skin.host.Type(XK_Right);
                             return true;
                           },
                           // Time to draw the submenu, for the picture only.
                           [ticks = 0]() mutable { return ++ticks >= 30; },
                           [&] {
                             SaveScreenAround(skin.host, "file-select-menu-submenu", 360, 220);
                             skin.host.Type(XK_Return);
                             return true;
                           }});
  action->Execute();
  EXPECT_TRUE(script.Finished());
  auto* path = static_cast<StringKind::R*>(
      model.GetObjectsDictionary().GetObject("path")->GetMember(Runtime::TTypeInfo<StringKind::R>::kTypeId));
  EXPECT_EQ(std::string(path->GetValue()), skin.folder / "A/loops/break.wav");
}

}  // namespace
