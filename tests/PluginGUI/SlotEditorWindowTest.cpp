// A slot's editor window on the private X server: the in-tree test plug-in
// paints its editor in one colour, so that what the window shows can be
// read from its pixels. The slot's skin widget is a view inside a host
// window of another client.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>


// Before any X header: X11 defines None, a name the control record uses.
#include "PluginHost/fixtures/TestPluginControl.h"

#include "PluginGUI/SlotActionTestSupport.h"
#include "TestSupport/GUITestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Audio/PluginHost/GUI/PluginEditorWindow.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotMenuController.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace {

using namespace SlotTest;
using PluginHost::CLoadAudioPluginAction;
using PluginHost::CPluginEditorWindow;

// Colours are 24-bit RGB, the form PixelOf gives back. kPaintBlue is also the #2040C0 that the
// generic skin's test writes as its background.
constexpr uint32_t kPaintRed = 0xC02020;
constexpr uint32_t kPaintGreen = 0x20A040;
constexpr uint32_t kPaintBlue = 0x2040C0;
// What both position parameters hold while no place is remembered: the fixture starts with it, the
// window then opens centred, and emptying the slot writes it back.
constexpr int kNoPlace = 9999999;

using ConfigureFunction = void (*)(const TestPlugin::TestPluginConfig*);
using ControlFunction = TestPlugin::TestPluginControl* (*)(Platform::VST2::AEffect*);

// The test plug-in with a painting editor of that colour and size.
std::unique_ptr<Audio::VSTHost::CVSTPluginAdapter> LoadPainter(uint32_t colour, int width = 160, int height = 90,
                                                               TestPlugin::TestPluginControl** control = nullptr) {
  // The module is opened first because the configuration has to be in place before the plug-in is
  // made. Opening the same file again gives the same module, so LoadPlugin meets the settings
  // written here.
  void* module = dlopen(VEXLO_SLOT_TEST_VST_PATH, RTLD_NOW);
  EXPECT_NE(module, nullptr);
  if (module == nullptr) return nullptr;
  TestPlugin::TestPluginConfig config;
  // A colour of 0 asks for a plug-in without an editor, as the generic skin's test needs.
  config.editor = colour != 0;
  config.editorColour = colour;
  reinterpret_cast<ConfigureFunction>(dlsym(module, "VexloTestPluginConfigure"))(&config);
  Core::CCharString error;
  std::unique_ptr<Audio::VSTHost::CVSTPluginAdapter> plugin(
      Audio::VSTHost::LoadPlugin(VEXLO_SLOT_TEST_VST_PATH, 0, &error));
  EXPECT_NE(plugin, nullptr) << error.GetString();
  if (plugin != nullptr) {
    TestPlugin::TestPluginControl* made =
        reinterpret_cast<ControlFunction>(dlsym(module, "VexloTestPluginGetControl"))(plugin->GetEffect());
    // The size is set once the plug-in is made, as its control is looked up by its effect, and
    // before the editor opens, so the window comes up at this size.
    made->editorWidth = width;
    made->editorHeight = height;
    if (control != nullptr) *control = made;
  }
  dlclose(module);
  return plugin;
}

Window XWindowOf(GUI::CWindow& window) {
  auto* native = GUI::CX11Window::FromHandle(window.GetNativeHandle());
  return native != nullptr ? native->GetXWindow() : 0;
}

uint32_t PixelOf(Window window, int x, int y) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  XSync(display, False);
  // XGetImage raises an X error when the window is not viewable, and Xlib's default handler ends
  // the process. Trapped, the failure comes back as a null image, and the 0xFFFFFFFF given for it
  // matches no 24-bit colour, so a waiting test just tries again.
  GUI::CX11Display::Get().BeginErrorTrap();
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  GUI::CX11Display::Get().EndErrorTrap();
  if (image == nullptr) return 0xFFFFFFFF;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// What a window manager sends when the close button is clicked.
void SendDeleteWindow(Window window) {
  Display* display = GUI::CX11Display::Get().GetDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  // There it is just queued: the window closes when the test pumps its events.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// Holds a skin widget inside a host window, the rig with the slot's model, and the action under
// test, which makes the editor window. Tests call Attach, Put a plug-in, then write the show
// parameter or use the menu; what the window shows is read back as pixels.
class SlotEditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GUI::CX11Display::Get().GetDisplay(), nullptr);
    ASSERT_TRUE(host.IsValid());
    widget.SetSize(Core::C2DSize(300, 200));
    ASSERT_TRUE(widget.CreateInNativeView(GUI::GetViewOfXWindow(host.GetWindow())));
    // The widget is a member of the fixture and not on the heap, so the dictionary entry must not
    // delete it.
    auto* object = new Runtime::CDynamicObject(1);
    object->AddMember(new Core::TOwnership<GUI::IWidget>(&widget, 0), Runtime::InterfaceIds::kIWidget);
    rig.model.GetObjectsDictionary().AddObject("vexloUI.widget", object, 1);
    rig.params["hpos"]->SetValue(kNoPlace);
    rig.params["vpos"]->SetValue(kNoPlace);
  }
  void TearDown() override {
    // The action goes first, while the rig, host and widget it works with still exist. Calls still
    // posted are run after it, before the rig goes.
    action.reset();
    rig.invoker.RunPosted();
  }
  // extra holds further settings for one test, such as the generic skin's path. It is taken by
  // value because the standard settings are appended to it.
  void Attach(std::vector<std::pair<std::string, std::string>> extra = {}) {
    extra.insert(extra.end(), {{"plugin_show_editor_param_id", "show"},
                               {"plugin_editor_h_position_param_id", "hpos"},
                               {"plugin_editor_v_position_param_id", "vpos"},
                               {"display_prefix", "Slot 8 - "}});
    action = rig.MakeAction(extra);
    ASSERT_TRUE(action->Attach(rig.connect));
  }
  // The holder takes over the plug-in and starts with a reference of this function's own. That is
  // released once the value has the holder, so the plug-in lives as long as some value refers to
  // it.
  void Put(std::unique_ptr<Audio::VSTHost::CVSTPluginAdapter> plugin) {
    ASSERT_NE(plugin, nullptr);
    auto* holder = new PluginHost::TPluginHolder(plugin.release());
    CSlotValue value(holder);
    holder->Release();
    rig.property->SetValue(value);
  }
  // Ask anew each time rather than keep the pointer: it is null before the first show and again
  // after the slot is emptied or the action detached. The name hides X's Window type in this
  // class, hence ::Window in the tests.
  CPluginEditorWindow* Window() { return action->GetEditorWindow(); }
  // Painting arrives through events, so this pumps them until the pixel has the colour, for up to
  // 10 seconds. Window and creation are checked on each round, as either may not be there yet.
  bool Shows(uint32_t colour, int x = 20, int y = 20) {
    return GUITest::PumpUntil(
        [&] { return Window() != nullptr && Window()->IsCreated() && PixelOf(XWindowOf(*Window()), x, y) == colour; },
        10000);
  }
  void Shot(const std::string& name) {
    const std::string shots = GUITest::ScreenshotFolder();
    if (shots.empty() || Window() == nullptr || !Window()->IsCreated()) return;
    GUITest::Settle();
    EXPECT_TRUE(GUITest::SaveWindowScreenshot(GUI::CX11Display::Get().GetDisplay(), XWindowOf(*Window()),
                                              shots + "/" + name + ".png"));
  }

  CSlotRig rig;
  GUITest::CHostWindow host{300, 200};
  GUI::CCustomWidget widget;
  std::unique_ptr<CLoadAudioPluginAction> action;
};

// The title: the name as given (its own separator included) and the
// product name, "Plug-In" without a description.
TEST(PluginEditorWindow, TitleIsTheNameFollowedByTheProductName) {
  auto plugin = LoadPainter(kPaintRed);
  ASSERT_NE(plugin, nullptr);
  // Declared after the plug-in, so the window is destroyed first, while the editor it was given
  // still exists.
  CPluginEditorWindow window;
  EXPECT_TRUE(window.SetEditor(plugin->GetEditor(), nullptr, nullptr));
  EXPECT_STREQ(window.GetTitle(), "Plug-In");
  window.SetPluginName("Slot 1 / ");
  EXPECT_STREQ(window.GetTitle(), "Slot 1 / Plug-In");
  EXPECT_TRUE(window.SetEditor(plugin->GetEditor(), &plugin->GetProductInfo(), nullptr));
  EXPECT_STREQ(window.GetTitle(), "Slot 1 / Test Plug-in");
  window.SetPluginName("Slot");
  EXPECT_STREQ(window.GetTitle(), "SlotTest Plug-in");
  // No editor: the previous one is closed and the window stays closed.
  EXPECT_FALSE(window.SetEditor(nullptr, nullptr, nullptr));
  EXPECT_FALSE(window.IsCreated());
}

TEST_F(SlotEditorWindow, OpensCentredRemembersItsPlaceAndFollowsThePositionParameters) {
  Attach();
  Put(LoadPainter(kPaintRed));
  EXPECT_EQ(Window(), nullptr);
  rig.params["show"]->SetValue(1.0);
  ASSERT_TRUE(Shows(kPaintRed));
  EXPECT_STREQ(Window()->GetTitle(), "Slot 8 - Test Plug-in");
  EXPECT_EQ(Window()->GetSize().width, 160);
  EXPECT_EQ(Window()->GetSize().height, 90);
  const Core::C2DSize screen = GUI::GetScreenSize();
  const Core::C2DPoint centred = Window()->GetPosition();
  EXPECT_NEAR(centred.x, (screen.width - 160) / 2, 1);
  EXPECT_NEAR(centred.y, (screen.height - 90) / 2, 1);
  Shot("slot-editor-window");

  // A move is written into both parameters; closing and showing again
  // returns there.
  Window()->SetPosition(Core::C2DPoint(40, 60));
  // The move comes back as an event, so the parameter follows while events are pumped. The
  // vertical one is not waited for: it must be written together with the first.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.params["hpos"]->GetValue() == 40.0; }, 5000));
  EXPECT_EQ(rig.params["vpos"]->GetValue(), 60.0);
  rig.params["show"]->SetValue(0.0);
  EXPECT_FALSE(Window()->IsCreated());
  rig.params["show"]->SetValue(1.0);
  ASSERT_TRUE(Shows(kPaintRed));
  EXPECT_EQ(Window()->GetPosition().x, 40);
  EXPECT_EQ(Window()->GetPosition().y, 60);

  // Written from outside, the horizontal parameter moves the window.
  rig.params["hpos"]->SetValue(90.0);
  EXPECT_EQ(Window()->GetPosition().x, 90);
  EXPECT_EQ(Window()->GetPosition().y, 60);

  // A custom name goes into the title before the product name.
  rig.strings["custom"]->SetValue("Lead");
  EXPECT_STREQ(Window()->GetTitle(), "Slot 8 - Lead / Test Plug-in");
}

TEST_F(SlotEditorWindow, ANotAliveSkinCreatesItHiddenAndTheCloseBoxWritesZeroInOneGesture) {
  auto* alive = rig.params["alive"];
  alive->SetValue(0.0);
  Attach();
  Put(LoadPainter(kPaintGreen));
  rig.params["show"]->SetValue(1.0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->IsCreated());
  // The window exists at once but stays hidden until alive becomes 1; that write shows it without
  // another request.
  EXPECT_FALSE(Window()->IsVisible());
  alive->SetValue(1.0);
  EXPECT_TRUE(Window()->IsVisible());
  ASSERT_TRUE(Shows(kPaintGreen));

  const int gestures = rig.skin.gestures;
  SendDeleteWindow(XWindowOf(*Window()));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return !Window()->IsCreated(); }, 5000));
  EXPECT_EQ(rig.params["show"]->GetValue(), 0.0);
  EXPECT_EQ(rig.skin.gestures, gestures + 1);
  // The window object stays and shows again on request.
  rig.params["show"]->SetValue(1.0);
  EXPECT_TRUE(Shows(kPaintGreen));
}

TEST_F(SlotEditorWindow, AReplacedPluginKeepsThePlaceAndEmptyingForgetsIt) {
  Attach();
  Put(LoadPainter(kPaintRed));
  rig.params["show"]->SetValue(1.0);
  ASSERT_TRUE(Shows(kPaintRed));
  Window()->SetPosition(Core::C2DPoint(30, 40));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.params["vpos"]->GetValue() == 40.0; }, 5000));
  // The window object is kept over the swap and given the new editor, and the place stays with it.
  CPluginEditorWindow* kept = Window();
  Put(LoadPainter(kPaintBlue));
  EXPECT_EQ(Window(), kept);
  ASSERT_TRUE(Shows(kPaintBlue));
  EXPECT_EQ(Window()->GetPosition().x, 30);
  EXPECT_EQ(Window()->GetPosition().y, 40);

  int hWrites = 0;
  TestSupport::CFunctionCommand counter([&] { ++hWrites; });
  // Counts the writes to the parameter while the slot is emptied. There must be exactly one, of
  // kNoPlace; a second would mean that closing the window stored its place as well.
  rig.params["hpos"]->GetValueSetEvent().AddListener(&counter);
  rig.Empty();
  rig.params["hpos"]->GetValueSetEvent().RemoveListenerAll(&counter);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(hWrites, 1);
  EXPECT_EQ(rig.params["hpos"]->GetValue(), kNoPlace);
  EXPECT_EQ(rig.params["vpos"]->GetValue(), kNoPlace);
  EXPECT_EQ(rig.params["show"]->GetValue(), 0.0);
}

TEST_F(SlotEditorWindow, AGrowingEditorResizesTheContentAndDetachingClosesTheWindow) {
  Attach();
  TestPlugin::TestPluginControl* control = nullptr;
  Put(LoadPainter(kPaintGreen, 120, 80, &control));
  ASSERT_NE(control, nullptr);
  rig.params["show"]->SetValue(1.0);
  ASSERT_TRUE(Shows(kPaintGreen));
  // The new size goes straight into the plug-in's control while the editor is open; the window
  // follows as events are pumped.
  control->editorWidth = 220;
  control->editorHeight = 140;
  ASSERT_TRUE(GUITest::PumpUntil([&] { return Window()->GetSize().width == 220; }, 5000));
  EXPECT_EQ(Window()->GetSize().height, 140);
  // (210, 130) lies outside the old 120 by 80, so the colour there proves that the grown part is
  // painted too.
  EXPECT_TRUE(Shows(kPaintGreen, 210, 130));

  const ::Window shown = XWindowOf(*Window());
  action->Detach();
  EXPECT_EQ(action->GetEditorWindow(), nullptr);
  EXPECT_NE(shown, 0u);
}

TEST_F(SlotEditorWindow, APluginWithoutEditorGetsTheGenericSkin) {
  TempFolder folder;
  const std::string skin = folder.Path() + "/generic.xml";
  std::ofstream(skin) << "<SKIN background_color=\"#2040C0\" width=\"180\" height=\"70\"></SKIN>";
  Attach({{"generic_editor_skin_path", skin}});
  Put(LoadPainter(0));
  rig.params["show"]->SetValue(1.0);
  // Near the far corner of the 180 by 70 skin, so the background must reach that far. The plug-in
  // has no editor, so the blue can come from the skin alone.
  ASSERT_TRUE(Shows(kPaintBlue, 170, 60));
  EXPECT_EQ(Window()->GetSize().width, 180);
  Shot("slot-generic-editor");

  // A plug-in that did not load shows no editor, and the request is
  // written back as not shown.
  rig.SetMissing();
  EXPECT_EQ(Window(), nullptr);
  // Asks the action itself, which finds no plug-in to show and answers through the show parameter.
  action->SetEditorVisible(true, true);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(rig.params["show"]->GetValue(), 0.0);
}

// Answers the slot menu with the entry of one title, run as the menu's
// tracking runs it, and lets modal runs show (watching each window).
class CMenuUser : public GUI::IModalResponder {
 public:
  // Takes over as the modal responder until destroyed, and then leaves none set. The entry is
  // compared with the whole title, so the dots of "Rename..." count.
  explicit CMenuUser(std::string entry) : entry_(std::move(entry)) { GUI::SetModalResponder(this); }
  ~CMenuUser() override { GUI::SetModalResponder(nullptr); }
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind == GUI::EModalKind::kMenu) {
      const GUI::CMenuModel& menu = static_cast<const GUI::CMenuBase*>(request.subject)->GetModel();
      answer = -1;
      for (size_t i = 0; i < menu.items.size() && answer < 0; ++i) {
        if (menu.items[i].separator || entry_ != menu.items[i].title.GetString()) continue;
        answer = static_cast<int>(i);
        // A menu answered here is not tracked, so its choose command has to be run from here with
        // the entry's index.
        menu.choose->Execute(answer);
      }
      chosen = chosen || answer >= 0;
      return true;
    }
    // The callback meets the window before it runs; the false below then lets the run go ahead for
    // real.
    if (request.kind == GUI::EModalKind::kModalRun && onModalRun)
      onModalRun(*static_cast<GUI::CWindow*>(const_cast<void*>(request.subject)));
    return false;
  }
  int GetNestedLoopDeadlineMs() override { return 10000; }

  bool chosen = false;
  std::function<void(GUI::CWindow&)> onModalRun;

 private:
  std::string entry_;
};

// "Center Editor" shows a hidden editor and puts it in the middle of the
// screen, wherever it was left.
TEST_F(SlotEditorWindow, CenterEditorShowsTheEditorInTheMiddleOfTheScreen) {
  Attach();
  Put(LoadPainter(kPaintGreen));
  const Core::C2DSize screen = GUI::GetScreenSize();
  const auto centred = [&] {
    const Core::C2DPoint at = Window()->GetPosition();
    return std::abs(at.x - (screen.width - 160) / 2) <= 1 && std::abs(at.y - (screen.height - 90) / 2) <= 1;
  };
  CMenuUser user("Center Editor");
  PluginHost::CSlotMenuController(*action).Show();
  EXPECT_TRUE(user.chosen);
  ASSERT_TRUE(Shows(kPaintGreen));
  EXPECT_TRUE(centred());
  EXPECT_EQ(rig.params["show"]->GetValue(), 1.0);

  // Moved away and hidden, it opens where it was left, then goes to the
  // middle; the position parameters follow.
  Window()->SetPosition(Core::C2DPoint(30, 40));
  // Waits until the move has reached the parameter, so that hiding the window leaves (30, 40) as
  // the place to reopen at.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.params["hpos"]->GetValue() == 30.0; }, 5000));
  rig.params["show"]->SetValue(0.0);
  ASSERT_FALSE(Window()->IsCreated());
  PluginHost::CSlotMenuController(*action).Show();
  ASSERT_TRUE(Shows(kPaintGreen));
  EXPECT_TRUE(centred());
  EXPECT_EQ(rig.params["show"]->GetValue(), 1.0);
  EXPECT_TRUE(GUITest::PumpUntil(
      [&] { return rig.params["hpos"]->GetValue() == static_cast<double>(Window()->GetPosition().x); }, 5000));
}

// "Rename..." edits the slot's custom name in a small box where the menu
// opened: each key names the slot, Return keeps the name.
TEST_F(SlotEditorWindow, RenameEditsTheCustomNameInABoxWhereTheMenuOpened) {
  Attach();
  Put(LoadPainter(kPaintBlue));
  ASSERT_STREQ(rig.strings["name"]->GetValue(), "Test Plug-in");
  host.MovePointer(120, 70);
  GUITest::Settle();
  const Core::C2DPoint pointer = GUI::GetMouseScreenPosition();

  // The loaded slot's menu as drawn, for the screenshots: shown for real
  // over the host, then left with Escape.
  if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
    GUITest::CTestResponder shown(20000);
    shown.LetShow();
    // The menu is found by what is new: a top-level window that is not in this list and has
    // painted at least once.
    std::vector<::Window> before;
    for (GUI::CX11TopLevel* topLevel : GUI::CX11TopLevel::GetAll()) before.push_back(topLevel->GetXWindow());
    const auto menuWindow = [&]() -> ::Window {
      for (GUI::CX11TopLevel* topLevel : GUI::CX11TopLevel::GetAll())
        if (topLevel->GetPaintCount() > 0 &&
            std::find(before.begin(), before.end(), topLevel->GetXWindow()) == before.end())
          return topLevel->GetXWindow();
      return 0;
    };
    // Show does not return until the menu is left, so the steps are set up first and run from
    // within it: wait for the menu, take the picture, press Escape. A step returns true when it is
    // done.
    GUITest::CScript look({[&] { return menuWindow() != 0; },
                           [&] {
                             GUITest::Settle();
                             EXPECT_TRUE(GUITest::SaveWindowScreenshot(GUI::CX11Display::Get().GetDisplay(),
                                                                       menuWindow(), shots + "/slot-menu-loaded.png"));
                             host.Type(XK_Escape);
                             return true;
                           }});
    PluginHost::CSlotMenuController(*action).Show();
    EXPECT_TRUE(look.Finished());
  }

  CMenuUser user("Rename...");
  // Points to the box during its modal run. Afterwards the box is gone, so the pointer is just
  // compared with null, and place and width are copied while the box exists.
  DataModel::GUIWidgets::CGUISysStringFineEditDialog* box = nullptr;
  Core::C2DPoint boxAt(-1, -1);
  int boxWidth = 0;
  std::unique_ptr<GUITest::CScript> typing;
  user.onModalRun = [&](GUI::CWindow& window) {
    box = dynamic_cast<DataModel::GUIWidgets::CGUISysStringFineEditDialog*>(&window);
    if (box == nullptr) return;
    boxAt = box->GetPosition();
    boxWidth = box->GetSize().width;
    // Set up before the box is shown, so the first step waits for it to be visible with the focus
    // in its edit field; keys typed earlier would miss it.
    typing = std::make_unique<GUITest::CScript>(std::vector<std::function<bool()>>{
        [&] { return box->IsShown() && box->HasFocus() && box->GetEditBox().HasFocus(); },
        [&] {
          // ASCII letters have the same numbers as their X key symbols, so the cast is enough.
          for (const char c : std::string("drums")) host.Type(static_cast<KeySym>(c));
          return true;
        },
        [&] {
          const std::string shots = GUITest::ScreenshotFolder();
          if (!shots.empty()) {
            GUITest::Settle();
            EXPECT_TRUE(GUITest::SaveWindowScreenshot(GUI::CX11Display::Get().GetDisplay(), XWindowOf(*box),
                                                      shots + "/slot-rename-box.png"));
          }
          return true;
        },
        [&] {
          host.Type(XK_Return);
          return true;
        }});
  };
  PluginHost::CSlotMenuController(*action).Show();
  const bool typed = typing != nullptr && typing->Finished();
  typing.reset();  // its steps name the box, which is gone
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(typed);
  EXPECT_EQ(boxAt.x, pointer.x);
  EXPECT_EQ(boxAt.y, pointer.y);
  EXPECT_EQ(boxWidth, 120);
  EXPECT_STREQ(rig.strings["custom"]->GetValue(), "drums");
  EXPECT_STREQ(rig.strings["name"]->GetValue(), "drums");
  // Return has to end the editing gesture too, not just store the text.
  EXPECT_FALSE(rig.strings["custom"]->IsCaptured());
}

}  // namespace
