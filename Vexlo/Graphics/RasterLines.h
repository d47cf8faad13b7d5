#pragma once
// The software rasteriser's lines and points: hard-edged integer lines
// (Bresenham), anti-aliased float lines (Xiaolin Wu) and 2 x 2 float point
// splats, written into one of the pixel layouts of PixelLayouts.h. Segments
// are clipped (Cohen-Sutherland) to the device clip first, and every write
// is checked against it again: nothing is ever written outside.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Vexlo::Graphics {

// Inclusive device-pixel edges.
struct CDeviceClip {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = -1;
  int64_t bottom = -1;

  bool IsEmpty() const { return right < left || bottom < top; }
  bool Contains(int64_t x, int64_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

template <class L>
struct TRasterTarget {
  typename L::Unit* data;
  int stride;
  CDeviceClip clip;
  typename L::Pen pen;

  void Put(int64_t x, int64_t y) const {
    if (clip.Contains(x, y))
      L::Write(L::At(data, stride, static_cast<int>(x), static_cast<int>(y)), pen);
  }
  void Blend(int64_t x, int64_t y, int coverage) const {
    if (coverage <= 0 || !clip.Contains(x, y))
      return;
    L::Blend(L::At(data, stride, static_cast<int>(x), static_cast<int>(y)), pen,
             std::min(coverage, 255));
  }
};

namespace Detail {

// The line through (x1, y1) and (x2, y2) at y, and at x. Integer forms
// truncate toward zero, in 128 bits so that no product overflows.
inline int64_t XAt(int64_t y, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return x1 + static_cast<int64_t>(static_cast<__int128>(y - y1) * (x2 - x1) / (y2 - y1));
}
inline int64_t YAt(int64_t x, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return y1 + static_cast<int64_t>(static_cast<__int128>(x - x1) * (y2 - y1) / (x2 - x1));
}
inline double XAt(double y, double x1, double y1, double x2, double y2) {
  return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}
inline double YAt(double x, double x1, double y1, double x2, double y2) {
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

template <class T>
int OutCode(T x, T y, T left, T top, T right, T bottom) {
  int code = y > bottom ? 1 : (y < top ? 2 : 0);
  code |= x > right ? 4 : (x < left ? 8 : 0);
  return code;
}

}  // namespace Detail

// Cohen-Sutherland; false when nothing of the segment lies in the clip.
template <class T>
bool ClipSegment(T& x1, T& y1, T& x2, T& y2, const CDeviceClip& clip) {
  const T left = static_cast<T>(clip.left), top = static_cast<T>(clip.top);
  const T right = static_cast<T>(clip.right), bottom = static_cast<T>(clip.bottom);
  int code1 = Detail::OutCode(x1, y1, left, top, right, bottom);
  int code2 = Detail::OutCode(x2, y2, left, top, right, bottom);
  while (code1 != 0 || code2 != 0) {
    if ((code1 & code2) != 0)
      return false;
    const bool first = code1 != 0;
    const int code = first ? code1 : code2;
    T x, y;
    if (code & 1) {
      y = bottom;
      x = Detail::XAt(y, x1, y1, x2, y2);
    } else if (code & 2) {
      y = top;
      x = Detail::XAt(y, x1, y1, x2, y2);
    } else if (code & 4) {
      x = right;
      y = Detail::YAt(x, x1, y1, x2, y2);
    } else {
      x = left;
      y = Detail::YAt(x, x1, y1, x2, y2);
    }
    if (first) {
      x1 = x;
      y1 = y;
      code1 = Detail::OutCode(x1, y1, left, top, right, bottom);
    } else {
      x2 = x;
      y2 = y;
      code2 = Detail::OutCode(x2, y2, left, top, right, bottom);
    }
  }
  return true;
}

// Turns a segment so that x is its major axis (a 45 degree one is x-major)
// and runs from left to right; answers whether x and y were exchanged.
template <class T>
bool ToMajorAxis(T& x1, T& y1, T& x2, T& y2) {
  const bool yMajor = std::abs(y2 - y1) > std::abs(x2 - x1);
  if (yMajor) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return yMajor;
}

// Both end points are written; a zero-length segment writes one pixel. The
// pixels do not depend on the direction of the segment.
template <class L>
void DrawSolidLine(const TRasterTarget<L>& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!ClipSegment(x1, y1, x2, y2, target.clip))
    return;
  const bool yMajor = ToMajorAxis(x1, y1, x2, y2);
  const int64_t majorExtent = x2 - x1;
  const int64_t minorExtent = std::abs(y2 - y1);
  const int64_t step = y2 > y1 ? 1 : -1;
  int64_t error = majorExtent / 2;
  int64_t minor = y1;
  for (int64_t major = x1; major <= x2; ++major) {
    if (yMajor)
      target.Put(minor, major);
    else
      target.Put(major, minor);
    error -= minorExtent;
    if (error < 0) {
      minor += step;
      error += majorExtent;
    }
  }
}

// Xiaolin Wu's line from float device coordinates.
template <class L>
void DrawWuLine(const TRasterTarget<L>& target, double x1, double y1, double x2, double y2) {
  constexpr double kLargest = 3.4028235e38;
  for (double* c : {&x1, &y1, &x2, &y2})
    *c = std::isnan(*c) ? kLargest : std::clamp(*c, -kLargest, kLargest);
  if (!ClipSegment(x1, y1, x2, y2, target.clip))
    return;
  const bool yMajor = ToMajorAxis(x1, y1, x2, y2);
  // The limit of the second pixel of a column is the far edge across it.
  const int64_t limit = yMajor ? target.clip.right : target.clip.bottom;
  auto blend = [&](int64_t major, int64_t minor, int coverage) {
    if (yMajor)
      target.Blend(minor, major, coverage);
    else
      target.Blend(major, minor, coverage);
  };
  auto put = [&](int64_t major, int64_t minor) {
    if (yMajor)
      target.Put(minor, major);
    else
      target.Put(major, minor);
  };
  // Coverage values are worked out in the order 255 x a x b, then truncated.
  auto coverage = [](double c) { return static_cast<int>(std::clamp(c, 0.0, 255.0)); };

  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double gradient = dx == 0.0 ? 0.0 : dy / dx;

  const auto xe = static_cast<int64_t>(x1 + 0.5);
  const double ye = y1 + gradient * (static_cast<double>(xe) - x1);
  const double i = std::trunc(ye);
  const double f = ye - i;
  const double gap = static_cast<double>(xe) - (x1 + 0.5) + 1.0;
  blend(xe, static_cast<int64_t>(i), coverage(255.0 * (1.0 - f) * gap));
  if (static_cast<int64_t>(i) + 1 <= limit && coverage(255.0 * gap * f) != 0)
    blend(xe, static_cast<int64_t>(i) + 1, coverage(255.0 * gap * f));

  const auto xe2 = static_cast<int64_t>(x2 + 0.5);
  const double ye2 = y2 + gradient * (static_cast<double>(xe2) - x2);
  const double i2 = std::trunc(ye2);
  const double f2 = ye2 - i2;
  const double gap2 = (x2 + 0.5) - static_cast<double>(xe2);
  blend(xe2, static_cast<int64_t>(i2), coverage(255.0 * (1.0 - f2) * gap2));
  if (static_cast<int64_t>(i2) + 1 <= limit && coverage(255.0 * gap2 * f2) != 0)
    blend(xe2, static_cast<int64_t>(i2) + 1, coverage(255.0 * gap2 * f2));

  auto splitColumn = [&](int64_t x, double y) {
    const double row = std::trunc(y);
    const int p = coverage(255.0 * (y - row));
    if (p != 0)
      blend(x, static_cast<int64_t>(row) + 1, p);
    if (p != 255)
      blend(x, static_cast<int64_t>(row), 255 - p);
  };
  constexpr double kLevel = 1.0 / 255.0;
  if (std::abs(dy) >= kLevel) {
    double y = ye + gradient;
    for (int64_t x = xe + 1; x < xe2; ++x, y += gradient)
      splitColumn(x, y);
  } else if (std::abs(y1 - std::trunc(y1 + 0.5)) >= kLevel) {
    for (int64_t x = xe + 1; x < xe2; ++x)
      splitColumn(x, y1);
  } else {
    // Within 1/255 of a pixel row: a solid run.
    const auto row = static_cast<int64_t>(y1 + 0.5);
    for (int64_t x = xe + 1; x < xe2; ++x)
      put(x, row);
  }
}

// A float point shared out over the 2 x 2 pixels around it.
template <class L>
void DrawSplat(const TRasterTarget<L>& target, double x, double y) {
  const CDeviceClip& clip = target.clip;
  if (!(x >= static_cast<double>(clip.left) - 1.0 && x <= static_cast<double>(clip.right) + 1.0 &&
        y >= static_cast<double>(clip.top) - 1.0 && y <= static_cast<double>(clip.bottom) + 1.0))
    return;  // off the clip, not a number included
  const double xi = std::floor(x);
  const double yi = std::floor(y);
  const double fx = x - xi;
  const double fy = y - yi;
  const auto px = static_cast<int64_t>(xi);
  const auto py = static_cast<int64_t>(yi);
  auto coverage = [](double w) { return static_cast<int>(std::clamp(255.0 * w, 0.0, 255.0)); };
  target.Blend(px, py, coverage((1.0 - fx) * (1.0 - fy)));
  target.Blend(px + 1, py, coverage(fx * (1.0 - fy)));
  target.Blend(px, py + 1, coverage((1.0 - fx) * fy));
  target.Blend(px + 1, py + 1, coverage(fx * fy));
}

}  // namespace Vexlo::Graphics
