#pragma once
// A surface, a function of two variables, as a coloured mesh in a 3D view:
// x and y are the view positions of the surface's two axes, the height is
// the view position of its value, and each vertex takes the gradient's
// colour of that value. The mesh is sampled again at every draw.

#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"
#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"
#include "Vexlo/Graphics/Color.h"

namespace Vexlo::DataModel::GUIWidgets {

enum E3DDrawStyle { k3DDrawPoints = 0, k3DDrawWireframe = 1, k3DDrawSolid = 2 };

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase {
 public:
  // The surface is not owned; the skin rebinds the viewer later.
  explicit C3DColorSurface(const Controls::IConstCaptureSurface& surface);
  ~C3DColorSurface() override;

  void Draw() override;

  // The colours of the bottom and the top of the value range.
  void SetLowColor(const Graphics::CColor& color);
  void SetHighColor(const Graphics::CColor& color);
  const Graphics::CColor& GetLowColor() const { return m_low; }
  const Graphics::CColor& GetHighColor() const { return m_high; }
  // An E3DDrawStyle; any other value draws solid.
  void SetDrawStyle(int style);
  int GetDrawStyle() const { return m_drawStyle; }

  Controls::CSurfaceViewer& GetViewer() { return m_viewer; }

 private:
  void OnViewerChanged() { NotifyChanged(); }
  void ColorOf(double value, CColorVector& color) const;

  Controls::CSurfaceViewer m_viewer;
  Graphics::CColor m_low{0, 0, 0};
  Graphics::CColor m_high{255, 255, 255};
  CHSVColorGradient m_gradient;
  int m_drawStyle = k3DDrawSolid;
  // The previous column of the mesh; kept between draws so that drawing
  // does not allocate once the mesh size is known.
  std::vector<double> m_values;
  std::vector<CColorVector> m_colors;
  // The surface's y arguments of the rows.
  std::vector<double> m_rowArguments;
  Core::TCommand<C3DColorSurface> m_changedListener{this, &C3DColorSurface::OnViewerChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets
