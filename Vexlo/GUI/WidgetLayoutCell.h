#pragma once
// Layout cells that tie a widget to the layout tree: once arranged, the
// cell's rectangle becomes the widget's frame, and the cell's children are
// laid out inside the widget, from its own top-left corner. The cell does
// not observe its widget: the widget's size reaches the layout only as the
// cell's requested size.

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::GUI {

class CWindow;

class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
  // The widget (not owned) exists already: its size is read here.
  CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);

  // The widget shows only while this flag is on and the cell and every
  // ancestor cell are displayed.
  virtual void SetVisible(bool visible);
  virtual bool GetVisible() const { return m_visible; }
  // The light widget inside whose host the native widget is placed.
  void SetOwner(ILightWidget* owner) { m_owner = owner; }

  void UpdateSize() override;
  void Arrange(const Core::C2DPoint& position, const Core::C2DPoint& relativePosition) override;
  void SetRequestedSize(const Core::C2DSize& size) override;

private:
  IWidget* m_widget;
  ILightWidget* m_owner = nullptr;
  bool m_requestedSizeSet = false;
  bool m_visible;
};

class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
  CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);

  virtual void SetVisible(bool visible);
  virtual bool GetVisible() const { return m_visible; }

  void UpdateSize() override;
  void Arrange(const Core::C2DPoint& position, const Core::C2DPoint& relativePosition) override;
  void SetRequestedSize(const Core::C2DSize& size) override;

private:
  ILightWidget* m_widget;
  bool m_requestedSizeSet = false;
  bool m_visible;
};

// The point (in the light widget's coordinates) in screen coordinates,
// through the host widget; unchanged without a host.
void LightWidgetToScreen(ILightWidget& widget, Core::C2DPoint& point);
Core::C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget);

// Lays a window's content out from its root cell and gives the window the
// content's size. The cells re-measure only while their layout is on:
// switched on, the rows shown or hidden since tell their parents up to the
// root. Off again afterwards, so that the window's own resizing does not
// lay it out.
void RelayoutWindowContent(CWindow& window, CWidgetLayoutCell* root);

}  // namespace Vexlo::GUI
