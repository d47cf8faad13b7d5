/*
 * Implements push buttons and check boxes drawn with cairo, on a common base that turns mouse and
 * keyboard input into clicks. A press by mouse or Space only sets a held flag and the pressed
 * look; the release clears both and then calls PerformClick, which goes through the action target
 * built around m_clickCommand. RunClick holds what a click means for each control, and DrawControl
 * how it looks. State changes request a redraw instead of drawing at once. The default button is
 * recorded in the window, so the buttons of one window share that entry.
 */
#include "Vexlo/GUI/Button.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI::Widgets {

namespace {

// The lowest byte is red: 0xD07820 gives red 32, green 120 and blue 208, each divided by 255
// because cairo takes components from 0 to 1.
void SetSource(cairo_t* context, uint32_t packed) {
  cairo_set_source_rgb(context, (packed & 0xff) / 255.0, ((packed >> 8) & 0xff) / 255.0,
                       ((packed >> 16) & 0xff) / 255.0);
}

// Colours of the controls, 0xBBGGRR as the system colours.
constexpr uint32_t kPressedFace = 0xA0A0A0;
constexpr uint32_t kFrame = 0x505050;
constexpr uint32_t kAccent = 0xD07820;  // the default button and the focus ring
constexpr uint32_t kDisabledText = 0x909090;
constexpr uint32_t kDisabledFrame = 0xB0B0B0;

// The radius is cut to half the shorter side, so that the corners of a small control cannot
// overlap: a 6 by 6 rectangle asked for radius 5 gets 3. Cairo joins the four arcs with straight
// lines; the new sub-path keeps it from also joining the first arc to an earlier point.
void RoundedRectangle(cairo_t* context, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(context);
  cairo_arc(context, x + w - r, y + r, r, -1.5707963, 0);
  cairo_arc(context, x + w - r, y + h - r, r, 0, 1.5707963);
  cairo_arc(context, x + r, y + h - r, r, 1.5707963, 3.1415926);
  cairo_arc(context, x + r, y + r, r, 3.1415926, 4.7123889);
  cairo_close_path(context);
}

// A rounded frame costs more to fill and stroke than the rest of a button
// together, and every button of one size and look has the same one: each
// is drawn once into an image and painted from there (the same pixels, up
// to a rounding step on the anti-aliased edge). One cache per drawing
// thread; a few sizes and looks are in use at a time.
class CFrameCache {
public:
  ~CFrameCache() { Clear(); }

  // The cache keeps ownership of the surface, which is valid only until a later call clears the
  // cache, so it is to be painted at once and not stored. Null means that the image could not be
  // made.
  cairo_surface_t* Get(int w, int h, uint32_t face, uint32_t line, double lineWidth) {
    const CKey key{w, h, face, line, lineWidth};
    auto found = m_frames.find(key);
    if (found != m_frames.end())
      return found->second;
    // At 64 entries everything is dropped, not just the oldest: frames still in use are simply
    // drawn again on demand.
    if (m_frames.size() >= kCapacity)
      Clear();
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* context = cairo_create(frame);
    DrawFrame(context, w, h, face, line, lineWidth);
    cairo_destroy(context);
    // A failed image is not cached, so the next draw tries again. Cairo ignores drawing on a
    // surface that is in error, which is why one check after the drawing is enough.
    if (cairo_surface_status(frame) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(frame);
      return nullptr;
    }
    m_frames.emplace(key, frame);
    return frame;
  }

  static void DrawFrame(cairo_t* context, double w, double h, uint32_t face, uint32_t line, double lineWidth) {
    RoundedRectangle(context, 1.5, 1.5, w - 3, h - 3, 5);
    SetSource(context, face);
    cairo_fill_preserve(context);
    SetSource(context, line);
    cairo_set_line_width(context, lineWidth);
    cairo_stroke(context);
  }

private:
  using CKey = std::tuple<int, int, uint32_t, uint32_t, double>;
  static constexpr size_t kCapacity = 64;

  void Clear() {
    for (auto& [key, frame] : m_frames)
      cairo_surface_destroy(frame);
    m_frames.clear();
  }

  std::map<CKey, cairo_surface_t*> m_frames;
};

// The face filled inside the rounded frame, the frame stroked over it.
void DrawRoundedFrame(cairo_t* context, const Core::C2DSize& size, uint32_t face, uint32_t line, double lineWidth) {
  thread_local CFrameCache cache;
  // Empty sizes have nothing to cache, and the limit of 4096 a side bounds one image to 64 MiB at
  // four bytes a pixel. Both cases, like a failed image, are drawn directly.
  cairo_surface_t* frame = size.width > 0 && size.height > 0 && size.width <= 4096 && size.height <= 4096
                               ? cache.Get(size.width, size.height, face, line, lineWidth)
                               : nullptr;
  if (frame == nullptr) {
    CFrameCache::DrawFrame(context, size.width, size.height, face, line, lineWidth);
    return;
  }
  cairo_set_source_surface(context, frame, 0, 0);
  cairo_paint(context);
}

}  // namespace

CPushControl::CPushControl()
    : CMouseTarget(nullptr),
      CKeyboardTarget(nullptr),
      m_clickCommand(this, &CPushControl::OnClickCommand),
      m_actionTarget(CreateActionTarget(&m_clickCommand)) {
  SetAcceptsFocus(true);
}

CPushControl::~CPushControl() {
  // The target was given a pointer to m_clickCommand, so it is deleted here, while that member
  // still exists.
  delete m_actionTarget;
  m_actionTarget = nullptr;
}

void CPushControl::SetText(const char* text) {
  m_caption = text != nullptr ? text : "";
  RequestRedraw();
}

// The enabled state is tested again because the control may have been disabled between press and
// release.
void CPushControl::PerformClick() {
  if (m_view == nullptr || !IsEnabled())
    return;
  if (m_actionTarget != nullptr)
    m_actionTarget->OnAction();
}

void CPushControl::SetPressed(bool pressed) {
  if (pressed == m_pressed)
    return;
  m_pressed = pressed;
  RequestRedraw();
}

void CPushControl::OnLeftButtonDown(const IMouseEvent&) {
  if (!IsEnabled())
    return;
  m_mouseHeld = true;
  SetPressed(true);
}

void CPushControl::HandleNativeEvent(const CX11NativeEvent& message) {
  // The routing tells only odd presses; a quick second click on a control
  // is a click of its own.
  const CX11InputEvent* input = message.GetRawInput();
  // Of three quick presses, the first and third arrive through OnLeftButtonDown and the second is
  // taken here. The release then finds m_mouseHeld set and clicks as usual.
  if (input != nullptr && input->type == kX11LeftMouseDown && input->clickCount % 2 == 0 && IsEnabled()) {
    m_mouseHeld = true;
    SetPressed(true);
  }
  CWidget::HandleNativeEvent(message);
}

// Leaving the bounds drops only the pressed look; m_mouseHeld stays, so dragging back in presses
// the control again.
void CPushControl::OnMouseDrag(const IMouseEvent& event) {
  if (m_mouseHeld)
    SetPressed(GetViewBounds(m_view).Contains(event.GetPosition()));
}

void CPushControl::OnLeftButtonUp(const IMouseEvent& event) {
  if (!m_mouseHeld)
    return;
  // Flag and look are reset before the click, so that handlers run with the control already
  // released.
  m_mouseHeld = false;
  SetPressed(false);
  // Released outside, the press is given up.
  if (GetViewBounds(m_view).Contains(event.GetPosition()))
    PerformClick();
}

bool CPushControl::AcceptsKey(const IKeyEvent& event) {
  return IsEnabled() && event.GetKeyCode() == kKeySpace;
}

// Repeated key downs while Space is held change nothing more, as the click waits for OnKeyUp.
void CPushControl::OnKeyDown(const IKeyEvent&) {
  m_spaceHeld = true;
  SetPressed(true);
}

// A key up that follows a loss of focus finds the flag cleared and does not click.
void CPushControl::OnKeyUp(const IKeyEvent&) {
  if (!m_spaceHeld)
    return;
  m_spaceHeld = false;
  SetPressed(false);
  PerformClick();
}

void CPushControl::OnFocusLost(const IEvent&) {
  // A press held with Space ends without a click when the focus goes.
  m_spaceHeld = false;
  if (!m_mouseHeld)
    SetPressed(false);
  // Needed even when the pressed look did not change, since the focus marking has to disappear.
  RequestRedraw();
}

void CPushControl::Draw(const CX11NativeEvent& message) {
  if (message.context == nullptr || m_view == nullptr)
    return;
  cairo_save(message.context);
  DrawControl(message.context, GetViewBounds(m_view).size);
  cairo_restore(message.context);
}

void CPushControl::DrawCaption(cairo_t* context, double x, double width, double height) {
  const char* text = m_caption.GetString();
  SelectCairoControlFont(context, 12);
  SetSource(context, IsEnabled() ? GetSystemColorValue(kSystemColorText) : kDisabledText);
  cairo_text_extents_t extents{};
  cairo_text_extents(context, text, &extents);
  // The bearings are subtracted to centre the ink rather than the pen position. A text 30 wide
  // with bearing 2 in a width of 80 starts the pen at 23, so its ink begins at 25.
  cairo_move_to(context, x + (width - extents.width) / 2 - extents.x_bearing,
                (height - extents.height) / 2 - extents.y_bearing);
  cairo_show_text(context, text);
}

CButton::CButton() { SetSize(Core::C2DSize(80, 25)); }

CButton::~CButton() {
  // A window must not click a button that is gone.
  if (auto* window = CX11Window::FromHandle(GetViewWindow(m_view)))
    if (window->GetDefaultButtonView() == m_view)
      window->SetDefaultButtonView(nullptr);
}

bool CButton::CreateNative(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView()))
    return false;
  // A default asked for before the view existed was kept in m_default; it is applied now that
  // there is a view to register.
  if (m_default)
    SetDefault(true);
  return m_view != nullptr;
}

// Turning off clears the window's entry only while it still names this button, otherwise another
// button would lose its default.
void CButton::SetDefault(bool on) {
  if (auto* window = CX11Window::FromHandle(GetViewWindow(m_view))) {
    auto* view = static_cast<CX11View*>(m_view);
    if (on)
      window->SetDefaultButtonView(view);
    else if (window->GetDefaultButtonView() == view)
      window->SetDefaultButtonView(nullptr);
  }
  m_default = on;
  RequestRedraw();
}

// Asks the window rather than m_default, which stays true here when another button takes the entry
// over.
bool CButton::IsWindowDefault() const {
  auto* window = CX11Window::FromHandle(GetViewWindow(m_view));
  return window != nullptr && m_view != nullptr && window->GetDefaultButtonView() == m_view;
}

void CButton::Click() { PerformClick(); }

void CButton::RunClick() {
  OnClicked();
  m_clicked.Notify();
}

void CButton::DrawControl(cairo_t* context, const Core::C2DSize& size) {
  const double w = size.width, h = size.height;
  const bool isDefault = IsWindowDefault();
  DrawRoundedFrame(context, size,
                   IsPressedLook() ? kPressedFace : GetSystemColorValue(kSystemColorControlBackground),
                   isDefault ? kAccent : kFrame, isDefault ? 2.0 : 1.0);
  if (HasFocus()) {
    // The dotted focus ring covers pixel 4 to 5, clear of the frame, which ends at 2.5 even when
    // drawn 2 wide.
    RoundedRectangle(context, 4.5, 4.5, w - 9, h - 9, 3);
    SetSource(context, kAccent);
    cairo_set_line_width(context, 1.0);
    const double dashes[] = {1.0, 1.0};
    cairo_set_dash(context, dashes, 2, 0);
    cairo_stroke(context);
    cairo_set_dash(context, nullptr, 0, 0);
  }
  DrawCaption(context, 0, w, h);
}

CCheckBoxBase::CCheckBoxBase() { SetSize(Core::C2DSize(18, 18)); }

CCheckBoxBase::~CCheckBoxBase() = default;

bool CCheckBoxBase::CreateNative(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView()))
    return false;
  RequestRedraw();
  return m_view != nullptr;
}

void CCheckBoxBase::SetPushButtonStyle(bool push) {
  m_pushStyle = push;
  RequestRedraw();
}

// Answers false without a view, whatever m_checked holds.
bool CCheckBoxBase::IsChecked() const { return m_view != nullptr && m_checked; }

// Ignored before CreateNative, so an initial state has to be set after it. Unlike a click, this
// notifies no one.
void CCheckBoxBase::SetChecked(bool checked) {
  if (m_view == nullptr || checked == m_checked)
    return;
  m_checked = checked;
  RequestRedraw();
}

void CCheckBoxBase::RunClick() {
  // The control toggles itself before the handler reads it.
  m_checked = !m_checked;
  RequestRedraw();
  GetEventsHandler().OnClicked();
  m_clicked.Notify();
}

void CCheckBoxBase::DrawControl(cairo_t* context, const Core::C2DSize& size) {
  const double w = size.width, h = size.height;
  if (m_pushStyle) {
    DrawRoundedFrame(context, size,
                     m_checked || IsPressedLook() ? kPressedFace : GetSystemColorValue(kSystemColorControlBackground),
                     HasFocus() ? kAccent : kFrame, 1.0);
    DrawCaption(context, 0, w, h);
    return;
  }
  // A control of 18 by 18 gives box 14 and top 2, so the outline runs from 1.5 to 14.5 across and
  // from 2.5 to 15.5 down.
  const double box = std::min({w, h, 16.0}) - 2;
  const double top = (h - box) / 2;
  cairo_rectangle(context, 1.5, top + 0.5, box - 1, box - 1);
  SetSource(context, IsPressedLook() ? kPressedFace : GetSystemColorValue(kSystemColorTextBackground));
  cairo_fill_preserve(context);
  // A disabled box is greyed like a disabled caption, tick and all.
  SetSource(context, !IsEnabled() ? kDisabledFrame : HasFocus() ? kAccent : kFrame);
  cairo_set_line_width(context, 1.0);
  cairo_stroke(context);
  if (m_checked) {
    SetSource(context, IsEnabled() ? GetSystemColorValue(kSystemColorText) : kDisabledText);
    cairo_set_line_width(context, 2.0);
    // With box 14 and top 2 the tick goes from (3.5, 9) down to (7, 12.5) and up to (12, 5).
    cairo_move_to(context, 3.5, top + box / 2);
    cairo_line_to(context, box / 2, top + box - 3.5);
    cairo_line_to(context, box - 2, top + 3);
    cairo_stroke(context);
  }
  // The caption is centred in what is left beside the box: 82 of a width of 100. At the initial
  // width of 18 nothing is left and it is omitted.
  if (w > box + 4)
    DrawCaption(context, box + 4, w - box - 4, h);
}

}  // namespace Vexlo::GUI::Widgets
