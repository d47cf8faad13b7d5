#pragma once
// Solid images and a light widget whose hover and focus the tests set by
// hand, as the adapter's routing would.

#include <gtest/gtest.h>

#include <memory>

// GoogleTest before the X11 headers below, whose macros (None) clash with
// its names when a unity batch reads this header first.
#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

namespace ControlsTest {

using GraphicsTesting::Owned;

inline Owned<Vexlo::Graphics::ISharedImage> SolidImage(int width, int height, Vexlo::Graphics::CColor color) {
  Vexlo::Graphics::CDIBBitmap bitmap(Vexlo::Core::C2DSize(width, height), 32);
  Owned<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  surface->SetFillColor(color);
  surface->FillRectangle(Vexlo::Core::C2DRectangle(0, 0, width, height));
  surface.reset();
  return Owned<Vexlo::Graphics::ISharedImage>(dynamic_cast<Vexlo::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

class CPointEvent : public Vexlo::GUI::IMouseEvent {
 public:
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  Vexlo::Core::C2DPoint GetPosition() const override { return {}; }
  bool IsModifierKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
};

// Focus and capture of a widget without a host.
class CFocusManager : public Vexlo::GUI::IInputManager {
 public:
  Vexlo::GUI::ILightWidget* SetFocus(Vexlo::GUI::ILightWidget* widget) override {
    Vexlo::GUI::ILightWidget* previous = focus;
    focus = widget;
    return previous;
  }
  Vexlo::GUI::ILightWidget* GetFocus() override { return focus; }
  Vexlo::GUI::ILightWidget* SetCapture(Vexlo::GUI::ILightWidget*) override { return nullptr; }
  Vexlo::GUI::ILightWidget* GetCapture() override { return nullptr; }
  bool HasCapture(Vexlo::GUI::ILightWidget*) override { return false; }
  void ForgetWidget(Vexlo::GUI::ILightWidget* widget) override {
    if (focus == widget)
      focus = nullptr;
  }
  Vexlo::GUI::ILightWidget* focus = nullptr;
};

// A widget whose hover and focus the tests set as the adapter's routing
// would; its manager outlives it.
class CStateWidget : public Vexlo::GUI::LightWidgets::CGraphicsLightWidget {
 public:
  explicit CStateWidget(CFocusManager& manager)
      : CGraphicsLightWidget(new Vexlo::Graphics::C2DEmptyGraphics(false), true), m_manager(manager) {
    SetHost(nullptr, &manager);
  }
  void Hover(bool over) {
    CPointEvent event;
    if (over)
      GetLightMouseTarget()->OnMouseEnter(event);
    else
      GetLightMouseTarget()->OnMouseLeave(event);
  }
  void Focus(bool focus) {
    Vexlo::GUI::ILightWidget* self = this;
    m_manager.focus = focus ? self : nullptr;
    CPointEvent event;
    if (focus)
      GetLightKeyboardTarget()->OnFocusGained(event);
    else
      GetLightKeyboardTarget()->OnFocusLost(event);
  }

 private:
  CFocusManager& m_manager;
};

}  // namespace ControlsTest
