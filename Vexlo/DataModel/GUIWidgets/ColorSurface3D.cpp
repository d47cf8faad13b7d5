#include "Vexlo/DataModel/GUIWidgets/ColorSurface3D.h"

#include <GL/gl.h>

#include <algorithm>

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Samples along an axis: its positions when it has any, else 128.
int SamplesAlong(const Controls::IParamViewerConfig& axis) {
  const int positions = axis.GetViewPositionsCount();
  return positions != -1 ? positions : 128;
}

// The step between samples: one visible position of a stepped axis, else
// an equal share of one view unit.
double StepAlong(const Controls::IParamViewerConfig& axis, int samples) {
  const double visible = axis.GetVisiblePositionsCount();
  return 1.0 / (visible > 1.0 ? visible - 1.0 : samples - 1.0);
}

GLenum PolygonModeOf(int style) {
  switch (style) {
    case k3DDrawPoints: return GL_POINT;
    case k3DDrawWireframe: return GL_LINE;
    default: return GL_FILL;
  }
}

}  // namespace

C3DColorSurface::C3DColorSurface(const Controls::IConstCaptureSurface& surface) : m_viewer(surface) {
  m_viewer.GetChangedEvent().AddListener(m_changedListener);
}

C3DColorSurface::~C3DColorSurface() { m_viewer.GetChangedEvent().RemoveListenerAll(&m_changedListener); }

void C3DColorSurface::SetLowColor(const Graphics::CColor& color) {
  if (color == m_low)
    return;
  m_low = color;
  m_gradient.SetStartColor(color);
  NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& color) {
  if (color == m_high)
    return;
  m_high = color;
  m_gradient.SetEndColor(color);
  NotifyChanged();
}

void C3DColorSurface::SetDrawStyle(int style) {
  if (style == m_drawStyle)
    return;
  m_drawStyle = style;
  NotifyChanged();
}

// Heights leave the value range freely; colours stop at its ends.
void C3DColorSurface::ColorOf(double value, CColorVector& color) const {
  m_gradient.GetColorVector(color, std::clamp(value, 0.0, 1.0));
}

// Walks the mesh column by column, keeping only the previous column's
// values and colours: each quad joins two samples of the previous column
// to the two beside them in the new one.
void C3DColorSurface::Draw() {
  const Controls::IParamViewerConfig& xAxis = m_viewer.GetConstXViewerConfig();
  const Controls::IParamViewerConfig& yAxis = m_viewer.GetConstYViewerConfig();
  const int nx = SamplesAlong(xAxis), ny = SamplesAlong(yAxis);
  if (nx < 2 || ny < 2)
    return;
  const double dx = StepAlong(xAxis, nx), dy = StepAlong(yAxis, ny);
  const double alpha = GetOpacity();
  const auto vertex = [alpha](double x, double y, double z, const CColorVector& color) {
    glColor4d(color.red, color.green, color.blue, alpha);
    glVertex3d(x, y, z);
  };

  glPolygonMode(GL_FRONT_AND_BACK, PolygonModeOf(m_drawStyle));
  glBegin(GL_QUADS);
  m_values.resize(static_cast<size_t>(ny));
  m_colors.resize(static_cast<size_t>(ny));
  m_rowArguments.resize(static_cast<size_t>(ny));
  const double x0 = xAxis.GetRangeStartPosition(false), y0 = yAxis.GetRangeStartPosition(false);
  // The value at view position (x, y), as the viewer answers it, with the
  // rows' arguments mapped once per draw and each column's once: every
  // column samples the same rows.
  const Math::IBinaryFunction& function = m_viewer.GetSurface().GetValue();
  const Controls::IParamViewerConfig& zAxis = m_viewer.GetConstZViewerConfig();
  const auto valueAt = [&](double xArgument, int j) {
    return zAxis.ValueToPosition(function.GetValue(xArgument, m_rowArguments[j]), false);
  };
  double y = y0;
  for (int j = 0; j < ny; ++j, y += dy)
    m_rowArguments[j] = yAxis.PositionToValue(y);
  const double x0Argument = xAxis.PositionToValue(x0);
  for (int j = 0; j < ny; ++j) {
    m_values[j] = valueAt(x0Argument, j);
    ColorOf(m_values[j], m_colors[j]);
  }
  double xPrevious = x0;
  for (int i = 1; i < nx; ++i) {
    const double x1 = xPrevious + dx;
    const double x1Argument = xAxis.PositionToValue(x1);
    y = y0;
    double value = valueAt(x1Argument, 0);
    CColorVector color;
    ColorOf(value, color);
    for (int j = 0; j + 1 < ny; ++j) {
      const double yNext = y + dy;
      const double nextValue = valueAt(x1Argument, j + 1);
      CColorVector nextColor;
      ColorOf(nextValue, nextColor);
      vertex(xPrevious, y, m_values[j], m_colors[j]);
      vertex(x1, y, value, color);
      vertex(x1, yNext, nextValue, nextColor);
      vertex(xPrevious, yNext, m_values[j + 1], m_colors[j + 1]);
      m_values[j] = value;
      m_colors[j] = color;
      value = nextValue;
      color = nextColor;
      y = yNext;
    }
    m_values[ny - 1] = value;
    m_colors[ny - 1] = color;
    xPrevious = x1;
  }
  glEnd();
}

}  // namespace Vexlo::DataModel::GUIWidgets
