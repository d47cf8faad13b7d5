#pragma once
// Integer pixel geometry shared by graphics, widgets, layout and skins.
// The y axis points down: a rectangle's origin is its top-left corner, and
// it covers x <= px < x + width, y <= py < y + height.

#include <cstdint>

namespace Vexlo::Core {

class C2DPoint {
 public:
  C2DPoint() = default;
  C2DPoint(int32_t x, int32_t y) : x(x), y(y) {}

  bool IsDifferentFrom(const C2DPoint& other) const { return x != other.x || y != other.y; }
  void Offset(const C2DPoint& by) {
    x += by.x;
    y += by.y;
  }

  // Getter and setter pairs that skins bind to.
  int32_t GetX() const { return x; }
  int32_t GetY() const { return y; }
  void SetX(int32_t value) { x = value; }
  void SetY(int32_t value) { y = value; }

  int32_t x = 0;
  int32_t y = 0;
};

// A displacement, kept apart from positions so that the two do not mix.
class C2DVector {
 public:
  C2DVector() = default;
  C2DVector(int32_t x, int32_t y) : x(x), y(y) {}

  void SetFromVector(const C2DVector& other) {
    x = other.x;
    y = other.y;
  }
  bool IsDifferentFrom(const C2DVector& other) const { return x != other.x || y != other.y; }
  void Negate() {
    x = -x;
    y = -y;
  }

  int32_t GetX() const { return x; }
  int32_t GetY() const { return y; }
  void SetX(int32_t value) { x = value; }
  void SetY(int32_t value) { y = value; }

  int32_t x = 0;
  int32_t y = 0;
};

class C2DSize {
 public:
  C2DSize() = default;
  C2DSize(int32_t width, int32_t height) : width(width), height(height) {}

  bool IsEqualTo(const C2DSize& other) const {
    return width == other.width && height == other.height;
  }
  bool IsDifferentFrom(const C2DSize& other) const { return !IsEqualTo(other); }

  // Getter and setter pairs that skins bind to.
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  void SetWidth(int32_t value) { width = value; }
  void SetHeight(int32_t value) { height = value; }

  int32_t width = 0;
  int32_t height = 0;
};

class C2DRectangle {
 public:
  C2DRectangle() = default;
  C2DRectangle(const C2DPoint& origin, const C2DSize& size) : origin(origin), size(size) {}
  // Both corners are inside the rectangle.
  C2DRectangle(const C2DPoint& topLeft, const C2DPoint& bottomRight);
  C2DRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
      : origin(x, y), size(width, height) {}

  void Offset(const C2DPoint& by) { origin.Offset(by); }
  // Turns a negative width or height into the same span with a positive one.
  void Normalize();
  // The common part; empty (zero extent) when the two do not overlap.
  C2DRectangle GetIntersection(const C2DRectangle& other) const;
  // Cuts other out of this rectangle when what remains is still one
  // rectangle; otherwise leaves it as it is. Negative extents end as 0.
  void Exclude(const C2DRectangle& other);
  bool Contains(const C2DPoint& point) const;

  C2DPoint origin;
  C2DSize size;
};

// Two floats of a drawing transform or a float coordinate array.
class C2DFloatPair {
 public:
  C2DFloatPair() = default;
  C2DFloatPair(float x, float y) : x(x), y(y) {}

  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace Vexlo::Core
