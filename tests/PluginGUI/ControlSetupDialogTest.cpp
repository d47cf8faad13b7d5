// The control setup dialog of one parameter's MIDI CC setting on the test X
// server: its columns for an input and an output parameter, the setting
// shown and followed, every edit made as the user makes it (mouse clicks
// and drags through XTest, a list pick, a typed value) bracketed by the
// skin's gesture, and its own learn switch.

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "DropDownListTestSupport.h"
#include "Vexlo/Audio/Plugin/GUI/GUIControlSetupDialog.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace {

using namespace Vexlo;
using Audio::Plugin::CGUIControlSetupDialog;

// Counts the skin's gestures; nested calls are counted too.
class CCountingCapture : public Core::CCapture {
 public:
  void BeginCapture() override {
    // Counted before the base class is called, so a begin inside a running gesture counts as well.
    // Tests can therefore ask for begins equal to ends, but not for exactly one.
    ++begins;
    Core::CCapture::BeginCapture();
  }
  void EndCapture() override {
    ++ends;
    Core::CCapture::EndCapture();
  }
  int begins = 0;
  int ends = 0;
};

// Listens to the dialog's changed event; count is the number of times it was raised.
class CCounter : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// A "Cutoff" parameter of 20 to 20000 Hz and the dialog of its setting,
// open on the test server.
struct CDialogRig {
  // The dialog is built in the body, after all members exist, because it is given the setting, the
  // last message, the parameter's description and the capture of this rig. Setting() also needs
  // isOutput to be set already.
  explicit CDialogRig(bool isOutput) : midi(2, 2), host(10, 10), isOutput(isOutput) {
    info.SetName("Cutoff");
    info.SetUnit("Hz");
    info.SetType(2);
    info.SetMinValue(20.0);
    info.SetMaxValue(20000.0);
    info.SetDefaultValue(1000.0);
    // The setting starts with the parameter's full range, so its minimum reads 20 Hz until a test
    // drags it.
    Setting().SetMax(20000.0);
    Setting().SetMin(20.0);
    dialog = std::make_unique<CGUIControlSetupDialog>(Setting(), midi.GetLastMessage(), &info, capture, isOutput);
    dialog->GetChangedEvent().AddListener(&changed);
  }
  ~CDialogRig() {
    // The listener is taken off while the dialog still exists, and the dialog goes before the
    // members it was given.
    dialog->GetChangedEvent().RemoveListenerAll(&changed);
    dialog.reset();
  }
  Audio::Plugin::IMIDICCSetting& Setting() {
    return isOutput ? midi.GetOutputSettings().GetItem(1) : midi.GetInputSettings().GetItem(1);
  }
  // Creates, places and shows the window, then waits until the server reports it viewable, so that
  // clicks and pixel reads meet a mapped window. It can be called again after the window was
  // closed, as the dialog object stays.
  bool Open() {
    if (!dialog->Create()) return false;
    dialog->SetPosition(Core::C2DPoint(40, 40));
    dialog->Show(true);
    return GUITest::PumpUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(host.GetDisplay(), XWindow(), &attributes) && attributes.map_state == IsViewable;
    });
  }
  // Only to be called while the dialog's window exists, since the native window is looked up from
  // its handle on each call.
  Window XWindow() const { return GUI::CX11Window::FromHandle(dialog->GetNativeHandle())->GetXWindow(); }
  // A pixel of the dialog as the server shows it, 0xRRGGBB.
  uint32_t Pixel(int x, int y) {
    XImage* image = XGetImage(host.GetDisplay(), XWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
    // Real pixels are masked to 24 bits and so never exceed 0xFFFFFF; the value for a failed read
    // can't equal any of them, and HasInk takes it as no ink.
    if (image == nullptr) return 0xFFFFFFFFu;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }
  // The point inside a widget of the dialog, on the screen.
  static Core::C2DPoint OnScreen(GUI::IWidget& widget, int x, int y) {
    Core::C2DPoint point(x, y);
    // Converts the point in place, from the widget's coordinates to those of the screen, which
    // MoveTo needs.
    GUI::WidgetToScreen(widget, point);
    return point;
  }
  // The same for light widgets, which have a conversion function of their own.
  static Core::C2DPoint OnScreen(GUI::ILightWidget& widget, int x, int y) {
    Core::C2DPoint point(x, y);
    GUI::LightWidgetToScreen(widget, point);
    return point;
  }
  void MoveTo(const Core::C2DPoint& point) {
    // Screen -1 means the screen the pointer is on. XSync sends the event out at once, and Settle
    // follows so that the dialog can react before the next event.
    XTestFakeMotionEvent(host.GetDisplay(), -1, point.x, point.y, CurrentTime);
    XSync(host.GetDisplay(), False);
    GUITest::Settle();
  }
  void Button(bool down) {
    // Button 1 acts wherever the pointer is, so MoveTo must come first. A press holds until the
    // matching call with false.
    XTestFakeButtonEvent(host.GetDisplay(), 1, down ? True : False, CurrentTime);
    XSync(host.GetDisplay(), False);
    GUITest::Settle();
  }
  void Click(const Core::C2DPoint& point) {
    MoveTo(point);
    Button(true);
    Button(false);
  }
  // Presses on the point and moves the pointer up by dy pixels.
  void DragUp(const Core::C2DPoint& point, int dy) {
    MoveTo(point);
    Button(true);
    // Goes up in five moves, as a hand would, by subtracting from y, which grows downwards.
    // Multiplying before dividing makes the last step land exactly: for dy = 50 the offsets are
    // 10, 20, 30, 40 and 50.
    for (int step = 1; step <= 5; ++step) MoveTo(Core::C2DPoint(point.x, point.y - dy * step / 5));
    Button(false);
  }
  const CGUIControlSetupDialog::CControls& Controls() const { return dialog->GetControls(); }
  void Receive(int channel, int number) {
    Audio::Plugin::CMIDICCMessage message;
    message.SetChannel(channel);
    message.SetNumber(number);
    message.SetValue(64);
    midi.GetLastMessage().Assign(message, true);
  }

  Audio::Plugin::CMIDIController midi;
  GUITest::CHostWindow host;  // the connection that reads pixels and plays the user
  DataModel::Objects::CParamInfo info;
  CCountingCapture capture;
  CCounter changed;
  bool isOutput;
  // Declared last, as it works on the members above and must not outlive them.
  std::unique_ptr<CGUIControlSetupDialog> dialog;
};

using DropDownTesting::Items;
using DropDownTesting::Pick;

// Whether any pixel of the rectangle is darker than the background: text or
// a frame drawn there.
bool HasInk(CDialogRig& rig, int x, int y, int width, int height) {
  // Looks at the lowest byte of each pixel, its blue part, and stops at the first value below
  // 0x80. Each pixel is a separate request to the server, so the rectangles are kept small.
  for (int j = y; j < y + height; j += 1)
    for (int i = x; i < x + width; i += 1)
      if ((rig.Pixel(i, j) & 0xFF) < 0x80) return true;
  return false;
}

TEST(ControlSetupDialog, ColumnsHeadersAndCurveNamesFollowTheDirection) {
  // What differs between the directions. An output has one column more, its channels start at 1
  // instead of 0, and its curve names run the other way.
  struct Case {
    bool isOutput;
    int columns;
    const char* channelRange;
    double firstChannel;
    const char* curve0;
    const char* curve12;
    const char* shot;
  };
  for (const Case& c : {Case{false, 9, "(0-16)", 0.0, "Fast 5", "Slow 5", "plugingui-control-setup-input"},
                        Case{true, 10, "(1-16)", 1.0, "Slow 5", "Fast 5", "plugingui-control-setup-output"}}) {
    SCOPED_TRACE(c.isOutput ? "output" : "input");
    CDialogRig rig(c.isOutput);
    rig.Setting().SetMIDIEnabled(true);
    rig.Setting().SetChannel(3);
    rig.Setting().SetNumber(74);
    ASSERT_TRUE(rig.Open());
    CGUIControlSetupDialog& dialog = *rig.dialog;
    EXPECT_STREQ(dialog.GetTitle(), "\"Cutoff\" - MIDI & Automation Setttings");
    ASSERT_NE(dialog.GetTable(), nullptr);
    EXPECT_EQ(dialog.GetTable()->GetColumnCount(), c.columns);
    EXPECT_EQ(dialog.GetTable()->GetRowCount(), 2);
    // An output's table begins with the automation column, which moves the others by one: "MIDI"
    // is header 1 for an output and header 0 for an input.
    const int first = c.isOutput ? 1 : 0;
    if (c.isOutput) {
      EXPECT_EQ(dialog.GetHeader(0), (std::vector<std::string>{"Enable", "Autom."}));
    }
    EXPECT_EQ(dialog.GetHeader(first), (std::vector<std::string>{"Enable", "MIDI"}));
    EXPECT_EQ(dialog.GetHeader(first + 1), (std::vector<std::string>{"Channel", c.channelRange}));
    EXPECT_EQ(dialog.GetHeader(first + 2), (std::vector<std::string>{"CC", "(0-127)"}));
    EXPECT_TRUE(dialog.GetHeader(first + 3).empty());
    EXPECT_EQ(dialog.GetHeader(first + 6), (std::vector<std::string>{"Control", "Response"}));
    EXPECT_EQ(dialog.GetHeader(first + 8), (std::vector<std::string>{"Control", "Max"}));
    // The automation check box exists for an output only.
    EXPECT_EQ(rig.Controls().automation != nullptr, c.isOutput);

    ASSERT_NE(rig.Controls().channel, nullptr);
    // The lower limit of the text control's parameter must agree with the range printed in the
    // header, 0 for an input and 1 for an output.
    EXPECT_EQ(rig.Controls().channel->GetTextControl().GetParam().GetInfo().GetMinValue(), c.firstChannel);
    EXPECT_STREQ(rig.Controls().channel->GetTextValue().GetValue(), "3");
    EXPECT_STREQ(rig.Controls().number->GetTextValue().GetValue(), "74");
    EXPECT_TRUE(rig.Controls().midi->IsChecked());
    EXPECT_FALSE(rig.Controls().learn->IsChecked());
    // The value carries the parameter's unit, and the setting's minimum is still the 20 the rig
    // gave it.
    EXPECT_STREQ(rig.Controls().min->GetViewer().GetValue(), "20.00 Hz");
    ASSERT_NE(rig.Controls().curve, nullptr);
    const std::vector<std::string> items = Items(*rig.Controls().curve);
    // Thirteen curves, with "Linear" in the middle at index 6, which is also the one selected when
    // nobody has set a curve.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0], c.curve0);
    EXPECT_EQ(items[6], "Linear");
    EXPECT_EQ(items[12], c.curve12);
    EXPECT_EQ(rig.Controls().curve->GetSelectedIndex(), 6);
    EXPECT_EQ(dialog.GetLog().GetMessagesCount(Core::IMessageLog::kError), 0u);

    // Drawn: the panel's background around the controls, and ink where the
    // headers and the controls are.
    GUITest::Settle();
    const Core::C2DSize size = dialog.GetSize();
    EXPECT_GT(size.width, 300);
    EXPECT_GT(size.height, 40);
    const uint32_t background = GUI::GetSystemColorValue(GUI::kSystemColorControlBackground);
    // The system colour holds red in its lowest byte, while Pixel gives 0xRRGGBB, so red and blue
    // change places: 0xC08040 becomes 0x4080C0.
    const uint32_t packed = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    // Drawing may come later than the mapping, so the background is waited for before ink is
    // looked for.
    EXPECT_TRUE(GUITest::PumpUntil([&] { return rig.Pixel(12, size.height - 12) == packed; }));
    EXPECT_TRUE(HasInk(rig, 10, 10, size.width - 20, 16));  // the first header line
    const Core::C2DPoint learn = rig.Controls().learn->GetPosition();
    // The button's position is shifted by 10 in both directions, the same inset at which the
    // header check starts.
    EXPECT_TRUE(HasInk(rig, 10 + learn.x, 10 + learn.y, 60, 25));
    const std::string shots = GUITest::ScreenshotFolder();
    if (!shots.empty()) {
      EXPECT_TRUE(GUITest::SaveWindowScreenshot(rig.host.GetDisplay(), rig.XWindow(), shots + "/" + c.shot + ".png"));
    }
  }
}

TEST(ControlSetupDialog, ShowsChangesMadeElsewhereAlsoFromAnotherThread) {
  CDialogRig rig(false);
  ASSERT_TRUE(rig.Open());
  ASSERT_NE(rig.Controls().midi, nullptr);
  EXPECT_FALSE(rig.Controls().midi->IsChecked());
  // A preset the host loads on a thread of its own.
  std::thread([&] {
    rig.Setting().SetMIDIEnabled(true);
    rig.Setting().SetNumber(33);
    rig.Setting().SetCurve(9);
  }).join();
  EXPECT_TRUE(GUITest::PumpUntil([&] {
    return rig.Controls().midi->IsChecked() && std::string(rig.Controls().number->GetTextValue().GetValue()) == "33" &&
           rig.Controls().curve->GetSelectedIndex() == 9;
  }));
  // Only edits made in the dialog raise its changed event and open a gesture. Changes from
  // elsewhere are just displayed.
  EXPECT_EQ(rig.changed.count, 0);
  EXPECT_EQ(rig.capture.begins, 0);

  // Closed and opened again: what changed meanwhile shows at once.
  rig.dialog->Destroy();
  // The controls go with the window, so pointers taken earlier must not be kept; Controls() is
  // read anew after the next Open.
  EXPECT_EQ(rig.Controls().midi, nullptr);
  rig.Setting().SetNumber(12);
  ASSERT_TRUE(rig.Open());
  EXPECT_STREQ(rig.Controls().number->GetTextValue().GetValue(), "12");
}

TEST(ControlSetupDialog, EveryEditWritesTheSettingAsOneSkinGesture) {
  // One row of the table: make plays the edit on an open dialog, and done tells from the setting
  // whether it has arrived.
  struct Edit {
    const char* name;
    std::function<void(CDialogRig&)> make;
    std::function<bool(Audio::Plugin::IMIDICCSetting&)> done;
  };
  const Edit edits[] = {
      {"automation check box",
       [](CDialogRig& rig) { rig.Click(CDialogRig::OnScreen(*rig.Controls().automation, 8, 10)); },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.IsAutomationEnabled(); }},
      {"MIDI check box", [](CDialogRig& rig) { rig.Click(CDialogRig::OnScreen(*rig.Controls().midi, 8, 10)); },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.IsMIDIEnabled(); }},
      {"curve list", [](CDialogRig& rig) { Pick(*rig.Controls().curve, 9); },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.GetCurve() == 9; }},
      {"typed channel, beyond the range",
       [](CDialogRig& rig) {
         DataModel::Controls::CParamTextControl& text = rig.Controls().channel->GetTextControl();
         // Begin and end around SetValue are what typing into the field does; they make the edit
         // one gesture.
         text.BeginCapture();
         text.SetValue("20");
         text.EndCapture();
       },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.GetChannel() == 16; }},
      {"typed controller number",
       [](CDialogRig& rig) {
         DataModel::Controls::CParamTextControl& text = rig.Controls().number->GetTextControl();
         text.BeginCapture();
         text.SetValue("7");
         text.EndCapture();
       },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.GetNumber() == 7; }},
      {"minimum dragged up", [](CDialogRig& rig) { rig.DragUp(CDialogRig::OnScreen(*rig.Controls().min, 35, 6), 50); },
       [](Audio::Plugin::IMIDICCSetting& s) { return s.GetMin() > 5000.0; }},
  };
  // The last edit drags the minimum 50 pixels up, which must take it from 20 to more than 5000.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // A fresh rig for each edit, so the counters start at zero. It is an output's dialog, as only
    // that one has the automation check box.
    CDialogRig rig(true);
    // The start values differ from those the edits write, 1 against 16 and 65 against 7, so done
    // can't be true before the edit.
    rig.Setting().SetChannel(1);
    rig.Setting().SetNumber(65);
    ASSERT_TRUE(rig.Open());
    GUITest::Settle();
    edit.make(rig);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return edit.done(rig.Setting()); }, 5000));
    EXPECT_GE(rig.changed.count, 1);
    // One edit may nest captures, so at least one begin is asked for. Equal counts and a released
    // capture show that each begin had its end.
    EXPECT_GE(rig.capture.begins, 1);
    EXPECT_EQ(rig.capture.begins, rig.capture.ends);
    EXPECT_FALSE(rig.capture.IsCaptured());
  }
}

TEST(ControlSetupDialog, LearnsUntilReleasedOrClosedWithoutSwitchingMIDIOn) {
  CDialogRig rig(false);
  ASSERT_TRUE(rig.Open());
  GUITest::Settle();
  rig.Click(CDialogRig::OnScreen(*rig.Controls().learn, 30, 12));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.dialog->IsLearning(); }, 5000));
  EXPECT_TRUE(rig.Controls().learn->IsChecked());
  // Pressing the learn button raises the changed event by itself, before any message is received.
  EXPECT_EQ(rig.changed.count, 1);
  rig.Receive(2, 7);
  EXPECT_TRUE(GUITest::PumpUntil([&] { return rig.Setting().GetNumber() == 7 && rig.Setting().GetChannel() == 2; }));
  // Here learning takes over channel and number but leaves MIDI control off, whereas "MIDI Learn"
  // in the control's menu switches it on.
  EXPECT_FALSE(rig.Setting().IsMIDIEnabled());

  // Released by the button.
  rig.Click(CDialogRig::OnScreen(*rig.Controls().learn, 30, 12));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return !rig.dialog->IsLearning(); }, 5000));
  rig.Receive(4, 8);
  // Channel 4 and number 8 came after the release, so the number learnt before must stay.
  EXPECT_EQ(rig.Setting().GetNumber(), 7);

  // Pressed again, then Escape closes the window: learning stops with it.
  rig.Click(CDialogRig::OnScreen(*rig.Controls().learn, 30, 12));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.dialog->IsLearning(); }, 5000));
  // Nobody hands a new window the keyboard on the test server. The focus is set by hand, and the
  // dialog must have noticed it before Escape is typed, or the key would not reach it.
  XSetInputFocus(rig.host.GetDisplay(), rig.XWindow(), RevertToParent, CurrentTime);
  XSync(rig.host.GetDisplay(), False);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return rig.dialog->HasFocus(); }, 5000));
  rig.host.Type(XK_Escape);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return !rig.dialog->IsCreated(); }, 5000));
  // The dialog object outlives its window, so learning has to end on closing and can't be left to
  // the destructor.
  EXPECT_FALSE(rig.dialog->IsLearning());
  rig.Receive(5, 9);
  EXPECT_EQ(rig.Setting().GetNumber(), 7);
  // The message on channel 5 with number 9 came after closing, so the setting still holds channel
  // 2 and number 7.
  EXPECT_EQ(rig.Setting().GetChannel(), 2);
  ASSERT_TRUE(rig.Open());
  // A window opened again starts with the learn button released, in step with the stopped
  // learning.
  EXPECT_FALSE(rig.Controls().learn->IsChecked());
}

}  // namespace
