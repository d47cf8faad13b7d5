#pragma once
// The low-to-high colour blend of colour scales and colour maps. It blends
// through the HSV model, hue as a plain number, so that a gradient between
// two saturated colours runs through the hues between them (red to blue
// passes yellow, green and cyan) instead of through muddy mixtures.

#include "Vexlo/Graphics/Color.h"

namespace Vexlo::DataModel::GUIWidgets {

// A colour as three reals 0..1, for drawing code that takes real colours.
struct CColorVector {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

class CHSVColorGradient {
 public:
  // Black to white.
  CHSVColorGradient() = default;

  void SetStartColor(const Graphics::CColor& color);
  void SetEndColor(const Graphics::CColor& color);
  // The colour at t (0 the start, 1 the end; not clamped). A t outside 0..1
  // that takes the hue out of 0..6 leaves color as it was.
  void GetColor(double t, Graphics::CColor& color) const;
  void GetColorVector(CColorVector& color, double t) const;

  // Hue in sectors of 60 degrees (0 red .. 6), saturation 0..1, value 0..255.
  struct CHSV {
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
  };
  const CHSV& GetStart() const { return m_start; }
  const CHSV& GetEnd() const { return m_end; }

 private:
  CHSV At(double t) const;

  CHSV m_start{0.0, 0.0, 0.0};
  CHSV m_end{0.0, 0.0, 255.0};
};

}  // namespace Vexlo::DataModel::GUIWidgets
