#include "Vexlo/Graphics/TextDrawer.h"

#include <cstring>

#include "Vexlo/Graphics/FontManager.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/IFont.h"
#include "Vexlo/Graphics/TextAbbreviation.h"
#include "Vexlo/Graphics/TextMeasure.h"
#include "Vexlo/Graphics/Utf8.h"

namespace Vexlo::Graphics {

namespace {

const char* const kEllipsisText = "...";

int WidthOf(IDrawSurface& surface, const char* text) { return surface.GetTextSize(text).width; }

// Keeps the longest start of the text, in whole characters, that fits
// alone (or followed by "..."). A start of a text is never wider than the
// text (advances are not negative, and turning the extent keeps the order),
// so the longest one is found by halving instead of one measure per dropped
// character. The empty start always counts as fitting: with the ellipsis it
// gives "..." even where that does not fit.
Core::CCharString FitTextStart(IDrawSurface& surface, const char* text, int width, bool ellipsis) {
  Core::CCharString probe;
  const auto fits = [&](int length) {
    probe.Truncate(0);
    probe.AppendChars(text, length);
    if (ellipsis)
      probe.AppendText(kEllipsisText);
    return WidthOf(surface, probe.GetString()) <= width;
  };
  // Byte lengths: lo fits (or is 0), hi does not. Each probe is cut back to
  // a character start, which keeps the test monotonic.
  int lo = 0;
  int hi = static_cast<int>(std::strlen(text));
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(GetUtf8CharacterStart(text, mid)))
      lo = mid;
    else
      hi = mid;
  }
  Core::CCharString shown;
  shown.AppendChars(text, GetUtf8CharacterStart(text, lo));
  if (ellipsis)
    shown.AppendText(kEllipsisText);
  return shown;
}

// Abbreviations of ever shorter target lengths, the first that fits; nothing
// is kept between repaints.
Core::CCharString FitAbbreviation(IDrawSurface& surface, const char* text, int width) {
  Core::CCharString copy(text);
  while (copy.GetLength() > 0) {
    copy = AbbreviateText(text, copy.GetLength() - 1);
    if (WidthOf(surface, copy.GetString()) <= width)
      break;
  }
  return copy;
}

}  // namespace

Core::CCharString FitTextToWidth(IDrawSurface& surface, const char* text, int width, int mode) {
  using namespace TextTruncation;
  if ((mode != kTruncate && mode != kEllipsis && mode != kAbbreviate) || text == nullptr ||
      WidthOf(surface, text) <= width)
    return Core::CCharString(text);
  if (mode == kAbbreviate)
    return FitAbbreviation(surface, text, width);
  return FitTextStart(surface, text, width, mode == kEllipsis);
}

CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& source, const IFont* font)
    : m_source(source), m_font(font != nullptr ? font->Clone() : GetDefaultSharedFont().Clone()) {
  m_source.GetValueChangedEvent().AddListener(m_textChanged);
  ApplyAutoSize();
}

CTextDrawer::~CTextDrawer() {
  m_source.GetValueChangedEvent().RemoveListenerAll(&m_textChanged);
  delete m_font;
}

void CTextDrawer::SetFont(const IFont& font) {
  // Cloned before the held copy goes: the font given may be that copy.
  IFont* copy = font.Clone();
  delete m_font;
  m_font = copy;
  InvalidateAll();
  ApplyAutoSize();
}

void CTextDrawer::SetTextFormat(const CTextFormat& format) {
  m_format = format;
  InvalidateAll();
  ApplyAutoSize();
}

void CTextDrawer::SetTextColor(const CColor& color) {
  if (color.IsEqualTo(m_textColor))
    return;
  m_textColor = color;
  InvalidateAll();
}

void CTextDrawer::SetBackgroundColor(const CColor& color) {
  if (color.IsEqualTo(m_background))
    return;
  m_background = color;
  InvalidateAll();
}

void CTextDrawer::SetTransparent(bool transparent) {
  if (transparent == m_transparent)
    return;
  m_transparent = transparent;
  InvalidateAll();
}

void CTextDrawer::SetAutoSize(bool autoSize) { SetAutoSizeFlags(autoSize, autoSize); }

void CTextDrawer::SetAutoSizeFlags(bool width, bool height) {
  if (width == m_autoWidth && height == m_autoHeight)
    return;
  m_autoWidth = width;
  m_autoHeight = height;
  ApplyAutoSize();
}

void CTextDrawer::SetTruncationMode(int mode) {
  if (mode == m_mode)
    return;
  m_mode = mode;
  InvalidateAll();
}

Core::C2DSize CTextDrawer::ComputeTextSize(int widthLimit, IDrawSurface* surface) const {
  return MeasureText(m_source.GetValue(), m_format, widthLimit, m_font, surface);
}

void CTextDrawer::ApplyAutoSize() {
  if (!m_autoWidth && !m_autoHeight)
    return;
  const Core::C2DSize current = GetSize();
  Core::C2DSize size = ComputeTextSize(m_autoWidth ? 0 : current.width, nullptr);
  if (!m_autoWidth)
    size.width = current.width;
  if (!m_autoHeight)
    size.height = current.height;
  SetSize(size);
}

void CTextDrawer::OnTextChanged() {
  InvalidateAll();
  ApplyAutoSize();
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) const {
  const Core::C2DRectangle box(Core::C2DPoint(), GetSize());
  surface.SaveState();
  surface.SetPenColor(m_textColor);  // the surface draws text with the pen
  surface.SetFont(*m_font);
  if (!m_transparent) {
    surface.SetFillColor(m_background);
    surface.FillRectangle(box);
  }
  // The background is down already: the line goes on it as on a
  // transparent surface, instead of the box being filled a second time.
  surface.SetTransparent(true);
  const char* source = m_source.GetValue();
  if (m_mode == TextTruncation::kNone || source == nullptr) {
    surface.DrawText(source, box, m_format);
  } else {
    const Core::CCharString text = FitTextToWidth(surface, source, box.size.width, m_mode);
    surface.DrawText(text.GetString(), box, m_format);
  }
  surface.RestoreState();
}

}  // namespace Vexlo::Graphics
