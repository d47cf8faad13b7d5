// Text on the cairo surface: one line per call, measured with the font's own
// metrics (advance, ascent, descent) and drawn from its baseline.
#include <cmath>

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/IFont.h"
#include "Vexlo/Graphics/NativeFont.h"
#include "Vexlo/Graphics/NumericCasts.h"
#include "Vexlo/Graphics/TextMeasure.h"
#include "Vexlo/Graphics/Utf8.h"

namespace Vexlo::Graphics {

namespace {

struct CLine {
  double advance = 0;
  double ascent = 0;
  double descent = 0;
  double inkHeight = 0;
};

// The font's native font when the text can be drawn with it.
NativeFont DrawableFont(const IFont* font, const char* text) {
  // Cairo keeps an error on a scaled font or context once it has been given malformed UTF-8, so
  // bad text is stopped here first.
  if (font == nullptr || !IsValidUtf8(text))
    return nullptr;
  return font->GetNativeFont();
}

CLine MeasureLine(NativeFont font, const char* text) {
  cairo_font_extents_t fontExtents;
  cairo_text_extents_t textExtents;
  cairo_scaled_font_extents(font, &fontExtents);
  cairo_scaled_font_text_extents(font, text, &textExtents);
  return CLine{textExtents.x_advance, fontExtents.ascent, fontExtents.descent, textExtents.height};
}

float AngleOf(const IFont* font) {
  const float angle = font != nullptr ? font->GetAngle() : 0.0f;
  return std::isnan(angle) ? 0.0f : angle;
}

// |cos| and |sin| of the angle, in single precision.
void TurnOf(float angle, double& c, double& s) {
  // Without their signs the two values serve all four quadrants: 30 and 150 degrees each give
  // about 0.866 and 0.5.
  const float r = angle * (1.0f / 180.0f) * static_cast<float>(M_PI);
  c = std::fabs(std::cos(r));
  s = std::fabs(std::sin(r));
}

}  // namespace

Core::C2DSize GetTextLineExtent(const IFont* font, const char* text) {
  // No text has no extent: the font is not looked up for it (a new label
  // is measured empty for every setting made before its text).
  if (text == nullptr || text[0] == 0)
    return {};
  NativeFont native = DrawableFont(font, text);
  if (native == nullptr)
    return {};
  const CLine line = MeasureLine(native, text);
  return Core::C2DSize(CeilToInt(line.advance), CeilToInt(line.ascent + line.descent));
}

Core::C2DSize GetTurnedTextSize(const IFont* font, const Core::C2DSize& extent) {
  const float angle = AngleOf(font);
  if (angle == 0.0f)
    return extent;
  double c, s;
  TurnOf(angle, c, s);
  const double w = static_cast<float>(extent.width);
  const double h = static_cast<float>(extent.height);
  // The bounding box of the turned line, rounded to nearest: 100 x 20 at 30 degrees gives 86.6 +
  // 10 + 0.5, so 97 wide, and 50 + 17.3 + 0.5, so 67 high.
  return Core::C2DSize(TruncToInt(w * c + h * s + 0.5), TruncToInt(w * s + h * c + 0.5));
}

// Loads the font state that ShowLine draws with. The context's own transform is left alone, so
// turned text keeps its rotation. The last call governs shapes such as the underline; text
// smoothing comes from the font options.
void CDrawSurface::SelectFont(NativeFont font, bool antiAlias) {
  cairo_matrix_t matrix;
  cairo_scaled_font_get_font_matrix(font, &matrix);
  cairo_set_font_face(m_context, cairo_scaled_font_get_font_face(font));
  cairo_set_font_matrix(m_context, &matrix);
  cairo_set_font_options(m_context, GetTextFontOptions(antiAlias));
  cairo_set_antialias(m_context, antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawSurface::ShowLine(NativeFont font, const char* text, double x, double baseline,
                            double advance) {
  UsePen();
  cairo_new_path(m_context);
  cairo_move_to(m_context, x, baseline);
  cairo_show_text(m_context, text);
  if (m_font->IsUnderline()) {
    double offset, thickness;
    GetUnderlineMetrics(font, offset, thickness);
    // Showing text leaves a current point behind; a new path keeps the fill to the underline
    // alone.
    cairo_new_path(m_context);
    cairo_rectangle(m_context, x, baseline + offset, advance, thickness);
    cairo_fill(m_context);
  }
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& topLeft) {
  NativeFont font = DrawableFont(m_font, text);
  if (font == nullptr || m_context == nullptr || text[0] == 0)
    return;
  const CLine line = MeasureLine(font, text);
  if (!m_transparent)
    FillRectangle(Core::C2DRectangle(
        topLeft, Core::C2DSize(CeilToInt(line.advance), CeilToInt(line.ascent + line.descent))));
  CNativeDrawing drawing(*this);
  // Not saved: the anti-aliasing stays set on the context afterwards.
  SelectFont(font, m_font->GetQuality() != IFontDescription::kNoAntiAliasQuality);
  // Cairo draws from the baseline, so top 10 and ascent 12 put it at 22. The font's angle is not
  // applied in this overload.
  ShowLine(font, text, topLeft.x, topLeft.y + line.ascent, line.advance);
}

void CDrawSurface::DrawText(const char* text, const Core::C2DRectangle& box,
                            const CTextFormat& format) {
  NativeFont font = DrawableFont(m_font, text);
  if (font == nullptr || m_context == nullptr || !format.IsSingleLine())
    return;
  // Painted before the empty-text test, so an empty string still fills its box.
  if (!m_transparent)
    FillRectangle(box);
  if (text[0] == 0)
    return;
  const CLine line = MeasureLine(font, text);
  CNativeDrawing drawing(*this);
  const ESource source = m_source;
  cairo_save(m_context);
  cairo_translate(m_context, box.origin.x, box.origin.y);
  const double w = box.size.width;
  const double h = box.size.height;
  double width = w;
  double height = h;
  const float angle = AngleOf(m_font);
  if (angle != 0.0f) {
    double c, s;
    TurnOf(angle, c, s);
    // Turning W x H gives w = W*c + H*s and h = W*s + H*c. Solving for W and H divides by c*c -
    // s*s, which vanishes at 45 degrees. At 30 degrees, w 96.6 and h 67.3 give W = (83.7 - 33.7) /
    // 0.5 = 100 and H = 20.
    if (std::fabs(c - s) >= 1e-6) {
      // The unturned box whose turned bounding box is w x h.
      width = (w * c - h * s) / (c * c - s * s);
      height = (h * c - w * s) / (c * c - s * s);
    } else {
      // With c equal to s only the sum W + H = h / c is known, so the ink height stands for H: h
      // 100 and ink 10 give W = 141.4 - 10 = 131.4.
      height = line.inkHeight;
      width = h / c - height;
    }
    // Brings a small negative angle into range, -90 becoming 270. Each branch moves the origin to
    // where the line's top left corner must lie for the turned box to fill w x h; at 90 degrees
    // that is the bottom left.
    const double a = std::fmod(static_cast<double>(360.0f + angle), 360.0);
    if (a <= 90)
      cairo_translate(m_context, 0, s * width);
    else if (a <= 180)
      cairo_translate(m_context, c * width, h);
    else if (a <= 270)
      cairo_translate(m_context, w, h - s * width);
    else
      cairo_translate(m_context, w - c * width, 0);
    // Comes after the translation, whose offsets run along the unturned axes. Positive cairo
    // angles turn clockwise with y downwards, so the minus makes font angles counterclockwise.
    cairo_rotate(m_context, -angle * (1.0 / 180.0) * M_PI);
  }
  // Measured in the unturned box: height 30, ascent 12 and descent 4 give 12 for top, 26 for
  // bottom and 19 for the middle.
  double baseline;
  if (format.vAlign == Core::Align::kTop)
    baseline = line.ascent;
  else if (format.vAlign == Core::Align::kBottom)
    baseline = height - line.descent;
  else
    baseline = (height - line.ascent - line.descent) * 0.5 + line.ascent;
  // A line wider than the box gets a negative x: width 80 and advance 100 give -20 right-aligned
  // and -10 centred.
  double x;
  if (format.hAlign == Core::Align::kLeft)
    x = 0;
  else if (format.hAlign == Core::Align::kRight)
    x = width - line.advance;
  else
    x = (width - line.advance) * 0.5;
  SelectFont(font, m_font->GetQuality() != IFontDescription::kNoAntiAliasQuality);
  ShowLine(font, text, x, baseline, line.advance);
  cairo_restore(m_context);
  m_source = source;  // the restore brought the earlier source back
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text) {
  return GetTurnedTextSize(m_font, GetTextLineExtent(text));
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text, const CTextFormat& format) {
  return format.IsSingleLine() ? GetTextSize(text) : Core::C2DSize();
}

Core::C2DSize CDrawSurface::GetTextLineExtent(const char* text) {
  return Graphics::GetTextLineExtent(m_font, text);
}

// The int is ignored. A null font means the surface's current font, or an empty size when there is
// no surface. A given font is set only between the save and the restore.
Core::C2DSize MeasureText(const char* text, const CTextFormat& format, int, const IFont* font,
                          IDrawSurface* surface) {
  if (surface == nullptr) {
    // What a scratch bitmap's surface would answer, without making one.
    if (!format.IsSingleLine())
      return {};
    return GetTurnedTextSize(font, GetTextLineExtent(font, text));
  }
  surface->SaveState();
  if (font != nullptr)
    surface->SetFont(*font);
  const Core::C2DSize size = surface->GetTextSize(text, format);
  surface->RestoreState();
  return size;
}

}  // namespace Vexlo::Graphics
