#pragma once
// The engine side of a custom widget: the light widget that hosts it, draws
// through its graphics and hands it mouse and keyboard events before its
// own handling.

#include <memory>

#include "Vexlo/AppEngine/CustomWidget.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::AppEngine {

// Draws, hit-tests and sizes through the custom widget's graphics; without
// graphics it draws nothing, is transparent and never hits.
class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  explicit CCustomWidgetGraphics(ICustomWidget& widget) : m_widget(widget) {}
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;
  // The custom graphics are told every size the layout gives (raised to
  // 0); only a different size is stored and notified.
  void SetSize(const Core::C2DSize& size) override;

 private:
  ICustomWidget& m_widget;
};

// Each event goes to the custom target first; what it does not handle goes
// on to the light widget's own handling.
class CCustomWidgetMouseHandler : public GUI::CMouseTarget {
 public:
  CCustomWidgetMouseHandler(GUI::IMouseTarget* own, ICustomWidget& widget) : CMouseTarget(own), m_widget(widget) {}
  void OnLeftButtonDown(const GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& e) override;
  void OnLeftClick(const GUI::IMouseEvent& e) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& e) override;
  void OnRightButtonDown(const GUI::IMouseEvent& e) override;
  void OnRightButtonUp(const GUI::IMouseEvent& e) override;
  void OnRightClick(const GUI::IMouseEvent& e) override;
  void OnRightDoubleClick(const GUI::IMouseEvent& e) override;
  void OnMouseEnter(const GUI::IMouseEvent& e) override;
  void OnMouseMove(const GUI::IMouseEvent& e) override;
  void OnMouseOver(const GUI::IMouseEvent& e) override;
  void OnMouseLeave(const GUI::IEvent& e) override;
  void OnMouseDrag(const GUI::IMouseEvent& e) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& e) override;

 private:
  ICustomWidget& m_widget;
};

// Keys as the mouse; the focus changes always reach the light widget's own
// handling too, so that its focus state stays right.
class CCustomWidgetKeyboardHandler : public GUI::CKeyboardTarget {
 public:
  CCustomWidgetKeyboardHandler(GUI::IKeyboardTarget* own, ICustomWidget& widget)
      : CKeyboardTarget(own), m_widget(widget) {}
  void OnKeyDown(const GUI::IKeyEvent& e) override;
  void OnKeyUp(const GUI::IKeyEvent& e) override;
  bool AcceptsKey(const GUI::IKeyEvent& e) override;
  void OnFocusGained(const GUI::IEvent& e) override;
  void OnFocusLost(const GUI::IEvent& e) override;

 private:
  ICustomWidget& m_widget;
};

class CCustomWidgetWrapper : public GUI::CLightWidget, public IAppGuiNotifier, public Core::IDisconnect {
 public:
  // Takes the widget over.
  explicit CCustomWidgetWrapper(ICustomWidget* widget);
  // The custom widget goes first.
  ~CCustomWidgetWrapper() override;
  CCustomWidgetWrapper(const CCustomWidgetWrapper&) = delete;
  CCustomWidgetWrapper& operator=(const CCustomWidgetWrapper&) = delete;

  ICustomWidget* GetCustomWidget() const { return m_widget.get(); }

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboard; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouse; }

  // IAppGuiNotifier: repaints that rectangle.
  void Invalidate(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // The custom widget forgets what it attached to.
  void Disconnect() override;

 private:
  std::unique_ptr<ICustomWidget> m_widget;
  CCustomWidgetGraphics m_graphics;
  CCustomWidgetMouseHandler m_mouse;
  CCustomWidgetKeyboardHandler m_keyboard;
};

}  // namespace Vexlo::AppEngine
