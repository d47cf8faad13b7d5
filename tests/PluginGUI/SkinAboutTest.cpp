// The about box as the user meets it: the about skin of the data folder,
// shown modally over the editor with the product and the shown skin filled
// in, closed by its own button; the text box when that skin is missing or
// does not load.

#include <X11/Xutil.h>

#include <chrono>

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/AppEngine/GUISkinAboutDialog.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace SkinGUITest;

namespace about_skin_test {

// The skin centres its close button.
constexpr int kAboutWidth = 160;
constexpr int kCloseX = 80, kCloseY = 45;

const std::string kAboutSkin =
    "<SKIN name=\"$SKIN_NAME$|$SKIN_AUTHOR$|$SKIN_ENGINE_VERSION$\" comment=\"$SOFTWARE_NAME$ $SOFTWARE_VERSION$\"" +
    std::string(" background_color=\"") + kYellow + "\" width=\"160\" height=\"90\">" +
    "<INVISIBLE_ACTION_BUTTON action_id=\"CloseWindow\" width=\"40\" height=\"30\"/></SKIN>";

Window XWindowOf(GUI::CWindow& window) {
  GUI::CX11Window* native = GUI::CX11Window::FromHandle(window.GetNativeHandle());
  return native != nullptr ? native->GetXWindow() : 0;
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return window != 0 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

uint32_t PixelOf(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void MoveIn(Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
}

void ClickHere(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XSync(display, False);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

// What the user saw of an about skin that came up: its texts, whether it
// was drawn, and whether its own button closed it.
struct CAboutSeen {
  bool shown = false;
  bool drawn = false;
  std::string title, name, comment;
};

// Opens the editor on `shownSkin`, asks for the about box and plays the
// user: waits for the about window to be drawn, photographs it, clicks its
// close button.
CAboutSeen ShowAbout(CScriptedUser& user, CGUIRig& rig, const std::string& shownSkin, const std::string& shot) {
  CAboutSeen seen;
  AppEngine::CGUISkinAboutDialog* dialog = nullptr;
  user.onModalRun = [&](GUI::CWindow& window) {
    dialog = dynamic_cast<AppEngine::CGUISkinAboutDialog*>(&window);
    if (dialog == nullptr) return;
    seen.shown = true;
    seen.title = dialog->GetTitle();
    seen.name = dialog->GetSkinWidget().GetName();
    seen.comment = dialog->GetSkinWidget().GetComment();
  };
  rig.settings.SetSkinFile(rig.Write("data/Skins/default.xml", shownSkin).c_str());
  rig.Connect();
  EXPECT_TRUE(rig.Open());
  Display* display = rig.host.GetDisplay();
  GUITest::CScript script({[&] {
                             if (dialog == nullptr) return false;
                             const Window window = XWindowOf(*dialog);
                             seen.drawn = IsMapped(display, window) &&
                                          PixelOf(display, window, kAboutWidth - 5, 5) == ColorValue(kYellow);
                             return seen.drawn;
                           },
                           [&] {
                             const std::string shots = GUITest::ScreenshotFolder();
                             if (!shots.empty()) {
                               EXPECT_TRUE(GUITest::SaveWindowScreenshot(display, XWindowOf(*dialog),
                                                                         shots + "/" + shot + ".png"));
                             }
                             MoveIn(display, XWindowOf(*dialog), kCloseX, kCloseY);
                             return true;
                           },
                           [&] {
                             ClickHere(display);
                             return true;
                           }});
  const auto start = std::chrono::steady_clock::now();
  rig.gui.DisplayAbout();
  // Closed by its button, well before the modal run's deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
  EXPECT_TRUE(script.Finished());
  user.onModalRun = nullptr;
  return seen;
}

TEST(SkinAboutBox, TheAboutSkinShowsTheProductAndTheShownSkin) {
  Audio::DSP::CFilterProductInfo product("Acme Audio", "Tone Bench", "1.4.2", "(c) 2026 Acme Audio");
  const struct {
    const char* name;
    std::string skinHeader;
    const char* expected;
  } cases[] = {
      {"a named skin", "name=\"Night\" author=\"Ana Ruiz\" language_version=\"2.0\"", "Night|Ana Ruiz|2.0"},
      {"an anonymous skin", "", "No Name|Unknown|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedUser user;
    CGUIRig rig(300, 200);
    rig.connections.productInfo = &product;
    rig.Write("data/About/about.xml", kAboutSkin);
    const std::string shown = "<SKIN " + c.skinHeader + " background_color=\"" + kBlue +
                              "\" width=\"300\" height=\"200\"></SKIN>";
    const CAboutSeen seen = ShowAbout(user, rig, shown, std::string("plugingui-about-skin-") + (c.skinHeader.empty() ? "anonymous" : "named"));
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.drawn);
    EXPECT_EQ(seen.title, "About Tone Bench");
    EXPECT_EQ(seen.name, c.expected);
    EXPECT_EQ(seen.comment, "Tone Bench 1.4.2");
    // No text box besides.
    EXPECT_EQ(user.transcript, std::vector<std::string>{});
    EXPECT_TRUE(rig.Shows(kBlue));
  }
}

// An about skin that does not load leaves the text box.
TEST(SkinAboutBox, AnAboutSkinThatDoesNotLoadFallsBackToTheTextBox) {
  CScriptedUser user;
  bool ran = false;
  user.onModalRun = [&](GUI::CWindow&) { ran = true; };
  CGUIRig rig;
  rig.Write("data/About/about.xml", "<SKIN><PARAM id=\"p\"></SKIN>");
  rig.Connect();
  rig.gui.DisplayAbout();
  EXPECT_FALSE(ran);
  ASSERT_FALSE(user.transcript.empty());
  EXPECT_EQ(user.transcript.back(), "box:  | About This Plug-in");
}

}  // namespace about_skin_test
