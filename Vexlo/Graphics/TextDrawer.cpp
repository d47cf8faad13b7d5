#include "Vexlo/Graphics/TextDrawer.h"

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

}  // namespace

// Re-measured once per removed character (or abbreviation step) at every
// repaint; nothing is kept between repaints.
Core::CCharString FitTextToWidth(IDrawSurface& surface, const char* text, int width, int mode) {
  using namespace TextTruncation;
  Core::CCharString shown(text);
  if (mode != kTruncate && mode != kEllipsis && mode != kAbbreviate)
    return shown;
  if (WidthOf(surface, shown.GetString()) <= width)
    return shown;
  Core::CCharString copy(shown);
  Core::CCharString probe;
  while (copy.GetLength() > 0) {
    int measured;
    if (mode == kAbbreviate) {
      copy = AbbreviateText(shown.GetString(), copy.GetLength() - 1);
      measured = WidthOf(surface, copy.GetString());
    } else {
      copy.Truncate(GetUtf8LengthWithoutLast(copy.GetString(), copy.GetLength()));
      if (mode == kEllipsis) {
        probe.AssignFrom(copy);
        probe.AppendText(kEllipsisText);
        measured = WidthOf(surface, probe.GetString());
      } else {
        measured = WidthOf(surface, copy.GetString());
      }
    }
    if (measured <= width)
      break;
  }
  if (mode == kEllipsis)
    copy.AppendText(kEllipsisText);
  return copy;
}

CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& source)
    : m_source(source), m_font(GetDefaultSharedFont().Clone()) {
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
  surface.SetTransparent(m_transparent);
  surface.SetFont(*m_font);
  if (!m_transparent) {
    surface.SetFillColor(m_background);
    surface.FillRectangle(box);
  }
  const Core::CCharString text = FitTextToWidth(surface, m_source.GetValue(), box.size.width, m_mode);
  surface.DrawText(text.GetString(), box, m_format);
  surface.RestoreState();
}

}  // namespace Vexlo::Graphics
