// Text edit boxes: the line editor's model on its own, and boxes in a
// window of the toolkit on the test X server, typed into with XTest. The
// value the boxes edit counts its writes and its gestures, as a host
// parameter's touch automation does.

#include "TestSupport/GUITestSupport.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestWidgets.h"
#include "Vexlo/Core/ConstBuffer.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/LineEditor.h"
#include "Vexlo/GUI/TextEditBox.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/System/Clipboard.h"

using namespace Vexlo::GUI;
using GUITest::CCount;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using GUITest::Settle;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::GUI::Widgets::CTextEditBox;
using Vexlo::GUI::Widgets::CTextEditBoxBase;
using Vexlo::System::CClipboard;
using Vexlo::System::kClipboardTypeUTF8Text;

namespace {

// A text that counts its gestures instead of ignoring unbalanced ones, so
// that a gesture left open shows as a depth above 0.
class CCountingText : public Vexlo::DataModel::TICaptureValue<const char*> {
public:
  explicit CCountingText(const char* text) : m_text(text) {}
  Vexlo::Core::IEventProvider& GetValueChangedEvent() const override { return m_changed; }
  // The pointer leads into m_text, so it holds only until the next SetValue.
  const char* GetValue() const override { return m_text.c_str(); }
  void SetValue(const char* text) override {
    // A null text is stored as an empty one. The write is logged before the listeners are told,
    // and every call is logged, including one that sets the same text and one the test makes
    // itself.
    m_text = text != nullptr ? text : "";
    sets.push_back(m_text);
    m_changed.Notify();
  }
  Vexlo::Core::IEventProvider& GetCaptureBeginEvent() const override { return m_begin; }
  Vexlo::Core::IEventProvider& GetCaptureEndEvent() const override { return m_end; }
  bool IsCaptured() const override { return depth > 0; }
  // Only counts: neither m_begin nor m_end is notified. The depth is not held at 0, so an end too
  // many shows as -1, while begins keeps the total of gestures opened.
  void BeginCapture() override {
    ++depth;
    ++begins;
  }
  void EndCapture() override { --depth; }

  std::vector<std::string> sets;
  int depth = 0;
  int begins = 0;

private:
  std::string m_text;
  mutable Vexlo::Core::CEventProvider m_changed, m_begin, m_end;
};

std::string ClipboardText() {
  std::unique_ptr<Vexlo::Core::IConstBuffer> data(CClipboard::GetInstance().GetData(kClipboardTypeUTF8Text));
  if (data == nullptr)
    return "<none>";
  return std::string(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
}

// Passes the bytes on unchecked, so that a test can offer invalid UTF-8 as well. A failed ASSERT
// leaves only this function, not the test that called it.
void PutOnClipboard(const std::string& bytes) {
  CClipboard& clipboard = CClipboard::GetInstance();
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetData(bytes.data(), static_cast<int>(bytes.size()), kClipboardTypeUTF8Text));
}

// Another program that owns CLIPBOARD with one text, answering from a
// thread of its own: our paste holds the test's thread while it waits.
class CTextOwner {
public:
  explicit CTextOwner(std::string text) : m_text(std::move(text)) {
    m_display = GUITest::OpenSecondConnection();
    if (m_display == nullptr)
      return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    // Ownership is taken and synchronised before the thread starts. From then until the join, only
    // the serving thread uses this connection.
    XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
    XSync(m_display, False);
    m_thread = std::thread([this] { Serve(); });
  }
  ~CTextOwner() {
    // The order matters: the thread uses m_display until it has seen the flag and been joined, so
    // the connection is closed last.
    m_stop = true;
    if (m_thread.joinable())
      m_thread.join();
    if (m_display != nullptr)
      XCloseDisplay(m_display);
  }
  // The thread is started only once a connection was opened, so a joinable thread stands for both.
  bool IsValid() const { return m_thread.joinable(); }

private:
  void Serve() {
    const Atom targets = XInternAtom(m_display, "TARGETS", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    while (!m_stop) {
      // XPending is asked before poll because Xlib may already have read events into its own
      // queue, where poll on the socket would not see them. The 20 ms limit lets the loop notice
      // m_stop when no request comes.
      if (XPending(m_display) == 0) {
        pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
        poll(&descriptor, 1, 20);
        continue;
      }
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type != SelectionRequest)
        continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      // The answer repeats the request's selection, target and time, by which the requestor
      // matches it. A property other than None says that the data is there.
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = request.requestor;
      reply.selection = request.selection;
      reply.target = request.target;
      reply.time = request.time;
      reply.property = request.property;
      if (request.target == targets) {
        const Atom offered[] = {targets, utf8};
        // Xlib takes format 32 data as an array of longs, which is what Atom is, even where a long
        // has 64 bits.
        XChangeProperty(m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
      } else if (request.target == utf8) {
        XChangeProperty(m_display, request.requestor, request.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
      } else {
        // None tells the requestor that this target is refused.
        reply.property = None;
      }
      // Sent after the property is written, since the requestor reads it as soon as this arrives.
      // With an empty mask the event goes to the client that created the window.
      XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
      XFlush(m_display);
    }
  }

  std::string m_text;
  Display* m_display = nullptr;
  Window m_window = 0;
  Atom m_clipboard = None;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// A window whose content holds two boxes one above the other: box edits the counting value, which
// starts as "ab", and other is there to take the focus away.
class TextEditFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(240, 100));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(240, 100));
    ASSERT_TRUE(content.Create(window));
    box.SetPosition(C2DPoint(10, 10));
    box.SetSize(C2DSize(150, 23));
    ASSERT_TRUE(box.Create(content));
    other.SetPosition(C2DPoint(10, 50));
    ASSERT_TRUE(other.Create(content));
    // Waits for a shown and painted window: the clicks go to screen positions and the pixel
    // helpers read what was painted. After this they use TopLevel() without a null check.
    ASSERT_TRUE(PumpUntil([&] { return TopLevel() != nullptr && TopLevel()->GetPaintCount() > 0 && window.IsShown(); }));
  }

  CX11TopLevel* TopLevel() { return static_cast<CX11View*>(content.GetNativeView())->GetTopLevel(); }
  void ClickAt(int x, int y) {
    // XTest works in screen coordinates, so the window's position is added: (157, 20) in a window
    // at (620, 100) is clicked at (777, 120).
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    host.Press(1);
    host.Release(1);
  }
  bool Focus(CTextEditBoxBase& target) {
    const C2DPoint at = target.GetPosition();
    // For box, at 10 and 150 wide, this is x = 157, near the right edge. Tests rely on the caret
    // landing after the text, as when they type on from "ab".
    ClickAt(at.x + target.GetSize().width - 3, at.y + 10);  // after the text: the caret at its end
    return PumpUntil([&] { return target.HasFocus(); });
  }
  void Type(const std::vector<KeySym>& keys) {
    for (KeySym key : keys)
      host.Type(key);
    Settle();
  }
  // The modifiers stay down while the key is pressed and released; the wait comes after all of
  // them are up again.
  void Chord(const std::vector<KeySym>& modifiers, KeySym key) {
    for (KeySym modifier : modifiers)
      host.KeyDown(modifier);
    host.Type(key);
    for (KeySym modifier : modifiers)
      host.KeyUp(modifier);
    Settle();
  }
  uint32_t Pixel(int x, int y) {
    Settle();
    return TopLevel()->GetBufferPixel(x, y);
  }
  // Whether any pixel of the row in [x0, x1) has the colour.
  bool RowHas(int y, int x0, int x1, uint32_t rgb) {
    Settle();
    // The end x1 is not looked at.
    for (int x = x0; x < x1; ++x)
      if (TopLevel()->GetBufferPixel(x, y) == rgb)
        return true;
    return false;
  }
  // Text is anti-aliased: a pixel close to the colour in every channel.
  bool RowNear(int y, int x0, int x1, uint32_t rgb) {
    Settle();
    auto close = [](uint32_t a, uint32_t b, int shift) {
      // Every channel must be less than 0x50 off: for 0xFF0000 a pixel 0xC03030 is close, with
      // 0x3F, 0x30 and 0x30, while white fails on green and blue.
      return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) < 0x50;
    };
    for (int x = x0; x < x1; ++x) {
      const uint32_t pixel = TopLevel()->GetBufferPixel(x, y);
      if (close(pixel, rgb, 0) && close(pixel, rgb, 8) && close(pixel, rgb, 16))
        return true;
    }
    return false;
  }

  GUITest::CTestResponder responder{4000};
  CHostWindow host{50, 50};
  CFrameWindow window;
  CCustomWidget content;
  CCountingText value{"ab"};
  CTextEditBoxBase box{value};
  CTextEditBox other;
};

}  // namespace

TEST(LineEditorTest, EditsAndMovesKeepToCharacterBoundaries) {
  struct Case {
    const char* name;
    const char* start;
    std::function<void(CLineEditor&)> edit;
    const char* text;
    int caret, anchor;
  };
  // Caret and anchor are byte offsets: the three-byte character puts the end at 3, and a caret
  // asked for at 2 falls back to 0. In "hello" the bytes 1 to 4 are replaced by "ipp", which
  // leaves the caret at 4. A literal is split after a hex escape when the next letter is itself a
  // hex digit, or the compiler would read both as one escape.
  const Case cases[] = {
      {"typing replaces the selection", "hello", [](CLineEditor& e) { e.SetCaret(1, false); e.SetCaret(4, true); e.Insert("ipp"); }, "hippo", 4, 4},
      {"backspace takes a whole character", "a\xC3\xA9", [](CLineEditor& e) { e.DeleteBackward(); }, "a", 1, 1},
      {"delete at the end does nothing", "ab", [](CLineEditor& e) { EXPECT_FALSE(e.DeleteForward()); }, "ab", 2, 2},
      {"left steps over a multi-byte character", "\xE2\x82\xAC" "b", [](CLineEditor& e) { e.MoveLeft(false, false); e.MoveLeft(false, false); }, "\xE2\x82\xAC" "b", 0, 0},
      {"a caret inside a character falls back", "\xE2\x82\xAC", [](CLineEditor& e) { e.SetCaret(2, false); }, "\xE2\x82\xAC", 0, 0},
      {"shift-left extends, left collapses", "abc", [](CLineEditor& e) { e.MoveLeft(true, false); e.MoveLeft(true, false); }, "abc", 1, 3},
      {"word moves", "one two", [](CLineEditor& e) { e.MoveLeft(false, true); }, "one two", 4, 4},
      {"word selection", "one two.", [](CLineEditor& e) { e.SelectWordAt(5); }, "one two.", 7, 4},
      {"pasted lines become one", "", [](CLineEditor& e) { e.Insert("a\r\nb\tc\x01" "d"); }, "a b cd", 6, 6},
      {"invalid UTF-8 is refused whole", "ab", [](CLineEditor& e) { EXPECT_FALSE(e.Insert("x\xC3(")); }, "ab", 2, 2},
      {"an invalid text set is shown, not lost", nullptr, [](CLineEditor& e) { e.SetText("a\xFF" "b"); }, "a?b", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLineEditor editor;
    // Cases that do not place the caret count on SetText leaving it at the end, as the delete in
    // "ab" does with 2. The null start is passed on too, before its case sets a text.
    editor.SetText(c.start);
    c.edit(editor);
    EXPECT_EQ(editor.GetText(), c.text);
    EXPECT_EQ(editor.GetCaret(), c.caret);
    EXPECT_EQ(editor.GetAnchor(), c.anchor);
  }
}

TEST_F(TextEditFixture, ChangeOnTypeWritesEachKeystrokeAndOneGestureBracketsTheEdit) {
  EXPECT_EQ(box.GetEditor().GetText(), "ab");
  ASSERT_TRUE(Focus(box));
  EXPECT_EQ(value.begins, 0);  // focus alone begins nothing
  Type({XK_c, XK_d});
  EXPECT_EQ(value.sets, (std::vector<std::string>{"abc", "abcd"}));
  // The gesture stays open between keystrokes and is closed only by the Return below.
  EXPECT_EQ(value.depth, 1);
  Type({XK_Return});
  EXPECT_EQ(value.sets.size(), 3u);  // once more at the end
  EXPECT_EQ(value.sets.back(), "abcd");
  EXPECT_EQ(value.depth, 0);
  EXPECT_EQ(value.begins, 1);
  EXPECT_FALSE(box.IsEditing());
}

TEST_F(TextEditFixture, WithoutChangeOnTypeOnlyAnEditThatChangedSomethingWrites) {
  box.SetChangeOnType(false);
  ASSERT_TRUE(Focus(box));
  // The Return here ends no edit, so it writes nothing and opens no gesture either.
  Type({XK_Left, XK_Home, XK_End, XK_Return});  // moves only: no edit
  EXPECT_TRUE(value.sets.empty());
  EXPECT_EQ(value.begins, 0);
  Type({XK_x, XK_y});
  EXPECT_TRUE(value.sets.empty());
  // Both characters reach the value in the single write made when Tab ends the edit.
  Type({XK_Tab});
  EXPECT_EQ(value.sets, (std::vector<std::string>{"abxy"}));
  EXPECT_EQ(value.depth, 0);
}

// Each way an edit ends closes its gesture exactly once, whether or not
// it wrote; an open gesture would keep a host parameter touched.
TEST_F(TextEditFixture, EveryEndOfAnEditEndsItsGesture) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  std::unique_ptr<CTextEditBoxBase> doomed;
  const Case cases[] = {
      {"Return", [&] { Type({XK_Return}); }},
      {"Tab, which gives the next box the focus", [&] {
         Type({XK_Tab});
         EXPECT_TRUE(other.HasFocus());
       }},
      {"the focus goes to another box", [&] { ASSERT_TRUE(Focus(other)); }},
      {"the focus goes to another client", [&] {
         // Sets the focus from the host's own connection, so the box loses it without a click or a
         // key of its own.
         XSetInputFocus(host.GetDisplay(), host.GetWindow(), RevertToParent, CurrentTime);
         XSync(host.GetDisplay(), False);
         ASSERT_TRUE(PumpUntil([&] { return !box.HasFocus(); }));
       }},
      {"the text typed is taken back", [&] { Type({XK_BackSpace, XK_Return}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each ending is tried both when the keystroke has already written and when the end still has
    // to write.
    for (bool changeOnType : {true, false}) {
      box.SetChangeOnType(changeOnType);
      // Clicks the box again, since the previous ending may have left the focus elsewhere.
      ASSERT_TRUE(Focus(box));
      Type({XK_z});
      EXPECT_EQ(value.depth, 1);
      c.end();
      EXPECT_EQ(value.depth, 0);
      EXPECT_FALSE(box.IsEditing());
    }
  }
  // The box, or its window, going mid-edit.
  for (bool windowGoes : {false, true}) {
    SCOPED_TRACE(windowGoes ? "the window goes" : "the box goes");
    // Declared before the box that edits it, so it outlives the box. With change on type off, the
    // one "q" expected below can only have been written by the ending.
    CCountingText counted("");
    auto gone = std::make_unique<CTextEditBoxBase>(counted);
    gone->SetChangeOnType(false);
    gone->SetPosition(C2DPoint(120, 50));
    ASSERT_TRUE(gone->Create(content));
    ASSERT_TRUE(Focus(*gone));
    Type({XK_q});
    EXPECT_EQ(counted.depth, 1);
    if (windowGoes)
      window.Destroy();
    // The checks follow the reset, so they hold for the whole way down: the view going with its
    // window, or the box object itself.
    gone.reset();
    EXPECT_EQ(counted.depth, 0);
    EXPECT_EQ(counted.sets, (std::vector<std::string>{"q"}));
  }
}

TEST_F(TextEditFixture, TheSameTextSetOutsideLeavesTheFieldAndANewOneReplacesIt) {
  ASSERT_TRUE(Focus(box));
  // From the end of "ab" this leaves the caret at 1 and the anchor at 2, a state that reloading
  // the field would lose.
  Chord({XK_Shift_L}, XK_Left);
  ASSERT_TRUE(box.GetEditor().HasSelection());
  value.SetValue("ab");  // notifies, same text
  EXPECT_EQ(box.GetEditor().GetCaret(), 1);
  EXPECT_EQ(box.GetEditor().GetAnchor(), 2);
  value.SetValue("new");
  EXPECT_EQ(box.GetEditor().GetText(), "new");
  EXPECT_FALSE(box.GetEditor().HasSelection());
  // Changes from outside open no gesture, even while the box has the focus.
  EXPECT_EQ(value.begins, 0);
}

TEST_F(TextEditFixture, ControlKeysCutCopyPasteAndSelectThroughTheClipboard) {
  ASSERT_TRUE(Focus(box));
  Chord({XK_Control_L}, XK_a);
  EXPECT_EQ(box.GetEditor().GetSelectedText(), "ab");
  // The change count shows whether anything was copied, which the text alone would not if the same
  // text were copied again.
  const int before = CClipboard::GetInstance().GetChangeCount();
  Chord({XK_Control_L, XK_Shift_L}, XK_c);  // not the copy shortcut, and no text
  EXPECT_EQ(CClipboard::GetInstance().GetChangeCount(), before);
  EXPECT_EQ(box.GetEditor().GetText(), "ab");
  Chord({XK_Control_L}, XK_c);
  EXPECT_EQ(ClipboardText(), "ab");
  // Drops the selection, so that the paste appends and gives "abab"; with "ab" still selected it
  // would be replaced by itself.
  Type({XK_End});
  Chord({XK_Control_L}, XK_v);
  // Compared as a std::string, so that the characters are compared and not two pointers.
  EXPECT_EQ(value.GetValue(), std::string("abab"));
  Chord({XK_Shift_L}, XK_Home);
  Chord({XK_Control_L}, XK_x);
  EXPECT_EQ(value.GetValue(), std::string(""));
  EXPECT_EQ(ClipboardText(), "abab");

  PutOnClipboard("one\ntwo");  // text from elsewhere, on one line
  Chord({XK_Control_L}, XK_v);
  EXPECT_EQ(box.GetEditor().GetText(), "one two");
  Type({XK_Return});
  EXPECT_EQ(value.depth, 0);
  // Two pastes and a cut all belong to one gesture, which the Return closed.
  EXPECT_EQ(value.begins, 1);
}

TEST_F(TextEditFixture, APasteOfInvalidTextIsRefusedAndAMegabyteOneScrollsToItsEnd) {
  ASSERT_TRUE(Focus(box));
  PutOnClipboard("bad \xC0\xAF text");
  // Asked directly first, for the answer, then through the keys, which must leave the text and the
  // gesture count alone as well.
  EXPECT_FALSE(box.Paste());
  Chord({XK_Control_L}, XK_v);
  EXPECT_EQ(box.GetEditor().GetText(), "ab");
  EXPECT_EQ(value.begins, 0);

  // 1048576 characters, the last one different from the rest.
  std::string big(1 << 20, 'w');
  big.back() = 'e';
  PutOnClipboard(big);
  const auto start = std::chrono::steady_clock::now();
  Chord({XK_Control_L}, XK_v);
  Type({XK_Return});
  // A pass per character over the text would take minutes here; the bound
  // leaves room for a loaded machine under the sanitizers.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // The two more are the "ab" in front, as the paste went in at the end: 1048578 in all.
  EXPECT_EQ(std::string(value.GetValue()).size(), big.size() + 2);
  EXPECT_GT(box.GetFirstVisible(), (1 << 20) - 100);  // the caret at the end is on show
  Type({XK_Home});
  EXPECT_EQ(box.GetFirstVisible(), 0);
}

TEST_F(TextEditFixture, ReturnNotifiesOnceOnItsReleaseAndStillClicksTheDefaultButton) {
  CCount returns, clicks;
  box.GetReturnEvent().AddListener(returns);
  Widgets::CButton ok;
  ok.SetPosition(C2DPoint(150, 60));
  ok.GetClickedEventProvider().AddListener(clicks);
  ASSERT_TRUE(ok.Create(content));
  ok.SetDefault(true);
  ASSERT_TRUE(Focus(box));
  // Press and release are sent apart to tell their effects apart: the button clicks on the press,
  // the box notifies on the release, and neither happens twice.
  host.KeyDown(XK_Return);
  Settle();
  EXPECT_EQ(returns.count, 0);
  EXPECT_EQ(clicks.count, 1);
  host.KeyUp(XK_Return);
  Settle();
  EXPECT_EQ(returns.count, 1);
  EXPECT_EQ(clicks.count, 1);
  // The button is local to the test and goes before the fixture's window does.
  ok.SetDefault(false);
}

TEST_F(TextEditFixture, TheFieldShowsItsColoursTextSelectionAndCaret) {
  // The middle row of the box: its top at 10 plus 11 of its 23 rows.
  const int y = 10 + 11;
  box.SetBackgroundColor(Vexlo::Graphics::CColor(0x20, 0x40, 0x60));
  // x = 150 lies well to the right of "ab", so only the background shows there.
  EXPECT_EQ(Pixel(10 + 140, y), 0x204060u);  // applied at once
  EXPECT_FALSE(RowHas(y, 12, 160, 0x3070D0));
  ASSERT_TRUE(Focus(box));
  EXPECT_EQ(Pixel(10, 10), 0x2078D0u);  // the focus frame
  Chord({XK_Control_L}, XK_a);
  // "ab" ends before x = 40, which is why the selection and the red text are looked for left of it
  // and the rest of the row is checked to be free of red.
  EXPECT_TRUE(RowHas(y, 12, 40, 0x3070D0));  // the selection
  Type({XK_End});
  EXPECT_FALSE(RowHas(y, 12, 160, 0x3070D0));
  box.SetTextColor(Vexlo::Graphics::CColor(0xFF, 0, 0));
  EXPECT_TRUE(RowNear(y, 12, 40, 0xFF0000));
  EXPECT_FALSE(RowNear(y, 40, 160, 0xFF0000));
  for (int i = 0; i < 30; ++i)
    host.Type(XK_m);
  Settle();
  // Wider than the box: it scrolls, so the last character, selected, shows
  // at the right edge.
  EXPECT_GT(box.GetFirstVisible(), 0);
  // Selects just the last character. Its highlight is expected between 130 and 157, by the right
  // edge at 160, and nowhere left of 110.
  Chord({XK_Shift_L}, XK_Left);
  EXPECT_TRUE(RowHas(y, 10 + 120, 10 + 147, 0x3070D0));
  EXPECT_FALSE(RowHas(y, 12, 10 + 100, 0x3070D0));
}

TEST_F(TextEditFixture, ControlCAndVGoThroughTheXClipboardBothWays) {
  ASSERT_TRUE(Focus(box));
  Chord({XK_Control_L}, XK_a);
  Chord({XK_Control_L}, XK_c);
  // Another program pastes what the box copied.
  Display* other = host.GetDisplay();
  // Here other is the host's X connection and hides the fixture's box of that name. The window is
  // not mapped; it only receives the answer.
  const Window requestor = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(other, "PASTED_HERE", False);
  const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
  XConvertSelection(other, XInternAtom(other, "CLIPBOARD", False), utf8, property, requestor, CurrentTime);
  XFlush(other);
  XEvent answer{};
  // Waits by pumping, so that the GUI can handle the request while this same thread waits for the
  // answer.
  ASSERT_TRUE(PumpUntil([&] { return XCheckTypedWindowEvent(other, requestor, SelectionNotify, &answer) == True; }));
  // A refused conversion would come back with the property None.
  ASSERT_EQ(answer.xselection.property, property);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  // The length is given in units of four bytes, so up to 4096 bytes are read, and True deletes the
  // property afterwards. With format 8 the count is in bytes.
  XGetWindowProperty(other, requestor, property, 0, 1024, True, AnyPropertyType, &type, &format, &count, &after, &bytes);
  EXPECT_EQ(type, utf8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), count), "ab");
  XFree(bytes);
  XDestroyWindow(other, requestor);

  // And the box pastes what another program copied.
  CTextOwner owner("from elsewhere \xE2\x82\xAC");
  // The owner has now taken CLIPBOARD over from the box, so the paste below has to fetch the text
  // from another client.
  ASSERT_TRUE(owner.IsValid());
  // Drops the selection left by Control-A, or the paste would replace "ab" instead of following
  // it.
  Type({XK_End});
  Chord({XK_Control_L}, XK_v);
  EXPECT_EQ(box.GetEditor().GetText(), "ab" "from elsewhere \xE2\x82\xAC");
}
