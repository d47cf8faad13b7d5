#pragma once
// A bitmap surface that writes down the calls drawables make on it before
// drawing them, for checks that pixels alone cannot make (a call that draws
// nothing, the order of the calls, the parts of an image drawn, the exact
// coordinates of lines and points).

#include <sstream>
#include <string>
#include <vector>

#include "Vexlo/Graphics/BitmapSurface.h"

namespace TestSupport {

using Vexlo::Core::C2DFloatPair;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::Core::C2DVector;

struct CImagePart {
  C2DPoint source;
  C2DPoint destination;
  C2DSize size;
};

// One line, polyline or set of points, in the coordinates it was given
// (whole pixels recorded as reals), with the pen colour it was drawn in.
struct CStroke {
  enum EKind { kLine, kPolyline, kPoints };
  EKind kind = kLine;
  bool real = false;
  std::vector<C2DFloatPair> points;
  Vexlo::Graphics::CColor pen;
};

struct CStretch {
  C2DRectangle source;
  C2DRectangle destination;
};

class CRecordingSurface : public Vexlo::Graphics::CBitmapSurface {
 public:
  using CColor = Vexlo::Graphics::CColor;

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
  void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
    Record(CStroke::kLine, false, {Real(from), Real(to)});
    CNested nested(m_depth);
    CBitmapSurface::DrawLine(from, to);
  }
  void DrawLine(const C2DFloatPair& from, const C2DFloatPair& to) override {
    Record(CStroke::kLine, true, {from, to});
    CNested nested(m_depth);
    CBitmapSurface::DrawLine(from, to);
  }
  void DrawPolyline(const C2DPoint* points, int count) override {
    Record(CStroke::kPolyline, false, Reals(points, count));
    CNested nested(m_depth);
    CBitmapSurface::DrawPolyline(points, count);
  }
  void DrawPolyline(const C2DFloatPair* points, int count) override {
    Record(CStroke::kPolyline, true, std::vector<C2DFloatPair>(points, points + count));
    CNested nested(m_depth);
    CBitmapSurface::DrawPolyline(points, count);
  }
  void DrawPoints(const C2DPoint* points, int count) override {
    Record(CStroke::kPoints, false, Reals(points, count));
    CNested nested(m_depth);
    CBitmapSurface::DrawPoints(points, count);
  }
  void DrawPoints(const C2DFloatPair* points, int count) override {
    Record(CStroke::kPoints, true, std::vector<C2DFloatPair>(points, points + count));
    CNested nested(m_depth);
    CBitmapSurface::DrawPoints(points, count);
  }
  using CBitmapSurface::DrawPoint;
  void DrawImage(const Vexlo::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size) override {
    parts.push_back({source, destination, size});
    CBitmapSurface::DrawImage(image, source, destination, size);
  }
  void DrawImage(const Vexlo::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size, int alpha) override {
    parts.push_back({source, destination, size});
    CBitmapSurface::DrawImage(image, source, destination, size, alpha);
  }
  void StretchBitmap(const Vexlo::Graphics::IBitmap& bitmap, const C2DRectangle& source,
                     const C2DRectangle& destination) override {
    Log() << "StretchBitmap " << RectText(source) << " " << RectText(destination);
    stretches.push_back({source, destination});
    CBitmapSurface::StretchBitmap(bitmap, source, destination);
  }
  void DrawText(const char* text, const C2DRectangle& box, const Vexlo::Graphics::CTextFormat& format) override {
    Log() << "DrawText " << text;
    texts.push_back({text, C2DPoint(box.origin.x + m_origin.x, box.origin.y + m_origin.y), box.size});
    CBitmapSurface::DrawText(text, box, format);
  }
  using CBitmapSurface::DrawText;
  void Translate(const C2DVector& by) override {
    m_origin.x += by.x;
    m_origin.y += by.y;
    CBitmapSurface::Translate(by);
  }
  void SaveState() override {
    m_savedOrigins.push_back(m_origin);
    CBitmapSurface::SaveState();
  }
  void RestoreState() override {
    if (!m_savedOrigins.empty()) {
      m_origin = m_savedOrigins.back();
      m_savedOrigins.pop_back();
    }
    CBitmapSurface::RestoreState();
  }

  // Every call above but the strokes, in order.
  std::vector<std::string> calls;
  std::vector<CImagePart> parts;  // every DrawImage, in order
  std::vector<CStroke> strokes;
  std::vector<CStretch> stretches;
  // Boxed text with its box's top-left corner in the surface's own pixels
  // (the origin moved by Translate added).
  struct CText {
    std::string text;
    C2DPoint topLeft;
    C2DSize size;
  };
  std::vector<CText> texts;

  // "x,y,w,h", for messages and comparisons.
  static std::string RectText(const C2DRectangle& r) {
    return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," + std::to_string(r.size.width) +
           "," + std::to_string(r.size.height);
  }

 private:
  static C2DFloatPair Real(const C2DPoint& p) { return C2DFloatPair(float(p.x), float(p.y)); }
  static std::vector<C2DFloatPair> Reals(const C2DPoint* points, int count) {
    std::vector<C2DFloatPair> reals;
    for (int i = 0; i < count; ++i)
      reals.push_back(Real(points[i]));
    return reals;
  }
  // A polyline the base draws as lines is one stroke: the calls a call
  // makes on the surface itself are not written down.
  void Record(CStroke::EKind kind, bool real, std::vector<C2DFloatPair> points) {
    if (m_depth == 0)
      strokes.push_back({kind, real, std::move(points), GetPenColor()});
  }
  struct CNested {
    explicit CNested(int& depth) : depth(depth) { ++depth; }
    ~CNested() { --depth; }
    int& depth;
  };
  int m_depth = 0;
  // The origin as Translate moved it, kept here to give the texts' places.
  C2DVector m_origin;
  std::vector<C2DVector> m_savedOrigins;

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

}  // namespace TestSupport
