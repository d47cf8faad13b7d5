// The fine-edit dialogs on the private X server: opened from a knob by a
// double click or directly, typed into with XTest, closed by Return,
// Escape or a click elsewhere, and deleted under their opener.

#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Controls/KnobTestSupport.h"
#include "Controls/ScreenshotPNG.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/System/Clipboard.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using GUITest::Settle;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;

namespace {

// The system dialogs, each wrapped so that the test sees it and whether it
// is still alive.
class CWatchingFactory : public IParamFineEditDialogFactory {
 public:
  // Installs itself as the factory that knobs open their dialogs through. The destructor takes it
  // out again, so no later opening can reach a destroyed object.
  CWatchingFactory() { SetParamFineEditDialogFactory(this); }
  ~CWatchingFactory() override { SetParamFineEditDialogFactory(nullptr); }
  // Lets the system factory build the dialog and hands the caller a wrapper that owns it. The
  // caller deletes the wrapper, and the dialog goes with it. A failed opening is passed on as null
  // and leaves no record.
  IParamFineEditDialog* Open(Vexlo::DataModel::Controls::IParamControl& control, Vexlo::GUI::ILightWidget& opener,
                             const C2DPoint& at) override {
    IParamFineEditDialog* dialog = GetSysParamFineEditDialogFactory().Open(control, opener, at);
    if (dialog == nullptr)
      return nullptr;
    alive.push_back(std::make_shared<bool>(true));
    // The cast relies on the system factory making dialogs of this type. The pointer is to the
    // dialog itself, not to the wrapper, so that tests can reach its edit box.
    last = static_cast<CGUISysParamFineEditDialog*>(dialog);
    return new CWatched(dialog, alive.back());
  }
  // Each flag adds 0 or 1, so the sum is the number of dialogs not yet deleted. A closed dialog
  // still counts.
  int Alive() const {
    int count = 0;
    for (const auto& flag : alive) count += *flag;
    return count;
  }
  // One flag per dialog ever opened. Entries are never removed, so the size also tells how many
  // openings there were.
  std::vector<std::shared_ptr<bool>> alive;
  // Not owned, and not cleared when the dialog is deleted: use it only while that dialog exists.
  CGUISysParamFineEditDialog* last = nullptr;

 private:
  class CWatched : public IParamFineEditDialog {
   public:
    CWatched(IParamFineEditDialog* dialog, std::shared_ptr<bool> alive) : m_dialog(dialog), m_alive(std::move(alive)) {}
    // Deletes the dialog before clearing the flag, so a false flag means that its destructor has
    // finished.
    ~CWatched() override {
      m_dialog.reset();
      *m_alive = false;
    }

   private:
    std::unique_ptr<IParamFineEditDialog> m_dialog;
    // Shared with the factory's list, which must be able to read the flag after this wrapper is
    // gone.
    std::shared_ptr<bool> m_alive;
  };
};

constexpr int kDialogKnobX = 20, kDialogKnobY = 20, kDialogKnobFrame = 16;

// A knob in a real window, with a parameter from 0 to 100 that starts at 50. Members are destroyed
// from the last to the first, so the adapter goes before the parameter its knob shows, and the
// factory outlasts the dialogs.
class FineEditDialogTest : public ::testing::Test {
 protected:
  // Builds from the outside in: frame window, content, then the adapter that hosts the knob. A
  // failed assertion here keeps the test body from running on a half-built window.
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(200, 120));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(200, 120));
    ASSERT_TRUE(content.Create(window));
    SetUpParam(param, 2, 0, 100, 50, 50);
    // The name becomes the dialog's title and the unit appears in its text; the first test looks
    // for both.
    param.GetInfo().SetName("Cutoff");
    param.GetInfo().SetUnit("Hz");
    knob = new CGUIImageParamKnob(param);
    strip = FilmStrip(2, kDialogKnobFrame, kDialogKnobFrame, 0x80);
    // The states can all share one strip, because no test compares the knob's pixels.
    for (int state = 0; state < PushableWidget::kStateCount; ++state)
      knob->GetKnobGraphics().SetStateImage(state, *strip, nullptr);
    knob->GetKnobGraphics().FitSizeToImages();
    adapter = std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(knob, true);
    adapter->SetPosition(C2DPoint(kDialogKnobX, kDialogKnobY));
    adapter->SetSize(C2DSize(kDialogKnobFrame, kDialogKnobFrame));
    ASSERT_TRUE(adapter->Create(content));
    // Pointer events are sent to screen positions, so the window has to be on the screen before a
    // test starts.
    ASSERT_TRUE(PumpUntil([&] { return window.IsShown(); }));
    // Created last, so that nothing done during the setup is counted.
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(param.GetCaptureEndEvent());
  }
  // The counters unregister from the parameter's events, so they go while the parameter still
  // exists.
  void TearDown() override {
    begins.reset();
    ends.reset();
  }

  // Takes window coordinates and adds the window's position, as XTest moves the pointer in root
  // coordinates; -1 means the screen the pointer is on. XSync makes the server handle the motion
  // before Settle lets the widgets react to it.
  void MoveTo(int x, int y) {
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
    Settle();
  }
  // The dialog opens with its corner at the pointer: a second double click
  // goes above and left of it.
  void DoubleClickKnob(int offset = kDialogKnobFrame / 2) {
    MoveTo(kDialogKnobX + offset, kDialogKnobY + offset);
    // Both clicks go out without settling in between, so that they follow each other closely
    // enough to make a double click.
    for (int i = 0; i < 2; ++i) {
      host.Press(1);
      host.Release(1);
    }
    Settle();
  }
  void Type(const std::string& text) {
    // For printable ASCII the keysym equals the character code. Return and Escape have keysyms of
    // their own and go through Key.
    for (char c : text) host.Type(static_cast<KeySym>(static_cast<unsigned char>(c)));
    Settle();
  }
  void Key(KeySym key) {
    host.Type(key);
    Settle();
  }
  // Open, key, and its field takes the keys.
  static bool Ready(Vexlo::GUI::CWindow& dialog, Vexlo::GUI::Widgets::CTextEditBoxBase& box) {
    // All three conditions are needed: keys sent before the window and its field have the focus
    // would miss the field. Gives false if that state is not reached in time.
    return PumpUntil([&] { return dialog.IsShown() && dialog.HasFocus() && box.HasFocus(); });
  }
  // Opened directly, as a key press on the knob does.
  CGUISysParamFineEditDialog* OpenFromKnob() {
    knob->GetKeyboardTarget()->OnKeyDown(CKey::Char('e'));
    knob->GetKeyboardTarget()->OnKeyUp(CKey::Char('e'));
    return factory.last;
  }

  CHostWindow host{50, 50};
  CWatchingFactory factory;
  Vexlo::GUI::CFrameWindow window;
  Vexlo::GUI::CCustomWidget content;
  CCaptureParam param;
  CGUIImageParamKnob* knob = nullptr;
  Owned<Vexlo::Graphics::ISharedImage> strip;
  std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter> adapter;
  std::unique_ptr<CEventCounter> begins;
  std::unique_ptr<CEventCounter> ends;
};

TEST_F(FineEditDialogTest, ADoubleClickOpensOneDialogTitledWithTheNameAndTheTextSelected) {
  DoubleClickKnob();
  ASSERT_TRUE(PumpUntil([&] { return factory.last != nullptr; }));
  CGUISysParamFineEditDialog* first = factory.last;
  ASSERT_TRUE(Ready(*first, first->GetEditBox()));
  EXPECT_STREQ("Cutoff", first->GetTitle());
  const Vexlo::GUI::CLineEditor& editor = first->GetEditBox().GetEditor();
  EXPECT_EQ(first->GetEditBox().GetTextControl().GetValue(), editor.GetText());
  EXPECT_NE(std::string::npos, editor.GetText().find("Hz")) << editor.GetText();
  // With the whole text selected, the first character typed replaces it; the other tests type a
  // new value without clearing the old one.
  EXPECT_EQ(editor.GetText(), editor.GetSelectedText());
  // The picture is taken only when the environment names a folder, so an ordinary run writes no
  // file.
  if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
    Settle();
    EXPECT_TRUE(SaveWindowPNG(host.GetDisplay(), DefaultRootWindow(host.GetDisplay()), folder, "fine-edit-dialog.png"));
  }
  EXPECT_EQ(110, first->GetSize().width);
  EXPECT_EQ(first->GetEditBox().GetSize().height, first->GetSize().height);
  // The dialog's life is one gesture (after the click's own).
  EXPECT_TRUE(param.IsCaptured());
  // The click's own gesture has begun and ended by now. The dialog's has only begun, which leaves
  // one begin more than ends.
  EXPECT_EQ(begins->count, ends->count + 1);

  // Offset 2 is window point (22, 22), clear of the dialog whose corner is at (28, 28).
  DoubleClickKnob(2);
  ASSERT_TRUE(PumpUntil([&] { return factory.alive.size() == 2u; }));
  // Opening the second dialog deletes the first one, so first must not be used from here on.
  EXPECT_EQ(1, factory.Alive());
  ASSERT_TRUE(Ready(*factory.last, factory.last->GetEditBox()));
  EXPECT_TRUE(param.IsCaptured());
  EXPECT_EQ(begins->count, ends->count + 1);
}

TEST_F(FineEditDialogTest, ReturnAppliesTheTypedValueAndEscapeKeepsTheOldOne) {
  CGUISysParamFineEditDialog* dialog = OpenFromKnob();
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  Type("25");
  // Typing alone changes only the text; the parameter is written when the edit is confirmed.
  EXPECT_DOUBLE_EQ(50.0, param.GetValue());
  Key(XK_Return);
  // Closing does not delete the dialog, so it can still be asked whether it is closed.
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  EXPECT_DOUBLE_EQ(25.0, param.GetValue());
  EXPECT_FALSE(param.IsCaptured());

  dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  Type("80");
  Key(XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  // 25 is the value from before this second dialog, so Escape has discarded only the typed 80.
  EXPECT_DOUBLE_EQ(25.0, param.GetValue());
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(begins->count, ends->count);
}

TEST_F(FineEditDialogTest, AClickElsewhereClosesItAndEndsTheGesture) {
  CGUISysParamFineEditDialog* dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  Type("75");
  MoveTo(150, 90);
  host.Press(1);
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(begins->count, ends->count);
  // The field's edit ended as it lost the focus: what was typed applies.
  EXPECT_DOUBLE_EQ(75.0, param.GetValue());
}

TEST_F(FineEditDialogTest, AHugePasteOrInvalidTextLeavesTheValueAndTheDialogWorking) {
  CGUISysParamFineEditDialog* dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  Vexlo::System::CClipboard& clipboard = Vexlo::System::CClipboard::GetInstance();
  // Valid UTF-8 never contains these two bytes in this order. The paste must be refused as a
  // whole, with not even the leading 12 taken.
  const std::string invalid = "12\xC0\xAF";
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetData(invalid.data(), static_cast<int>(invalid.size()),
                                Vexlo::System::kClipboardTypeUTF8Text));
  EXPECT_FALSE(dialog->GetEditBox().Paste());
  // 1 << 20 is 1048576 digits, while a double ends at about 309.
  const std::string huge(1 << 20, '9');
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetData(huge.data(), static_cast<int>(huge.size()), Vexlo::System::kClipboardTypeUTF8Text));
  EXPECT_TRUE(dialog->GetEditBox().Paste());
  // A million nines reads as no finite number: the value stays.
  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  EXPECT_DOUBLE_EQ(50.0, param.GetValue());

  const std::string letters(1 << 20, 'x');
  dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(
      clipboard.SetData(letters.data(), static_cast<int>(letters.size()), Vexlo::System::kClipboardTypeUTF8Text));
  EXPECT_TRUE(dialog->GetEditBox().Paste());
  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  EXPECT_DOUBLE_EQ(50.0, param.GetValue());
  // After the rejected letters the field shows the parameter's text again, so what is displayed
  // and what is stored agree.
  EXPECT_EQ(dialog->GetEditBox().GetTextControl().GetValue(), dialog->GetEditBox().GetEditor().GetText());

  dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  // The dialog must still take an ordinary value after both rejected texts.
  Type("7");
  Key(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return dialog->IsClosed(); }));
  EXPECT_DOUBLE_EQ(7.0, param.GetValue());
}

TEST_F(FineEditDialogTest, TheOpenerGoingTakesItsOpenDialogAlong) {
  CGUISysParamFineEditDialog* dialog = OpenFromKnob();
  ASSERT_TRUE(Ready(*dialog, dialog->GetEditBox()));
  Type("1");
  // Destroys the knob while its dialog is open with an unfinished edit; dialog points to nothing
  // valid after this.
  adapter.reset();
  // Checked before Settle, so the dialog must be deleted at once and not by some later event.
  EXPECT_EQ(0, factory.Alive());
  Settle();
  // The gesture has to end even though the dialog was never closed by the user; otherwise the
  // parameter would stay captured for good.
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(begins->count, ends->count);
}

// Unlike the parameter dialog, this one writes while the user types. The dialogs here are local
// objects opened without the factory, so each lives until the end of its block.
TEST_F(FineEditDialogTest, TheStringDialogWritesEveryKeystrokeInsideOneGesture) {
  CCaptureString string;
  string.GetInfo().SetName("Label");
  string.SetValue("old");
  Vexlo::DataModel::Controls::CStringControl control(string);
  CEventCounter stringBegins(string.GetCaptureBeginEvent());
  CEventCounter stringEnds(string.GetCaptureEndEvent());
  CEventCounter writes(string.GetValueChangedEvent());
  {
    CGUISysStringFineEditDialog dialog(control);
    ASSERT_TRUE(OpenFineEditDialog(dialog, *knob, C2DPoint(700, 200)));
    ASSERT_TRUE(Ready(dialog, dialog.GetEditBox()));
    EXPECT_STREQ("Label", dialog.GetTitle());
    Type("abc");
    EXPECT_STREQ("abc", string.GetValue());
    // The first key replaces the selected old text in a single write, so three keys make three
    // writes. All of them fall inside the one gesture begun at opening.
    EXPECT_EQ(3, writes.count);
    EXPECT_EQ(1, stringBegins.count);
    EXPECT_EQ(0, stringEnds.count);
    Key(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsClosed(); }));
    // Return has nothing left to write; it closes the dialog and ends the gesture.
    EXPECT_EQ(1, stringEnds.count);
    EXPECT_STREQ("abc", string.GetValue());
  }
  {
    // Escape puts the string back inside the same gesture.
    CGUISysStringFineEditDialog dialog(control);
    ASSERT_TRUE(OpenFineEditDialog(dialog, *knob, C2DPoint(700, 200)));
    ASSERT_TRUE(Ready(dialog, dialog.GetEditBox()));
    Type("zz");
    EXPECT_STREQ("zz", string.GetValue());
    Key(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsClosed(); }));
    // Escape restores the text this dialog was opened with, which is the abc left by the first
    // one.
    EXPECT_STREQ("abc", string.GetValue());
    EXPECT_EQ(2, stringBegins.count);
    EXPECT_EQ(2, stringEnds.count);
  }
}

}  // namespace
