#pragma once
// The XY zoom pad: dragging a rectangle on it zooms the plots into that
// rectangle by writing zoom and offset parameters that the skin binds to the
// plots' axes; a right click, or a left click with the reset key, resets
// them. Like the XY pad it writes the pointer's place into two parameters.
// It draws nothing but the selection rectangle.

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
 public:
  CGUIXYZoomSelectorGraphics() = default;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

  // Repaints the old rectangle, then the new one, when anything changed.
  void SetSelection(const Core::C2DPoint& position, const Core::C2DSize& size);
  Core::C2DRectangle GetSelection() const { return Core::C2DRectangle(m_position, m_outline.GetSize()); }
  void SetColor(const Graphics::CColor& color);
  const Graphics::CColor& GetColor() const { return m_outline.GetColor(); }

 private:
  Core::C2DPoint m_position;
  Graphics::C2DRectangleGraphics m_outline;
};

class CGUIXYZoomSelector;

// Zoom and offset controls are always handled in the order x zoom, y zoom,
// x offset, y offset.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
 public:
  CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector& pad);

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;

  // The modifier whose left click resets: 0 Option (Alt), 1 Shift, 2 Control.
  void SetResetModifierKeys(int modifier) { m_resetModifier = modifier; }
  int GetResetModifierKeys() const { return m_resetModifier; }
  bool IsDragging() const { return m_dragging; }

 private:
  template <class Operation>
  void ForEachZoomControl(Operation operation);
  void ApplyZoom(const Core::C2DPoint& release);

  CGUIXYZoomSelector& m_pad;
  Core::C2DPoint m_start;
  bool m_dragging = false;
  bool m_resetting = false;  // a right click under way
  int m_resetModifier = GUI::kModifierOption;
};

// Receives pointer events itself (hit testing stays on).
class CGUIXYZoomSelector : public GUI::CLightWidget {
 public:
  // The parameters are not owned; the skin rebinds the controls later.
  CGUIXYZoomSelector(Controls::ICaptureParam& xPosition, Controls::ICaptureParam& yPosition,
                     Controls::ICaptureParam& xZoom, Controls::ICaptureParam& yZoom,
                     Controls::ICaptureParam& xOffset, Controls::ICaptureParam& yOffset);
  ~CGUIXYZoomSelector() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }
  CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }
  CGUIXYZoomSelectorMouseControl& GetMouseControl() { return m_mouseControl; }

  Controls::CParamControl& GetXPositionControl() { return m_xPosition; }
  Controls::CParamControl& GetYPositionControl() { return m_yPosition; }
  Controls::CParamControl& GetXZoomControl() { return m_xZoom; }
  Controls::CParamControl& GetYZoomControl() { return m_yZoom; }
  Controls::CParamControl& GetXOffsetControl() { return m_xOffset; }
  Controls::CParamControl& GetYOffsetControl() { return m_yOffset; }

 private:
  Controls::CParamControl m_xPosition;
  Controls::CParamControl m_yPosition;
  Controls::CParamControl m_xZoom;
  Controls::CParamControl m_yZoom;
  Controls::CParamControl m_xOffset;
  Controls::CParamControl m_yOffset;
  CGUIXYZoomSelectorGraphics m_graphics;
  CGUIXYZoomSelectorMouseControl m_mouseControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
