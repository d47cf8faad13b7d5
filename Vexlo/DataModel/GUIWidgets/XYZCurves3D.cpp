/*
 * Samples two curve viewers in step and draws the result with immediate-mode OpenGL as a line in
 * space plus a band at half the opacity. A walker yields one point per step, and Draw runs it
 * twice over the same ranges. One listener hangs on both viewers, and it, the colour setter and
 * the count setter all end in NotifyChanged.
 */
#include "Vexlo/DataModel/GUIWidgets/XYZCurves3D.h"

#include <GL/gl.h>

namespace Vexlo::DataModel::GUIWidgets {

namespace {

struct CPoint3 {
  float x;
  float y;
  float z;
};

// Steps along both curves' x ranges at once, each by repeated addition.
class CCurvesWalk {
 public:
  // Count must be at least 2: the steps divide by count - 1 so that the first and last points fall
  // on the ends of each range, up to rounding. A range of 0 to 1 with 5 points steps by 0.25.
  CCurvesWalk(const Controls::ICurveViewer& first, const Controls::ICurveViewer& second, int count)
      : m_first(first), m_second(second) {
    const Controls::IParamViewerConfig& t = first.GetConstXViewerConfig();
    const Controls::IParamViewerConfig& u = second.GetConstXViewerConfig();
    m_t = t.GetRangeStartPosition(false);
    m_u = u.GetRangeStartPosition(false);
    m_tStep = (t.GetRangeEndPosition(false) - m_t) / (count - 1);
    m_uStep = (u.GetRangeEndPosition(false) - m_u) / (count - 1);
  }

  CPoint3 Next() {
    const CPoint3 point{static_cast<float>(m_first.GetViewValueAt(m_t, false)),
                        static_cast<float>(m_second.GetViewValueAt(m_u, false)),
                        static_cast<float>((m_t + m_u) / 2)};
    m_t += m_tStep;
    m_u += m_uStep;
    return point;
  }

 private:
  const Controls::ICurveViewer& m_first;
  const Controls::ICurveViewer& m_second;
  double m_t, m_u, m_tStep, m_uStep;
};

}  // namespace

C3DXYZCurves::C3DXYZCurves(const Controls::IConstCaptureCurve& first, const Controls::IConstCaptureCurve& second)
    : m_first(first), m_second(second) {
  m_first.GetChangedEvent().AddListener(m_changedListener);
  m_second.GetChangedEvent().AddListener(m_changedListener);
}

// The listener is declared after the viewers and so is destroyed before them; it must be off both
// events by then.
C3DXYZCurves::~C3DXYZCurves() {
  m_first.GetChangedEvent().RemoveListenerAll(&m_changedListener);
  m_second.GetChangedEvent().RemoveListenerAll(&m_changedListener);
}

void C3DXYZCurves::SetColor(const Graphics::CColor& color) {
  if (color == m_color)
    return;
  m_color = color;
  NotifyChanged();
}

void C3DXYZCurves::SetPositionsCount(int count) {
  if (count == m_positionsCount)
    return;
  m_positionsCount = count;
  NotifyChanged();
}

// The curve as segments, then the band as quads between each segment and
// its foot on the line through the default values; the points are walked
// again for the band instead of being stored.
void C3DXYZCurves::Draw() {
  const int n = m_positionsCount;
  if (n < 2)
    return;
  const float red = m_color.red / 255.0f, green = m_color.green / 255.0f, blue = m_color.blue / 255.0f;

  glBegin(GL_LINES);
  glColor4f(red, green, blue, GetOpacity());
  CCurvesWalk line(m_first, m_second, n);
  CPoint3 previous = line.Next();
  for (int i = 1; i < n; ++i) {
    const CPoint3 point = line.Next();
    glVertex3f(previous.x, previous.y, previous.z);
    glVertex3f(point.x, point.y, point.z);
    previous = point;
  }
  glEnd();

  glBegin(GL_QUADS);
  glColor4f(red, green, blue, GetOpacity() * 0.5f);
  const float footX = static_cast<float>(m_first.GetConstYViewerConfig().GetDefaultPosition(false));
  const float footY = static_cast<float>(m_second.GetConstYViewerConfig().GetDefaultPosition(false));
  // A fresh walk with the same count repeats the points of the line, so the band's edge lies on
  // it.
  CCurvesWalk band(m_first, m_second, n);
  previous = band.Next();
  for (int i = 1; i < n; ++i) {
    const CPoint3 point = band.Next();
    // The corners go around the quad: foot, curve, next curve, next foot. Swapping the last two
    // would make its sides cross.
    glVertex3f(footX, footY, previous.z);
    glVertex3f(previous.x, previous.y, previous.z);
    glVertex3f(point.x, point.y, point.z);
    glVertex3f(footX, footY, point.z);
    previous = point;
  }
  glEnd();
}

}  // namespace Vexlo::DataModel::GUIWidgets
