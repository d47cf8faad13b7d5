#pragma once
// Invisible pads that edit two or three parameters at once over an area:
// the XY pad writes the pointer's place while it hovers; the scratch pad
// moves x and y by the pointer's travel during a drag, like two knobs at
// once, with z on the wheel and the "+" and "-" keys. What the user sees
// comes from the skin behind them.

#include <memory>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

// The pointer's place over the pad, 0 at the left and bottom edges and 1 at
// the right and top ones, written while it moves without a button held.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
 public:
  // None of them is owned.
  CMouseCoordinatesMouseControl(GUI::IMouseTarget* next, const Graphics::IConst2DSize& size,
                                Controls::IParamControl& x, Controls::IParamControl& y);

  void OnMouseMove(const GUI::IMouseEvent& event) override;

 protected:
  const Graphics::IConst2DSize& m_size;
  Controls::IParamControl& m_x;
  Controls::IParamControl& m_y;
};

class CGUIParamMouseCoordinates : public GUI::CLightWidget {
 public:
  // The parameters are not owned; the skin rebinds the controls later.
  CGUIParamMouseCoordinates(Controls::ICaptureParam& x, Controls::ICaptureParam& y);
  ~CGUIParamMouseCoordinates() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }
  Controls::CParamControl& GetXControl() { return m_x; }
  Controls::CParamControl& GetYControl() { return m_y; }

 private:
  Controls::CParamControl m_x;
  Controls::CParamControl m_y;
  Graphics::C2DEmptyGraphics m_graphics{true};
  CMouseCoordinatesMouseControl m_mouseControl;
};

// The axes a scratch pad edits, with the pointer travel (wheel ticks for z)
// of each whole range; a range of 0 disables that axis's drag and
// continuous steps.
struct CScratchPadAxes {
  CScratchPadAxes(Controls::IParamControl& x, Controls::IParamControl& y, Controls::IParamControl& z)
      : x(x), y(y), z(z) {}
  Controls::IParamControl& x;
  Controls::IParamControl& y;
  Controls::IParamControl& z;
  double xRange = 40.0;
  double yRange = 40.0;
  double zRange = 40.0;
  // Whether the fine-edit dialog (which edits z) can be opened.
  bool zEnabled = true;
};

// Drags move x and y (right and up raise them); the wheel steps z; the reset
// modifier's click and a right click reset all three; a double click opens
// the fine-edit dialog on z. Everything is passed on afterwards.
class CScratchPadMouseControl : public GUI::CMouseTarget {
 public:
  // None of them is owned.
  CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget, Controls::IParamControl& x,
                          Controls::IParamControl& y, Controls::IParamControl& z);
  ~CScratchPadMouseControl() override;

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

  void SetXPixelRange(double pixels) { m_axes.xRange = pixels; }
  void SetYPixelRange(double pixels) { m_axes.yRange = pixels; }
  void SetZPixelRange(double pixels) { m_axes.zRange = pixels; }
  void SetZEnabled(bool enabled) { m_axes.zEnabled = enabled; }
  // The modifier index whose left click resets: 0 Option (Alt), 1 Shift,
  // 2 Control.
  void SetResetModifierKeys(int modifier) { m_resetModifier = modifier; }
  bool IsDragging() const { return m_dragging; }
  const IParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

 private:
  void SetFine(const GUI::IMouseEvent& event);

  GUI::ILightWidget& m_widget;
  CScratchPadAxes m_axes;
  bool m_dragging = false;
  bool m_resetting = false;  // a right click under way
  bool m_fine = false;
  int m_resetModifier = GUI::kModifierOption;
  Core::C2DPoint m_anchorPoint;
  Core::C2DPoint m_lastPoint;
  double m_xAnchor = 0.0;
  double m_yAnchor = 0.0;
  std::unique_ptr<IParamFineEditDialog> m_dialog;
};

// The arrows step x and y, Page Up and Down y by pages, "+" and "-" z's
// value whichever way its view runs; "d" resets all three, "e" opens the
// fine-edit dialog on z. A press begins the gestures of the axes it moves,
// once however often it repeats, and its release ends them.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget {
 public:
  CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget, Controls::IParamControl& x,
                             Controls::IParamControl& y, Controls::IParamControl& z);
  ~CScratchPadKeyboardControl() override;

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

  void SetXPixelRange(double pixels) { m_axes.xRange = pixels; }
  void SetYPixelRange(double pixels) { m_axes.yRange = pixels; }
  void SetZPixelRange(double pixels) { m_axes.zRange = pixels; }
  void SetZEnabled(bool enabled) { m_axes.zEnabled = enabled; }
  const IParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

 private:
  bool IsOwnKey(const GUI::IKeyEvent& event) const;
  // Begins the axis's gesture unless this key press already did.
  void Capture(Controls::IParamControl& axis);
  void Step(Controls::IParamControl& axis, double range, int steps, double factor);
  void EndCaptures();

  GUI::ILightWidget& m_widget;
  CScratchPadAxes m_axes;
  // The axes whose gesture the key press under way began.
  bool m_captured[3] = {false, false, false};
  std::unique_ptr<IParamFineEditDialog> m_dialog;
};

class CParamScratchPad : public GUI::CLightWidget {
 public:
  // The parameters are not owned; the skin rebinds the controls later.
  CParamScratchPad(Controls::ICaptureParam& x, Controls::ICaptureParam& y, Controls::ICaptureParam& z);
  ~CParamScratchPad() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardControl; }

  void SetXPixelRange(int pixels);
  void SetYPixelRange(int pixels);
  void SetZPixelRange(int pixels);
  int GetXPixelRange() const { return m_xRange; }
  int GetYPixelRange() const { return m_yRange; }
  int GetZPixelRange() const { return m_zRange; }
  // Off for a pad without a z parameter.
  void SetZEnabled(bool enabled);

  Controls::CParamControl& GetXControl() { return m_x; }
  Controls::CParamControl& GetYControl() { return m_y; }
  Controls::CParamControl& GetZControl() { return m_z; }
  CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

 private:
  Controls::CParamControl m_x;
  Controls::CParamControl m_y;
  Controls::CParamControl m_z;
  Graphics::C2DEmptyGraphics m_graphics{true};
  CScratchPadMouseControl m_mouseControl;
  CScratchPadKeyboardControl m_keyboardControl;
  int m_xRange = 40;
  int m_yRange = 40;
  int m_zRange = 40;
};

}  // namespace Vexlo::DataModel::GUIWidgets
