#pragma once
// The skinned slider: a track image, filled up to the value with its
// selected image, and a thumb image at the value. The thumb is dragged as
// the image knob is (same mouse and keyboard controls, so fine mode, reset,
// wheel, keys and the fine-edit dialog work alike); a click on the track
// away from the thumb first jumps the value under the pointer.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/LinearMeterGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

// Images by the widget's own state: 0 disabled, 1 normal, 2 focus, 3 hover.
// The slider shows no pushed image.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<4, GUI::IWidgetBase::EWidgetState> {
 public:
  CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer, const StateValue& state);
  int GetStateIndex(GUI::IWidgetBase::EWidgetState state) const override;
};

// The knob's mouse control, with the jump of a click on the track.
class CParamSliderMouseTarget : public CParamKnobMouseControl {
 public:
  CParamSliderMouseTarget(GUI::ILightWidget& widget, Controls::IParamControl& control, CPushableWidgetState& state,
                          CSkinParamLinearSliderGraphics& graphics, GUI::IMouseTarget* next);

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

 private:
  Controls::IParamControl& m_sliderControl;
  CSkinParamLinearSliderGraphics& m_graphics;
};

class CSkinLinearParamSlider : public GUI::CLightWidget {
 public:
  // The parameter is not owned; the skin rebinds the control later.
  explicit CSkinLinearParamSlider(Controls::ICaptureParam& param);
  ~CSkinLinearParamSlider() override;

  // The track's direction and the drag's; vertical (value up) by default.
  void SetHorizontal(bool horizontal);
  // The pointer travel of the whole range; holds until the track's size
  // changes next.
  void SetPixelRange(int pixels);
  virtual void OnTrackSizeChanged();

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }
  CParamSliderMouseTarget& GetMouseControl() { return m_mouseTarget; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CSkinParamLinearSliderGraphics m_graphics;
  CParamSliderMouseTarget m_mouseTarget;
  CParamKnobKeyboardControl m_keyboardControl;
  Core::TCommand<CSkinLinearParamSlider> m_trackSizeListener{this, &CSkinLinearParamSlider::OnTrackSizeChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets
