#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"

#include <algorithm>

namespace Vexlo::DataModel::GUIWidgets {

namespace {

using CHSV = CHSVColorGradient::CHSV;

CHSV ToHSV(const Graphics::CColor& color) {
  const int r = color.red, g = color.green, b = color.blue;
  const int maximum = std::max({r, g, b});
  const int minimum = std::min({r, g, b});
  CHSV hsv;
  if (maximum == 0)
    return hsv;
  const int d = maximum - minimum;
  hsv.value = maximum;
  hsv.saturation = static_cast<double>(d) / maximum;
  if (d == 0)
    return hsv;
  // Red wins a tie with green, green one with blue.
  if (r == maximum)
    hsv.hue = static_cast<double>(g - b) / d;
  else if (g == maximum)
    hsv.hue = static_cast<double>(b - r) / d + 2.0;
  else
    hsv.hue = static_cast<double>(r - g) / d + 4.0;
  if (hsv.hue < 0.0)
    hsv.hue += 6.0;
  return hsv;
}

// The sector table shared by the byte and the real forms; false for a hue
// outside 0..6, which leaves the output alone.
bool ToRGB(const CHSV& hsv, double v, double& red, double& green, double& blue) {
  if (hsv.saturation == 0.0) {
    red = green = blue = v;
    return true;
  }
  const double m = (1.0 - hsv.saturation) * v;
  const double span = v - m;
  const double h = hsv.hue;
  if (!(h > -1.0 && h < 6.0))  // also refuses NaN
    return false;
  switch (static_cast<int>(h)) {
    case 0: red = v, green = span * h + m, blue = m; return true;
    case 1: red = span * (2.0 - h) + m, green = v, blue = m; return true;
    case 2: red = m, green = v, blue = span * (h - 2.0) + m; return true;
    case 3: red = m, green = span * (4.0 - h) + m, blue = v; return true;
    case 4: red = span * (h - 4.0) + m, green = m, blue = v; return true;
    case 5: red = v, green = m, blue = span * (6.0 - h) + m; return true;
    default: return false;
  }
}

// Truncated toward zero; values outside a byte (only from t outside 0..1)
// are held at its ends, and NaN gives 0, so that the conversion stays
// defined.
uint8_t ToByte(double c) {
  if (!(c > 0.0))
    return 0;
  return static_cast<uint8_t>(c < 255.0 ? c : 255.0);
}

}  // namespace

void CHSVColorGradient::SetStartColor(const Graphics::CColor& color) { m_start = ToHSV(color); }

void CHSVColorGradient::SetEndColor(const Graphics::CColor& color) { m_end = ToHSV(color); }

CHSV CHSVColorGradient::At(double t) const {
  return {m_start.hue + (m_end.hue - m_start.hue) * t,
          m_start.saturation + (m_end.saturation - m_start.saturation) * t,
          m_start.value + (m_end.value - m_start.value) * t};
}

void CHSVColorGradient::GetColor(double t, Graphics::CColor& color) const {
  const CHSV hsv = At(t);
  double red, green, blue;
  if (!ToRGB(hsv, hsv.value, red, green, blue))
    return;
  color = Graphics::CColor(ToByte(red), ToByte(green), ToByte(blue));
}

void CHSVColorGradient::GetColorVector(CColorVector& color, double t) const {
  const CHSV hsv = At(t);
  double red, green, blue;
  if (!ToRGB(hsv, hsv.value * (1.0 / 255.0), red, green, blue))
    return;
  color = {red, green, blue};
}

}  // namespace Vexlo::DataModel::GUIWidgets
