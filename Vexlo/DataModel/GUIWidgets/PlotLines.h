#pragma once
// Lines of the plots drawn in pieces: a curve undefined somewhere (a sample
// that is not finite) shows a gap there instead of a stroke to nowhere.

#include <vector>

#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

// Collects the points of one piece; Break draws it (two points at least)
// and starts the next one.
template <class Point>
class CBrokenLine {
 public:
  CBrokenLine(Graphics::IDrawSurface& surface, int capacity) : m_surface(surface) { m_points.reserve(capacity); }
  ~CBrokenLine() = default;
  CBrokenLine(const CBrokenLine&) = delete;
  CBrokenLine& operator=(const CBrokenLine&) = delete;

  void Add(const Point& point) { m_points.push_back(point); }
  void Break() {
    if (m_points.size() >= 2)
      m_surface.DrawPolyline(m_points.data(), static_cast<int>(m_points.size()));
    m_points.clear();
  }

 private:
  Graphics::IDrawSurface& m_surface;
  std::vector<Point> m_points;
};

}  // namespace Vexlo::DataModel::GUIWidgets
