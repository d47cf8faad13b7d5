// Message boxes on X11: a window of our own, its texts drawn with cairo's
// simple text (fixed system colours, no theme), run in a nested loop.

#include <cairo.h>

#include <algorithm>
#include <memory>

#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::GUI {

namespace {

// The box has one fixed size; four buttons with their gaps take 4 * 88 + 3 * 8 = 376 of its 420,
// so the row fits between the margins.
constexpr int kBoxWidth = 420;
constexpr int kBoxHeight = 150;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 14;

// Red sits in the lowest byte, then green, then blue, and the top byte is ignored: 0x80ff gives
// red 1.0, green about 0.5 and blue 0.
void SetSource(cairo_t* context, uint32_t packed) {
  cairo_set_source_rgb(context, (packed & 0xff) / 255.0, ((packed >> 8) & 0xff) / 255.0,
                       ((packed >> 16) & 0xff) / 255.0);
}

// Draw and ButtonAt both take their rectangles from GetButtonRect, so a button is clicked exactly
// where it is painted. buttonCount is the number shown, which is 1 even when the description has
// none.
class CMessageBoxPicture : public Graphics::C2DGraphicsBase {
public:
  CMessageBoxPicture(const CMessageBoxDescription& description, int buttonCount)
      : m_description(description), m_buttonCount(buttonCount) {}

  // Buttons from the right: the first is the default, rightmost.
  Core::C2DRectangle GetButtonRect(int index) const {
    const Core::C2DSize size = GetSize();
    // In a picture 420 wide, button 0 starts at 420 - 14 - 88 = 318, button 1 at 222 and button 3
    // at 30; the 8 is the gap between neighbours.
    const int x = size.width - kMargin - (index + 1) * kButtonWidth - index * 8;
    return Core::C2DRectangle(x, size.height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
  }
  // Gives the button's index, which is also the answer of the box, or -1 in a gap or outside the
  // row.
  int ButtonAt(const Core::C2DPoint& point) const {
    for (int i = 0; i < m_buttonCount; ++i)
      if (GetButtonRect(i).Contains(point))
        return i;
    return -1;
  }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const override {
    cairo_t* context = surface.GetNativeContext();
    if (context == nullptr)
      return;
    const Core::C2DSize size = GetSize();
    cairo_save(context);
    SetSource(context, GetSystemColorValue(kSystemColorWindowBackground));
    cairo_paint(context);
    SelectCairoControlFont(context, 13, true);
    SetSource(context, GetSystemColorValue(kSystemColorText));
    // Cairo places text by its baseline, so the font size is added to the margin to keep the
    // title's letters below it.
    cairo_move_to(context, kMargin, kMargin + 13);
    cairo_show_text(context, m_description.title != nullptr ? m_description.title : "");
    SelectCairoControlFont(context, 13);
    cairo_move_to(context, kMargin, kMargin + 40);
    cairo_show_text(context, m_description.message != nullptr ? m_description.message : "");
    for (int i = 0; i < m_buttonCount; ++i) {
      const Core::C2DRectangle r = GetButtonRect(i);
      SetSource(context, GetSystemColorValue(kSystemColorControlBackground));
      cairo_rectangle(context, r.origin.x, r.origin.y, r.size.width, r.size.height);
      // The path has to survive the fill, because the stroke below draws the outline from it.
      cairo_fill_preserve(context);
      SetSource(context, GetSystemColorValue(kSystemColorText));
      cairo_set_line_width(context, 1.0);
      cairo_stroke(context);
      // With no buttons in the description the one shown is OK, and the buttons array is not read.
      const char* title = m_buttonCount == 1 && m_description.buttonCount == 0 ? "OK" : m_description.buttons[i];
      cairo_text_extents_t extents{};
      cairo_text_extents(context, title != nullptr ? title : "", &extents);
      // The bearings lead from the text origin to the edge of the ink, so subtracting them centres
      // the ink itself. For a button at y 110, 26 high, and ink 10 high with y_bearing -10, the
      // baseline is 110 + 8 + 10 = 128.
      cairo_move_to(context, r.origin.x + (r.size.width - extents.width) / 2 - extents.x_bearing,
                    r.origin.y + (r.size.height - extents.height) / 2 - extents.y_bearing);
      cairo_show_text(context, title != nullptr ? title : "");
    }
    (void)size;
    cairo_restore(context);
  }
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  // Draw paints the whole surface first, so nothing behind the box shows through.
  bool IsTransparent() const override { return false; }

private:
  // Held by reference: the caller's description must outlive the picture. ShowMessageBox ensures
  // this by not returning before its widget is gone.
  const CMessageBoxDescription& m_description;
  int m_buttonCount;
};

// Turns a click or key into an answer and records it; the nested loop in ShowMessageBox polls
// IsDone and then reads GetAnswer.
class CMessageBoxWidget : public CCustomWidget, private CMouseTarget, private CKeyboardTarget {
public:
  CMessageBoxWidget(const CMessageBoxDescription& description, int buttonCount)
      : CMouseTarget(nullptr), CKeyboardTarget(nullptr), m_picture(description, buttonCount) {}

  Graphics::I2DGraphics* GetGraphics() override { return &m_picture; }
  IMouseTarget& GetMouseTarget() override { return *this; }
  IKeyboardTarget& GetKeyboardTarget() override { return *this; }

  bool IsDone() const { return m_done; }
  int GetAnswer() const { return m_answer; }

private:
  // A click beside the buttons leaves the box open.
  void OnLeftClick(const IMouseEvent& event) override {
    const int button = m_picture.ButtonAt(event.GetPosition());
    if (button >= 0)
      Finish(button);
  }
  // OnKeyDown takes whatever is not Return for Escape, so a key added here needs its own case
  // there.
  bool AcceptsKey(const IKeyEvent& event) override {
    return event.GetKeyCode() == kKeyReturn || event.GetKeyCode() == kKeyEscape;
  }
  void OnKeyDown(const IKeyEvent& event) override { Finish(event.GetKeyCode() == kKeyReturn ? 0 : -1); }
  // Only records the answer. The window stays until the loop sees IsDone, so nothing is destroyed
  // while its own event handler is still running.
  void Finish(int answer) {
    m_answer = answer;
    m_done = true;
  }

  CMessageBoxPicture m_picture;
  bool m_done = false;
  int m_answer = -1;
};

}  // namespace

// Blocks until the box is answered and returns the button's index, or -1 for Escape, a time-out or
// a window that could not be created.
int ShowMessageBox(const CMessageBoxDescription& description) {
  // Asked before any window exists; if it answers, nothing appears on screen.
  if (IModalResponder* responder = GetModalResponder()) {
    int answer = -1;
    if (responder->Answer(CModalRequest{EModalKind::kMessageBox, &description}, answer))
      return answer;
  }
  // At most four buttons are shown. Zero is kept apart from one, since the widget then gets a
  // single button of its own.
  const int buttonCount = std::clamp(description.buttonCount, 0, 4);
  const Core::C2DSize screen = GetScreenSize();
  // Centred across, but with a third of the free height above it: on a 1920 by 1080 screen the box
  // starts at 750, 310.
  const Core::C2DRectangle frame((screen.width - kBoxWidth) / 2, (screen.height - kBoxHeight) / 3, kBoxWidth,
                                 kBoxHeight);
  std::unique_ptr<CX11Window> window(CX11Window::Create(frame, false));
  if (!window)
    return -1;
  window->SetTitle(description.title);
  CMessageBoxWidget widget(description, buttonCount > 0 ? buttonCount : 1);
  widget.SetSize(frame.size);
  widget.CreateInNativeView(window->GetContentView());
  window->Activate(false);
  // The time-out answers -1, like a box closed without a button.
  const int deadline = description.timeoutSeconds >= 1 ? description.timeoutSeconds * 1000 : -1;
  // Timers, posted calls and other windows' events go on running in here, so the caller's state
  // may have changed when this returns.
  const bool answered = CX11RunLoop::GetCurrent()->RunUntil([&widget] { return widget.IsDone(); }, deadline);
  const int answer = answered ? widget.GetAnswer() : -1;
  // The widget's view lies in the window's content view, so it goes before the window closes.
  widget.Destroy();
  window->Close();
  return buttonCount == 0 && answer > 0 ? 0 : answer;
}

namespace {

// Waits like ShowMessageBox and drops the answer, so callers cannot tell a button from Escape.
void ShowAlert(const char* text, const char* title, int style) {
  CMessageBoxDescription description;
  description.message = text;
  description.title = title;
  description.style = style;
  ShowMessageBox(description);
}

}  // namespace

void ShowInformationMessageBox(const char* text, const char* title) { ShowAlert(text, title, kMessageBoxInformation); }
void ShowWarningMessageBox(const char* text, const char* title) { ShowAlert(text, title, kMessageBoxWarning); }
void ShowCriticalMessageBox(const char* text, const char* title) { ShowAlert(text, title, kMessageBoxError); }
// In the overloads from here on the first argument is ignored; the box is placed by the screen
// alone.
void ShowInformationMessageBox(void*, const char* text, const char* title) { ShowInformationMessageBox(text, title); }
void ShowWarningMessageBox(void*, const char* text, const char* title) { ShowWarningMessageBox(text, title); }
void ShowCriticalMessageBox(void*, const char* text, const char* title) { ShowCriticalMessageBox(text, title); }

}  // namespace Vexlo::GUI
