#pragma once
// The standard parameter-dragging input of the widget set: the knob's, and
// also the image slider's and the parameter text control's. Every edit goes
// through the parameter control, in one gesture per drag, reset, wheel turn
// or key press, so steps, zoom, reverse, curves and snapping always apply.
// Shift selects fine mode on every event.

#include <memory>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

// The travel of one position step on a continuous view: the fine step over
// the pixel range, 0 when the range is 0.
double GetContinuousStep(const Controls::IParamControl& control, double pixelRange);

// Drags move the control by the pointer's travel over the pixel range (up or
// right raises the position); the reset modifier's click and a right click
// reset to the default; the wheel steps one position per tick; a double
// click opens the fine-edit dialog. Everything is passed on afterwards.
class CParamKnobMouseControl : public GUI::CMouseTarget {
 public:
  // None of them is owned.
  CParamKnobMouseControl(GUI::ILightWidget& widget, Controls::IParamControl& control, CPushableWidgetState& state,
                         GUI::IMouseTarget* next);
  ~CParamKnobMouseControl() override;
  CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
  CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

  // The modifier index whose left click resets: 0 Option (Alt), 1 Shift,
  // 2 Control.
  void SetResetModifierKeys(int modifier) { m_resetModifier = modifier; }
  int GetResetModifierKeys() const { return m_resetModifier; }
  void SetPixelRange(double pixels) { m_pixelRange = pixels; }
  double GetPixelRange() const { return m_pixelRange; }
  void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
  bool IsHorizontal() const { return m_horizontal; }
  bool IsDragging() const { return m_dragging; }
  const IParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

 private:
  GUI::ILightWidget& m_widget;
  Controls::IParamControl& m_control;
  CPushableWidgetState& m_state;
  GUI::IMouseTarget* m_next;
  bool m_dragging = false;
  bool m_fineAtAnchor = false;
  int m_resetModifier = GUI::kModifierOption;
  Core::C2DPoint m_anchorPoint;
  Core::C2DPoint m_lastPoint;
  double m_anchorPosition = 0.0;
  double m_pixelRange = 60.0;
  bool m_horizontal = false;
  std::unique_ptr<IParamFineEditDialog> m_dialog;
};

// The arrows step the position, Page Up and Down five steps, "+" and "-" the
// value whichever way the view runs; "d" resets, "e" opens the fine-edit
// dialog. A press begins a gesture that its release ends, so a held key is
// one gesture however often it repeats.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget {
 public:
  CParamKnobKeyboardControl(GUI::ILightWidget& widget, Controls::IParamControl& control, GUI::IKeyboardTarget* next);
  ~CParamKnobKeyboardControl() override;
  CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
  CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;

  void SetPixelRange(double pixels) { m_pixelRange = pixels; }
  double GetPixelRange() const { return m_pixelRange; }
  const IParamFineEditDialog* GetDialog() const { return m_dialog.get(); }

 private:
  void Step(int steps, double factor);
  bool IsOwnKey(const GUI::IKeyEvent& event) const;

  Controls::IParamControl& m_control;
  double m_pixelRange = 60.0;
  // Whether the gesture under way began with a key press of ours: only then
  // does a release end it (a Shift released during a drag must not).
  bool m_keyGesture = false;
  std::unique_ptr<IParamFineEditDialog> m_dialog;
  GUI::ILightWidget& m_widget;
};

}  // namespace Vexlo::DataModel::GUIWidgets
