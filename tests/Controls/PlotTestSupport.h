#pragma once
// What the plot tests share: a canvas whose surface records the calls the
// plots make, curves given as lambdas, and curve capture objects over a
// range in one call; surfaces given as lambdas.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "TestSupport/RecordingSurface.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace PlotTest {

using Vexlo::Core::C2DSize;

// A white 32-bit bitmap with a recording surface over it.
struct CPlotCanvas {
  CPlotCanvas(int width, int height) : bitmap(C2DSize(width, height), 32), surface(bitmap) {
    surface.SetFillColor(Vexlo::Graphics::CColor(255, 255, 255));
    surface.FillRectangle(Vexlo::Core::C2DRectangle(0, 0, width, height));
    surface.calls.clear();
  }
  Vexlo::Graphics::CDIBBitmap bitmap;
  TestSupport::CRecordingSurface surface;
};

// The stored word (alpha << 24 | red << 16 | green << 8 | blue) of a
// 32-bit bitmap's pixel.
inline uint32_t PixelAt(const Vexlo::Graphics::IBitmap& bitmap, int x, int y) {
  const int rowBytes = Vexlo::Graphics::GetContextBitmapRowBytes(bitmap.GetNativeContext());
  return *reinterpret_cast<const uint32_t*>(bitmap.GetData() + y * rowBytes + x * 4);
}

class CLambdaFunction : public Vexlo::Math::IFunction {
 public:
  explicit CLambdaFunction(std::function<double(double)> f) : m_f(std::move(f)) {}
  double GetValue(double x) const override { return m_f(x); }
  IFunction* Clone() const override { return new CLambdaFunction(m_f); }
  const char* GetTypeId() const override { return ""; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

 private:
  std::function<double(double)> m_f;
};

class CLambdaSurface : public Vexlo::Math::IBinaryFunction {
 public:
  explicit CLambdaSurface(std::function<double(double, double)> f) : m_f(std::move(f)) {}
  double GetValue(double x, double y) const override { return m_f(x, y); }
  IBinaryFunction* Clone() const override { return new CLambdaSurface(m_f); }
  const char* GetTypeId() const override { return ""; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

 private:
  std::function<double(double, double)> m_f;
};

// A constant curve y = f(x), both axes real over 0..1 unless changed.
struct CCurve {
  explicit CCurve(std::function<double(double)> f) : function(std::move(f)), capture(&function) {
    auto& info = capture.GetInfo();
    SetRange(info.EditXInfo(), 0, 1);
    SetRange(info.EditYInfo(), 0, 1);
  }
  static void SetRange(Vexlo::DataModel::Objects::CParamInfo& info, double minimum, double maximum,
                       unsigned type = 2, double defaultValue = 0) {
    info.SetType(type);
    info.SetMinValue(minimum);
    info.SetMaxValue(maximum);
    info.SetDefaultValue(defaultValue);
  }
  CLambdaFunction function;
  Vexlo::DataModel::Objects::CConstCaptureCurve capture;
};

}  // namespace PlotTest
