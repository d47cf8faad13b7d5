/*
 * Edits one line of text that stands for a captured value, keeping the typed text in m_editor
 * apart from m_value until it is written back. Keys and clipboard actions change m_editor and then
 * call OnTextEdited, which opens a capture on the first change; EndEditing writes the text and
 * closes the capture on Return, Tab, loss of focus or destruction. m_firstVisible is the byte
 * offset of the first character shown, and ScrollToCaret brings it back in line with text and
 * caret. Draw and OffsetAtX measure from that offset in the same way, so that clicks land on the
 * characters drawn.
 */
#include "Vexlo/GUI/TextEditBox.h"

#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Vexlo/Core/ConstBuffer.h"
#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/Graphics/NativeFont.h"
#include "Vexlo/System/Clipboard.h"

namespace Vexlo::GUI::Widgets {

namespace {

// The text starts this far in from the box's edge (frame and padding).
constexpr int kInset = 4;
// Colours, red in the low byte as the system colours.
constexpr uint32_t kFrame = 0x505050;
constexpr uint32_t kFocusFrame = 0xD07820;
constexpr uint32_t kSelection = 0xD07030;
constexpr uint32_t kSelectedText = 0xFFFFFF;
constexpr uint32_t kDisabledText = 0x909090;
// Text is measured in slices of about this many bytes, so that a long text
// (a 1 MB paste) costs only the part on show.
constexpr int kSliceBytes = 512;

// The low byte is red, so 0xD07820 gives red 0x20, green 0x78 and blue 0xD0: a blue.
void SetSource(cairo_t* context, uint32_t packed) {
  cairo_set_source_rgb(context, (packed & 0xff) / 255.0, ((packed >> 8) & 0xff) / 255.0,
                       ((packed >> 16) & 0xff) / 255.0);
}

void SetSource(cairo_t* context, const Graphics::CColor& color) { SetSource(context, color.ToPacked()); }

using FontPtr = std::unique_ptr<cairo_scaled_font_t, void (*)(cairo_scaled_font_t*)>;

// The glyphs of a slice of the text laid out from x = 0: for each
// character its byte offset and left edge, and the slice's end and width.
struct CRun {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<int> offsets;
  std::vector<double> lefts;
  int end = 0;
  double width = 0.0;

  // An offset before the run gives the first left edge, one past the start of its last character
  // gives the run's width, and one inside an earlier character gives the left edge of the next.
  double XOf(int offset) const {
    const auto it = std::lower_bound(offsets.begin(), offsets.end(), offset);
    if (it == offsets.end())
      return width;
    return lefts[static_cast<size_t>(it - offsets.begin())];
  }
};

// Lays out text[from, to), both on character boundaries of valid UTF-8.
void Measure(cairo_scaled_font_t* font, const std::string& text, int from, int to, CRun& run) {
  run = CRun();
  run.end = from;
  if (font == nullptr || to <= from)
    return;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      font, 0, 0, text.data() + from, to - from, &glyphs, &count, nullptr, nullptr, nullptr);
  if (status != CAIRO_STATUS_SUCCESS || count <= 0) {
    cairo_glyph_free(glyphs);
    return;
  }
  // One glyph per character: fonts without shaping tables map code points
  // one to one.
  run.glyphs.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  int offset = from;
  // Bytes of the form 10xxxxxx continue a character and are skipped, so the three bytes 61 C3 A9
  // give two entries, at from and from + 1.
  for (int i = 0; i < count && offset < to; ++i) {
    run.offsets.push_back(offset);
    run.lefts.push_back(run.glyphs[static_cast<size_t>(i)].x);
    ++offset;
    while (offset < to && (static_cast<unsigned char>(text[static_cast<size_t>(offset)]) & 0xC0) == 0x80)
      ++offset;
  }
  // Glyphs without a character are dropped so that glyphs, offsets and lefts stay the same length
  // and share one index. Since count is above zero and the range is not empty, back() has an
  // element.
  run.glyphs.resize(run.offsets.size());
  cairo_text_extents_t last{};
  cairo_scaled_font_glyph_extents(font, &run.glyphs.back(), 1, &last);
  run.end = offset;
  run.width = run.glyphs.back().x + last.x_advance;
}

int SliceEnd(const CLineEditor& editor, int from, int bytes) {
  const int size = static_cast<int>(editor.GetText().size());
  if (from + bytes >= size)
    return size;
  return editor.BoundaryAtOrBefore(from + bytes);
}

// The characters from `from` on, up to and including the first one that
// reaches past the width.
void MeasureVisible(cairo_scaled_font_t* font, const CLineEditor& editor, int from, double width, CRun& run) {
  const int size = static_cast<int>(editor.GetText().size());
  // Each round measures again from the start with twice the bytes: 512, then 1024, then 2048. An
  // empty run also ends the loop, since a font that lays out nothing gains nothing from more
  // bytes.
  for (int bytes = kSliceBytes;; bytes *= 2) {
    const int to = SliceEnd(editor, from, bytes);
    Measure(font, editor.GetText(), from, to, run);
    if (run.width > width || to >= size || run.offsets.empty())
      return;
  }
}

// The smallest offset whose text up to `to` fits in the width.
int FirstFitting(cairo_scaled_font_t* font, const CLineEditor& editor, int to, double width) {
  CRun run;
  for (int bytes = kSliceBytes;; bytes *= 2) {
    const int from = editor.BoundaryAtOrBefore(std::max(0, to - bytes));
    Measure(font, editor.GetText(), from, to, run);
    // The text from character i to the end is run.width - lefts[i] wide. With a run of 300 and a
    // width of 120, the first character whose left edge is at 180 or more is the answer; if not
    // even the last one fits, the result is the end offset itself.
    if (run.width > width) {
      for (size_t i = 0; i < run.offsets.size(); ++i)
        if (run.width - run.lefts[i] <= width)
          return run.offsets[i];
      return to;
    }
    if (from == 0 || run.offsets.empty())
      return from;
  }
}

}  // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value)
    : CMouseTarget(nullptr),
      CKeyboardTarget(nullptr),
      m_value(&value),
      m_textColor(Graphics::CColor::FromPacked(static_cast<uint32_t>(GetSystemColor(kSystemColorText)))),
      m_backgroundColor(
          Graphics::CColor::FromPacked(static_cast<uint32_t>(GetSystemColor(kSystemColorTextBackground)))),
      m_editBackgroundColor(m_backgroundColor) {
  m_value->GetValueChangedEvent().AddListener(&m_valueListener);
  if (CCursor* beam = CCursor::CreateStandard(kCursorIBeam)) {
    SetCursor(beam);
    delete beam;
  }
  SetSize(Core::C2DSize(75, 23));
  SetAcceptsFocus(true);
  m_editor.SetText(m_value->GetValue());
}

CTextEditBoxBase::~CTextEditBoxBase() {
  // A box that goes mid-edit still ends the gesture it began.
  EndEditing();
  m_value->GetValueChangedEvent().RemoveListenerAll(&m_valueListener);
  delete m_font;
  m_font = nullptr;
}

bool CTextEditBoxBase::CreateNative(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView()))
    return false;
  m_editor.SetText(m_value->GetValue());
  m_firstVisible = 0;
  m_modified = false;
  ScrollToCaret();
  CWidget::RequestRedraw();
  return m_view != nullptr;
}

void CTextEditBoxBase::RequestRedraw() {
  CWidget::RequestRedraw();
  // The flag keeps a redraw asked for during the sync from starting another. Methods that change
  // the editor call CWidget::RequestRedraw instead, because this override would replace text not
  // yet written back with the value's.
  if (m_updating)
    return;
  m_updating = true;
  SyncFromValue();
  m_updating = false;
}

void CTextEditBoxBase::SyncFromValue() {
  const char* text = m_value->GetValue();
  // The value's text goes through an editor of its own, so that both sides of the comparison have
  // been treated alike by SetText. Equal texts return early, which leaves caret and selection as
  // they are.
  CLineEditor shown;
  shown.SetText(text);
  if (shown.GetText() == m_editor.GetText())
    return;
  m_editor.SetText(text);
  ScrollToCaret();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::OnTextEdited() {
  if (!m_editing) {
    m_editing = true;
    m_value->BeginCapture();
  }
  m_modified = true;
  ScrollToCaret();
  CWidget::RequestRedraw();
  if (m_changeOnType)
    m_value->SetValue(m_editor.GetText().c_str());
}

void CTextEditBoxBase::EndEditing() {
  if (!m_editing)
    return;
  // Each flag is cleared before the calls out that follow it, so that a nested EndEditing returns
  // at once and the capture is closed a single time.
  m_editing = false;
  if (m_modified) {
    m_modified = false;
    m_value->SetValue(m_editor.GetText().c_str());
  }
  // Whether or not anything was written: a gesture left open keeps a host
  // parameter touched.
  m_value->EndCapture();
}

void CTextEditBoxBase::DiscardEdit() {
  m_modified = false;
  if (m_editing) {
    m_editing = false;
    m_value->EndCapture();
  }
  m_editor.SetText(m_value->GetValue());
  m_firstVisible = 0;
  ScrollToCaret();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::OnNativeDestroyed(const INativeEvent& event) {
  EndEditing();
  CWidget::OnNativeDestroyed(event);
}

void CTextEditBoxBase::SelectAll() {
  m_editor.SelectAll();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::SetBordered(bool bordered) {
  m_bordered = bordered;
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& color) {
  if (color == m_textColor)
    return;
  m_textColor = color;
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& color) {
  if (color == m_backgroundColor)
    return;
  m_backgroundColor = color;
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::SetEditBackgroundColor(const Graphics::CColor& color) {
  if (color != m_editBackgroundColor)
    m_editBackgroundColor = color;
}

void CTextEditBoxBase::SetFont(const Graphics::IFont* font) {
  delete m_font;
  m_font = font != nullptr ? font->Clone() : nullptr;
  ScrollToCaret();
  CWidget::RequestRedraw();
}

// The caller owns the font returned and must release it, which FontPtr does at each use. A font
// object without a native font falls back to the system one.
Graphics::NativeFont CTextEditBoxBase::AcquireFont() const {
  if (m_font != nullptr)
    if (Graphics::NativeFont native = m_font->GetNativeFont())
      return Graphics::Retain(native);
  return Graphics::GetSystemUIFont();
}

int CTextEditBoxBase::TextAreaWidth() const { return std::max(1, GetSize().width - 2 * kInset); }

void CTextEditBoxBase::ScrollToCaret() {
  FontPtr font(AcquireFont(), &Graphics::Release);
  const double width = TextAreaWidth();
  const int caret = m_editor.GetCaret();
  // A caret left of the view becomes the first visible character. One beyond the right edge moves
  // the start forward just enough to fit the text up to the caret. Otherwise the start stays,
  // unless the text has shortened, so small caret moves do not shift the text.
  m_firstVisible = std::min(m_editor.BoundaryAtOrBefore(m_firstVisible), caret);
  CRun run;
  MeasureVisible(font.get(), m_editor, m_firstVisible, width, run);
  if (run.XOf(caret) > width || (caret >= run.end && run.width > width))
    m_firstVisible = FirstFitting(font.get(), m_editor, caret, width);
  else if (m_firstVisible > 0 && run.end >= static_cast<int>(m_editor.GetText().size()) && run.width < width)
    // Shortened: the end comes back to the right edge.
    m_firstVisible = FirstFitting(font.get(), m_editor, static_cast<int>(m_editor.GetText().size()), width);
}

int CTextEditBoxBase::OffsetAtX(int x) {
  const int local = x - kInset;
  // A drag past the left edge yields the character before the first visible one, so each drag
  // event scrolls by one character.
  if (local < 0)
    return m_editor.PreviousBoundary(m_firstVisible);
  FontPtr font(AcquireFont(), &Graphics::Release);
  CRun run;
  MeasureVisible(font.get(), m_editor, m_firstVisible, TextAreaWidth(), run);
  for (size_t i = 0; i < run.offsets.size(); ++i) {
    const double right = i + 1 < run.lefts.size() ? run.lefts[i + 1] : run.width;
    // The nearer edge of the character wins: with one from 10 to 18, x = 17 is local 13 and falls
    // before it, x = 18 is local 14 and falls after it.
    if (local < (run.lefts[i] + right) / 2)
      return run.offsets[i];
  }
  return run.end;
}

void CTextEditBoxBase::Draw(const CX11NativeEvent& message) {
  cairo_t* context = message.context;
  if (context == nullptr || m_view == nullptr)
    return;
  const Core::C2DSize size = GetViewBounds(m_view).size;
  const bool focused = HasFocus();
  cairo_save(context);
  cairo_rectangle(context, 0, 0, size.width, size.height);
  SetSource(context, m_backgroundColor);
  cairo_fill(context);
  if (m_bordered) {
    cairo_rectangle(context, 0.5, 0.5, size.width - 1, size.height - 1);
    SetSource(context, focused ? kFocusFrame : kFrame);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
  }
  FontPtr font(AcquireFont(), &Graphics::Release);
  if (font == nullptr) {
    cairo_restore(context);
    return;
  }
  cairo_font_extents_t metrics{};
  cairo_scaled_font_extents(font.get(), &metrics);
  // Centres the line and rounds down to a whole pixel: height 23 with ascent 11 and descent 3
  // gives 4.5 + 11 = 15.5, so 15.
  const double baseline = std::floor((size.height - (metrics.ascent + metrics.descent)) / 2 + metrics.ascent);
  const double width = TextAreaWidth();
  CRun run;
  MeasureVisible(font.get(), m_editor, m_firstVisible, width, run);
  // Two pixels wider than the text area on each side, so the caret at the very end of a full line
  // is not cut off.
  cairo_rectangle(context, kInset - 2, 1, width + 4, size.height - 2);
  cairo_clip(context);
  cairo_translate(context, kInset, baseline);
  cairo_set_scaled_font(context, font.get());
  const double top = -metrics.ascent, height = metrics.ascent + metrics.descent;
  SetSource(context, IsEnabled() ? m_textColor : Graphics::CColor::FromPacked(kDisabledText));
  cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  if (focused && m_editor.HasSelection()) {
    // The selection is limited to the measured run, and one that lies wholly outside it comes out
    // with no width. The same glyphs are then drawn again, clipped to the selection, so selected
    // text keeps its exact position.
    const double left = run.XOf(std::max(m_editor.GetSelectionStart(), m_firstVisible));
    const double right = run.XOf(std::min(m_editor.GetSelectionEnd(), run.end));
    if (right > left) {
      cairo_rectangle(context, left, top, right - left, height);
      cairo_clip(context);
      SetSource(context, kSelection);
      cairo_paint(context);
      SetSource(context, kSelectedText);
      cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
  } else if (focused && m_editor.GetCaret() >= m_firstVisible && m_editor.GetCaret() <= run.end) {
    cairo_rectangle(context, std::floor(run.XOf(m_editor.GetCaret())), top, 1, height);
    SetSource(context, m_textColor);
    cairo_fill(context);
  }
  cairo_restore(context);
}

bool CTextEditBoxBase::Copy() {
  if (!m_editor.HasSelection())
    return false;
  const std::string selected = m_editor.GetSelectedText();
  System::CClipboard& clipboard = System::CClipboard::GetInstance();
  return clipboard.Open() &&
         clipboard.SetData(selected.data(), static_cast<int>(selected.size()), System::kClipboardTypeUTF8Text);
}

bool CTextEditBoxBase::Cut() {
  // Text is deleted only once the clipboard has taken it, so a failed copy loses nothing.
  if (!Copy())
    return false;
  m_editor.DeleteSelection();
  OnTextEdited();
  return true;
}

bool CTextEditBoxBase::Paste() {
  System::CClipboard& clipboard = System::CClipboard::GetInstance();
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(System::kClipboardTypeUTF8Text));
  if (data == nullptr || data->GetData() == nullptr || data->GetSize() <= 0)
    return false;
  // Text may come with or without its terminating zero; what follows a zero
  // is not text.
  const auto* bytes = static_cast<const char*>(data->GetData());
  const std::string text(bytes, strnlen(bytes, static_cast<size_t>(data->GetSize())));
  if (!m_editor.Insert(text.c_str()))
    return false;
  OnTextEdited();
  return true;
}

// Returns true for a key the box has used, even one that changed nothing, such as Backspace at the
// start of the text; false lets HandleNativeEvent pass it on to CallDefaultProc.
bool CTextEditBoxBase::HandleKeyDown(const CX11InputEvent& input) {
  const uint32_t modifiers = input.modifierFlags & (kX11ShiftFlag | kX11ControlFlag | kX11OptionFlag);
  const bool shift = (modifiers & kX11ShiftFlag) != 0;
  const bool control = (modifiers & kX11ControlFlag) != 0;
  switch (input.keysym) {
    case XK_Left: case XK_KP_Left:
      m_editor.MoveLeft(shift, control);
      break;
    case XK_Right: case XK_KP_Right:
      m_editor.MoveRight(shift, control);
      break;
    case XK_Home: case XK_KP_Home: case XK_Up: case XK_KP_Up:
      m_editor.MoveHome(shift);
      break;
    case XK_End: case XK_KP_End: case XK_Down: case XK_KP_Down:
      m_editor.MoveEnd(shift);
      break;
    case XK_BackSpace:
      if (m_editor.DeleteBackward())
        OnTextEdited();
      break;
    case XK_Delete: case XK_KP_Delete:
      if (m_editor.DeleteForward())
        OnTextEdited();
      break;
    default: {
      // Control alone with X, C, V or A: the editing shortcuts. Any other
      // combination (Control-Shift-C among them) is no shortcut and no text.
      if (modifiers == kX11ControlFlag && HasFocus()) {
        const char* key = input.charactersIgnoringModifiers;
        if (std::strcmp(key, "x") == 0)
          Cut();
        else if (std::strcmp(key, "c") == 0)
          Copy();
        else if (std::strcmp(key, "v") == 0)
          Paste();
        else if (std::strcmp(key, "a") == 0)
          SelectAll();
        else
          return false;
        break;
      }
      // Control codes, DEL and an empty string, whose first byte is 0, are no text. Lead bytes of
      // longer UTF-8 characters are above 0x7F and pass, which is why the byte is taken as
      // unsigned.
      const auto first = static_cast<unsigned char>(input.characters[0]);
      if (control || (modifiers & kX11OptionFlag) != 0 || first < 0x20 || first == 0x7F)
        return false;
      if (m_editor.Insert(input.characters))
        OnTextEdited();
      break;
    }
  }
  ScrollToCaret();
  CWidget::RequestRedraw();
  return true;
}

void CTextEditBoxBase::HandleNativeEvent(const CX11NativeEvent& message) {
  const CX11InputEvent* input = message.GetRawInput();
  if (input == nullptr || (input->type != kX11KeyDown && input->type != kX11KeyUp)) {
    CWidget::HandleNativeEvent(message);
    return;
  }
  const bool isReturn = input->keysym == XK_Return || input->keysym == XK_KP_Enter;
  if (input->type == kX11KeyDown) {
    if (input->keysym == XK_Escape && m_view != nullptr)
      m_escapeEvent.Notify();
    if (isReturn || input->keysym == XK_Tab || input->keysym == XK_ISO_Left_Tab) {
      // The edit ends here; the key goes on (Return to the default button).
      m_returnHeld = isReturn;
      EndEditing();
      CallDefaultProc(message);
      return;
    }
    if (!IsEnabled() || !HandleKeyDown(*input))
      CallDefaultProc(message);
    return;
  }
  if (isReturn) {
    CallDefaultProc(message);
    // One notification per press, on its release.
    if (m_returnHeld && m_view != nullptr) {
      // The flag is set by a Return press seen here and cleared by OnFocusLost, so a release whose
      // press went elsewhere, or that comes after focus has moved, notifies nobody. It is cleared
      // before Notify so that a listener cannot meet it still set. The view is tested after
      // CallDefaultProc, since passing the key on may have destroyed it.
      m_returnHeld = false;
      m_returnEvent.Notify();
    }
    return;
  }
  CallDefaultProc(message);
}

void CTextEditBoxBase::OnLeftButtonDown(const IMouseEvent& event) {
  if (!IsEnabled())
    return;
  m_dragging = true;
  m_editor.SetCaret(OffsetAtX(event.GetPosition().x), event.IsModifierKeyDown(kModifierShift));
  ScrollToCaret();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::OnMouseDrag(const IMouseEvent& event) {
  if (!m_dragging)
    return;
  // Passing true extends the selection, as Shift does on a press; the scroll afterwards carries
  // the view along when the pointer is outside the box.
  m_editor.SetCaret(OffsetAtX(event.GetPosition().x), true);
  ScrollToCaret();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::OnLeftButtonUp(const IMouseEvent&) { m_dragging = false; }

void CTextEditBoxBase::OnLeftDoubleClick(const IMouseEvent& event) {
  if (!IsEnabled())
    return;
  m_editor.SelectWordAt(OffsetAtX(event.GetPosition().x));
  ScrollToCaret();
  CWidget::RequestRedraw();
}

void CTextEditBoxBase::OnFocusGained(const IEvent&) { CWidget::RequestRedraw(); }

void CTextEditBoxBase::OnFocusLost(const IEvent&) {
  m_dragging = false;
  m_returnHeld = false;
  EndEditing();
  CWidget::RequestRedraw();
}

// The held value has to be built before the base that takes a reference to it, and has to outlive
// it: the base destructor may still write to it and removes its listener from it.
CTextEditBox::CTextEditBox() : THolder<DataModel::CCaptureText>(""), CTextEditBoxBase(GetHeld()) {}

CTextEditBox::~CTextEditBox() = default;

}  // namespace Vexlo::GUI::Widgets
