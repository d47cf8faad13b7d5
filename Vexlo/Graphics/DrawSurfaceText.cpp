#include "Vexlo/Graphics/DrawSurface.h"

namespace Vexlo::Graphics {

void CDrawSurface::DrawText(const char*, const Core::C2DPoint&) {}

void CDrawSurface::DrawText(const char*, const Core::C2DRectangle&, const CTextFormat&) {}

Core::C2DSize CDrawSurface::GetTextSize(const char* text) { return GetTextLineExtent(text); }

Core::C2DSize CDrawSurface::GetTextSize(const char* text, const CTextFormat& format) {
  return format.IsSingleLine() ? GetTextSize(text) : Core::C2DSize();
}

Core::C2DSize CDrawSurface::GetTextLineExtent(const char*) { return {}; }

}  // namespace Vexlo::Graphics
