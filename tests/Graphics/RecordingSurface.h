#pragma once
// A bitmap surface that writes down the calls drawables make on it before
// drawing them, for checks that pixels alone cannot make (a call that draws
// nothing, the order of the calls, the parts of an image drawn).

#include <sstream>
#include <string>
#include <vector>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/BitmapSurface.h"

namespace GraphicsTesting {

struct CImagePart {
  C2DPoint source;
  C2DPoint destination;
  C2DSize size;
};

class CRecordingSurface : public Vexlo::Graphics::CBitmapSurface {
public:
  explicit CRecordingSurface(Vexlo::Graphics::IBitmap& bitmap)
      : CBitmapSurface(Vexlo::Graphics::Retain(bitmap.GetNativeContext())) {}

  void SetTransparent(bool transparent) override {
    Log() << "SetTransparent " << transparent;
    CBitmapSurface::SetTransparent(transparent);
  }
  void SetPenColor(const CColor& c) override {
    Log() << "SetPenColor " << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    CBitmapSurface::SetPenColor(c);
  }
  void SetPenWidth(int width) override {
    Log() << "SetPenWidth " << width;
    CBitmapSurface::SetPenWidth(width);
  }
  void DrawRectangle(const C2DRectangle& r) override {
    Log() << "DrawRectangle " << RectText(r);
    CBitmapSurface::DrawRectangle(r);
  }
  void FillRectangle(const C2DRectangle& r) override {
    Log() << "FillRectangle " << RectText(r);
    CBitmapSurface::FillRectangle(r);
  }
  void DrawImage(const Vexlo::Graphics::IImage& image, const C2DPoint& source,
                 const C2DPoint& destination, const C2DSize& size) override {
    parts.push_back({source, destination, size});
    CBitmapSurface::DrawImage(image, source, destination, size);
  }
  void DrawImage(const Vexlo::Graphics::IImage& image, const C2DPoint& source,
                 const C2DPoint& destination, const C2DSize& size, int alpha) override {
    parts.push_back({source, destination, size});
    CBitmapSurface::DrawImage(image, source, destination, size, alpha);
  }
  void DrawText(const char* text, const C2DRectangle& box,
                const Vexlo::Graphics::CTextFormat& format) override {
    Log() << "DrawText " << text;
    CBitmapSurface::DrawText(text, box, format);
  }
  using CBitmapSurface::DrawText;

  std::vector<std::string> calls;
  std::vector<CImagePart> parts;  // every DrawImage, in order

private:
  // One entry per call, written when the returned stream goes.
  struct CEntry {
    explicit CEntry(std::vector<std::string>& calls) : calls(calls) {}
    ~CEntry() { calls.push_back(out.str()); }
    template <class T>
    CEntry& operator<<(const T& value) {
      out << value;
      return *this;
    }
    std::vector<std::string>& calls;
    std::ostringstream out;
  };
  CEntry Log() { return CEntry(calls); }
};

}  // namespace GraphicsTesting
