#include "Vexlo/DataModel/GUIWidgets/Grid3D.h"

#include <GL/gl.h>

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Where an axis's lines go, as the three view positions of its range and
// default value and the spacing of its positions.
struct CAxisLines {
  float start;
  float end;
  float origin;
  double spacing;
};

// A vertex whose coordinate along the axis `along` is k and whose other
// two coordinates are given in axis order.
void Vertex(int along, float k, float first, float second) {
  switch (along) {
    case 0: glVertex3f(k, first, second); break;
    case 1: glVertex3f(first, k, second); break;
    default: glVertex3f(first, second, k); break;
  }
}

}  // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
                 const Objects::IConstParamInfo& z)
    : m_x(x), m_y(y), m_z(z) {
  for (Controls::CParamViewerConfig* axis : {&m_x, &m_y, &m_z})
    axis->GetChangedEvent().AddListener(m_changedListener);
}

C3DGrid::~C3DGrid() {
  for (Controls::CParamViewerConfig* axis : {&m_x, &m_y, &m_z})
    axis->GetChangedEvent().RemoveListenerAll(&m_changedListener);
}

// Every position of an axis draws two lines, one across each other axis's
// range in the plane where the remaining axis is at its origin. Positions
// run outward from the origin, first up to the range's end, then down to
// its start; a quarter step of slack keeps the last line of each side from
// being lost to rounding.
void C3DGrid::Draw() {
  const Controls::IParamViewerConfig* axes[3] = {&m_x, &m_y, &m_z};
  int counts[3];
  for (int a = 0; a < 3; ++a) {
    const int positions = axes[a]->GetViewPositionsCount();
    counts[a] = positions != -1 ? positions : 11;
    if (counts[a] <= 1)
      return;
  }
  CAxisLines lines[3];
  for (int a = 0; a < 3; ++a) {
    const double visible = axes[a]->GetVisiblePositionsCount();
    const double count = visible > 1.0 ? visible : counts[a];
    lines[a] = {static_cast<float>(axes[a]->GetRangeStartPosition(false)),
                static_cast<float>(axes[a]->GetRangeEndPosition(false)),
                static_cast<float>(axes[a]->GetDefaultPosition(false)), 1.0 / (count - 1.0)};
  }

  glColor4f(225.0f / 255.0f, 225.0f / 255.0f, 225.0f / 255.0f, GetOpacity());
  glBegin(GL_LINES);
  // The other two axes of each axis, in the order its two lines cross them.
  static constexpr int kAcross[3][2] = {{1, 2}, {0, 2}, {1, 0}};
  for (int a = 0; a < 3; ++a) {
    const CAxisLines& own = lines[a];
    const int b = kAcross[a][0], c = kAcross[a][1];
    const CAxisLines& first = lines[b];
    const CAxisLines& second = lines[c];
    const auto linesAt = [&](double position) {
      const float k = static_cast<float>(position);
      // Across b at c's origin, then across c at b's origin; the other two
      // coordinates go in axis order.
      const auto vertex = [&](float atB, float atC) {
        if (b < c)
          Vertex(a, k, atB, atC);
        else
          Vertex(a, k, atC, atB);
      };
      vertex(first.start, second.origin);
      vertex(first.end, second.origin);
      vertex(first.origin, second.start);
      vertex(first.origin, second.end);
    };
    const double d = own.spacing;
    for (double k = own.origin; k < own.end + d / 4; k += d)
      linesAt(k);
    for (double k = own.origin - d; k > own.start - d / 4; k -= d)
      linesAt(k);
  }
  glEnd();
}

}  // namespace Vexlo::DataModel::GUIWidgets
