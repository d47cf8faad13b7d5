#pragma once
// Light widgets for the suites: a colour fill (opaque or not) that records
// the target calls it receives, a host that records what the tree asks it
// to repaint, and a bitmap to paint trees on and read back.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TestWidgets.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::Core {
inline bool operator==(const C2DRectangle& a, const C2DRectangle& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}
inline void PrintTo(const C2DRectangle& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace Vexlo::Core

namespace GUITest {

// A fill whose transparency is chosen: a transparent one stands for a
// drawable with holes, such as an image with alpha.
class CLightFill : public CRecordingFill {
 public:
  CLightFill(uint32_t rgb, bool transparent)
      : CRecordingFill(Vexlo::Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                               static_cast<uint8_t>(rgb)),
                       true),
        transparent(transparent) {}
  bool IsTransparent() const override { return transparent; }
  // Inside its rectangle only, as an image is.
  bool HitTest(const Vexlo::Core::C2DPoint& p) const override {
    return p.x >= 0 && p.y >= 0 && p.x < GetSize().width && p.y < GetSize().height;
  }
  bool transparent;
};

// Records every call of its mouse and keyboard handlers: "Down 5,5",
// "Leave", "FocusGained" and the like.
class CLightRecorder : public Vexlo::GUI::IMouseTarget, public Vexlo::GUI::IKeyboardTarget {
 public:
  std::vector<std::string> calls;

  static std::string At(const Vexlo::GUI::IMouseEvent& e) {
    return " " + std::to_string(e.GetPosition().x) + "," + std::to_string(e.GetPosition().y);
  }
  void OnLeftButtonDown(const Vexlo::GUI::IMouseEvent& e) override { calls.push_back("Down" + At(e)); }
  void OnLeftButtonUp(const Vexlo::GUI::IMouseEvent& e) override { calls.push_back("Up" + At(e)); }
  void OnLeftClick(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("Click"); }
  void OnLeftDoubleClick(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("Double"); }
  void OnRightButtonDown(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("RightDown"); }
  void OnRightButtonUp(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("RightUp"); }
  void OnRightClick(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("RightClick"); }
  void OnRightDoubleClick(const Vexlo::GUI::IMouseEvent&) override { calls.push_back("RightDouble"); }
  void OnMouseEnter(const Vexlo::GUI::IMouseEvent& e) override { calls.push_back("Enter" + At(e)); }
  void OnMouseMove(const Vexlo::GUI::IMouseEvent& e) override { calls.push_back("Move" + At(e)); }
  void OnMouseOver(const Vexlo::GUI::IMouseEvent&) override {}
  void OnMouseLeave(const Vexlo::GUI::IEvent&) override { calls.push_back("Leave"); }
  void OnMouseDrag(const Vexlo::GUI::IMouseEvent& e) override { calls.push_back("Drag" + At(e)); }
  void OnMouseWheel(const Vexlo::GUI::IMouseWheelEvent& e) override {
    calls.push_back("Wheel " + std::to_string(e.GetDelta()));
  }
  void OnKeyDown(const Vexlo::GUI::IKeyEvent& e) override { calls.push_back("Key " + std::to_string(e.GetCharacter())); }
  void OnKeyUp(const Vexlo::GUI::IKeyEvent&) override {}
  void OnOtherKeyEvent(const Vexlo::GUI::IKeyEvent&) override {}
  bool AcceptsKey(const Vexlo::GUI::IKeyEvent&) override { return true; }
  void OnFocusGained(const Vexlo::GUI::IEvent&) override { calls.push_back("FocusGained"); }
  void OnFocusLost(const Vexlo::GUI::IEvent&) override { calls.push_back("FocusLost"); }
};

class CFillLightWidget : public Vexlo::GUI::CLightWidget {
 public:
  CFillLightWidget(uint32_t rgb, const Vexlo::Core::C2DRectangle& frame, bool transparent = false)
      : fill(rgb, transparent) {
    fill.SetSize(frame.size);
    SetPosition(frame.origin);
    ConnectGraphics();
  }
  ~CFillLightWidget() override { DisconnectGraphics(); }
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &fill; }
  Vexlo::GUI::IMouseTarget* GetMouseTarget() override { return &recorder; }
  Vexlo::GUI::IKeyboardTarget* GetKeyboardTarget() override { return &recorder; }
  const std::vector<std::string>& Calls() const { return recorder.calls; }
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(recorder.calls);
    return calls;
  }

  CLightFill fill;
  CLightRecorder recorder;
};

// A native widget that is never created: shown, and recording the
// rectangles its tree asks it to repaint. It answers as if its view were
// open (the tree works out its damage then) unless told otherwise.
class CRecordingHost : public Vexlo::GUI::CCustomWidget {
 public:
  void InvalidateRect(const Vexlo::Core::C2DRectangle& r) override { repaints.push_back(r); }
  bool IsCreated() const override { return viewOpen; }
  std::vector<Vexlo::Core::C2DRectangle> repaints;
  bool viewOpen = true;
};

// A mouse event at a point, without a native message behind it.
class CPlainMouseEvent : public Vexlo::GUI::IMouseEvent {
 public:
  explicit CPlainMouseEvent(const Vexlo::Core::C2DPoint& p) : m_p(p) {}
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  Vexlo::Core::C2DPoint GetPosition() const override { return m_p; }
  bool IsModifierKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }

 private:
  Vexlo::Core::C2DPoint m_p;
};

class CPlainWheelEvent : public Vexlo::GUI::IMouseWheelEvent {
 public:
  explicit CPlainWheelEvent(int delta) : m_delta(delta) {}
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  int GetDelta() const override { return m_delta; }
  bool IsModifierKeyDown(int) const override { return false; }

 private:
  int m_delta;
};

// A 32-bit canvas to paint a tree on, read back as 0xRRGGBB and alpha.
class CCanvas {
 public:
  CCanvas(int width, int height, uint32_t background = 0x000000) : bitmap(Vexlo::Core::C2DSize(width, height), 32) {
    std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFillColor(Vexlo::Graphics::CColor(static_cast<uint8_t>(background >> 16),
                                                  static_cast<uint8_t>(background >> 8),
                                                  static_cast<uint8_t>(background)));
    surface->FillRectangle(Vexlo::Core::C2DRectangle(0, 0, width, height));
  }
  void Paint(Vexlo::Graphics::I2DGraphics& graphics, const Vexlo::Graphics::ISimple2DRegion* region = nullptr) {
    std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
    graphics.Draw(*surface, region);
  }
  // Premultiplied BGRA in memory.
  const uint8_t* At(int x, int y) const {
    return bitmap.GetData() + static_cast<ptrdiff_t>(y) * bitmap.GetSize().width * 4 + x * 4;
  }
  uint32_t Rgb(int x, int y) const {
    const uint8_t* p = At(x, y);
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
  }
  int Alpha(int x, int y) const { return At(x, y)[3]; }

  Vexlo::Graphics::CDIBBitmap bitmap;
};

}  // namespace GUITest
