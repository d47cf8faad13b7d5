/*
 * CColorWidget paints through the CRecordingFill it returns as its graphics, which notes each draw
 * before passing it to the real drawer. Built with ownTargets it also answers as its own mouse and
 * keyboard target, and its handlers turn events into short strings in calls, so a test compares
 * text and order. Without the flag the base class's targets answer and calls stays empty. Nothing
 * here resets the counters or the strings, so a test interested only in later events has to take a
 * reading first or clear them.
 */
#pragma once
// Widgets the GUI suites build their trees from: a colour fill, recording
// every target call it receives.

#include <string>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/Region.h"

namespace GUITest {

// Counts its runs: a listener for the events under test.
class CCount : public Vexlo::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// A colour fill that remembers what it was asked to repaint.
class CRecordingFill : public Vexlo::Graphics::CColorDrawer {
 public:
  using CColorDrawer::CColorDrawer;
  void Draw(Vexlo::Graphics::IDrawSurface& surface, const Vexlo::Graphics::ISimple2DRegion* region) const override {
    ++draws;
    // A null region is stored as a default rectangle; each draw overwrites the one before.
    lastRegion = region != nullptr ? region->GetBounds() : Vexlo::Core::C2DRectangle();
    CColorDrawer::Draw(surface, region);
  }
  // Mutable because Draw is const and still has to record.
  mutable int draws = 0;
  mutable Vexlo::Core::C2DRectangle lastRegion;
};

class CColorWidget : public Vexlo::GUI::CIsolationWidget,
                     private Vexlo::GUI::CMouseTarget,
                     private Vexlo::GUI::CKeyboardTarget {
 public:
  // The casts keep the low eight bits of each shift: 0xFF8040 gives 0xFF, then 0xFF80 cut to 0x80,
  // then 0x40.
  explicit CColorWidget(uint32_t rgb, bool ownTargets = false)
      : CMouseTarget(nullptr),
        CKeyboardTarget(nullptr),
        fill(Vexlo::Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                     static_cast<uint8_t>(rgb)),
             true),
        m_ownTargets(ownTargets) {}

  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &fill; }
  // The target bases are private, so the conversion to the interface works only inside the class;
  // callers get the target through here.
  Vexlo::GUI::IMouseTarget& GetMouseTarget() override {
    return m_ownTargets ? static_cast<Vexlo::GUI::IMouseTarget&>(*this) : CIsolationWidget::GetMouseTarget();
  }
  Vexlo::GUI::IKeyboardTarget& GetKeyboardTarget() override {
    return m_ownTargets ? static_cast<Vexlo::GUI::IKeyboardTarget&>(*this) : CIsolationWidget::GetKeyboardTarget();
  }

  Vexlo::GUI::CX11View* View() const { return static_cast<Vexlo::GUI::CX11View*>(GetNativeView()); }
  // Answers null while there is no view, so a test can poll it from the start.
  Vexlo::GUI::CX11TopLevel* TopLevel() const { return View() != nullptr ? View()->GetTopLevel() : nullptr; }

  CRecordingFill fill;
  // "LeftDown 1", "Key 0 97" and the like, in order.
  std::vector<std::string> calls;
  // Every key release, modifiers or not.
  int keyUps = 0;

 private:
  void Record(const std::string& call) { calls.push_back(call); }
  static std::string At(const Vexlo::GUI::IMouseEvent& e) {
    return " " + std::to_string(e.GetPosition().x) + "," + std::to_string(e.GetPosition().y);
  }
  void OnLeftButtonDown(const Vexlo::GUI::IMouseEvent& e) override {
    // The sign tells whether the event already counts its own button as held, as in "LeftDown+
    // 5,7".
    Record(std::string("LeftDown") + (e.IsButtonDown(Vexlo::GUI::kButtonLeft) ? "+" : "-") + At(e));
  }
  void OnLeftButtonUp(const Vexlo::GUI::IMouseEvent& e) override { Record("LeftUp" + At(e)); }
  void OnLeftClick(const Vexlo::GUI::IMouseEvent&) override { Record("LeftClick"); }
  void OnLeftDoubleClick(const Vexlo::GUI::IMouseEvent&) override { Record("LeftDouble"); }
  void OnRightButtonDown(const Vexlo::GUI::IMouseEvent& e) override {
    Record(std::string("RightDown") + (e.IsButtonDown(Vexlo::GUI::kButtonRight) ? "+" : "-"));
  }
  void OnRightButtonUp(const Vexlo::GUI::IMouseEvent&) override { Record("RightUp"); }
  void OnRightClick(const Vexlo::GUI::IMouseEvent&) override { Record("RightClick"); }
  void OnRightDoubleClick(const Vexlo::GUI::IMouseEvent&) override { Record("RightDouble"); }
  void OnMouseDrag(const Vexlo::GUI::IMouseEvent& e) override {
    // With both buttons held this gives "DragRL", whichever went down first. The position is left
    // out.
    Record(std::string("Drag") + (e.IsButtonDown(Vexlo::GUI::kButtonRight) ? "R" : "") +
           (e.IsButtonDown(Vexlo::GUI::kButtonLeft) ? "L" : ""));
  }
  void OnMouseWheel(const Vexlo::GUI::IMouseWheelEvent& e) override { Record("Wheel " + std::to_string(e.GetDelta())); }
  void OnMouseEnter(const Vexlo::GUI::IMouseEvent&) override { Record("Enter"); }
  void OnMouseLeave(const Vexlo::GUI::IEvent&) override { Record("Leave"); }
  bool AcceptsKey(const Vexlo::GUI::IKeyEvent&) override { return true; }
  void OnKeyDown(const Vexlo::GUI::IKeyEvent& e) override {
    Record("Key " + std::to_string(e.GetKeyCode()) + " " + std::to_string(e.GetCharacter()));
  }
  void OnKeyUp(const Vexlo::GUI::IKeyEvent& e) override {
    // Releases of ordinary keys are only counted, which keeps calls to the presses; Shift and
    // Option releases are logged too.
    ++keyUps;
    if (e.GetKeyCode() == Vexlo::GUI::kKeyShift || e.GetKeyCode() == Vexlo::GUI::kKeyOption)
      Record("ModifierUp " + std::to_string(e.GetKeyCode()));
  }
  void OnFocusGained(const Vexlo::GUI::IEvent&) override { Record("FocusGained"); }

  bool m_ownTargets;
};

}  // namespace GUITest
