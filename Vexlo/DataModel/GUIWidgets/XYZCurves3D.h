#pragma once
// Two curves combined into one curve in space: at each step along both
// curves' x ranges, the first curve's value is x, the second curve's value
// is y, and the depth is the mean of the two arguments' view positions. A
// translucent band joins the curve to the line through both curves' default
// values.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"
#include "Vexlo/Graphics/Color.h"

namespace Vexlo::DataModel::GUIWidgets {

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase {
 public:
  // The curves are not owned; the skin rebinds the viewers later.
  C3DXYZCurves(const Controls::IConstCaptureCurve& first, const Controls::IConstCaptureCurve& second);
  ~C3DXYZCurves() override;

  void Draw() override;

  void SetColor(const Graphics::CColor& color);
  const Graphics::CColor& GetColor() const { return m_color; }
  // Points along the curves; fewer than 2 draw nothing.
  void SetPositionsCount(int count);
  int GetPositionsCount() const { return m_positionsCount; }

  Controls::CCurveViewer& GetFirstViewer() { return m_first; }
  Controls::CCurveViewer& GetSecondViewer() { return m_second; }

 private:
  void OnViewerChanged() { NotifyChanged(); }

  Controls::CCurveViewer m_first;
  Controls::CCurveViewer m_second;
  Graphics::CColor m_color{0, 0, 0};
  int m_positionsCount = 1024;
  Core::TCommand<C3DXYZCurves> m_changedListener{this, &C3DXYZCurves::OnViewerChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets
