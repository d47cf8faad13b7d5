// The image parameter knob of the user-interface part of a skin.

#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

bool StartImageParamKnob(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  // Over the placeholder until the link step binds "param_id".
  auto* knob = new DataModel::GUIWidgets::CGUIImageParamKnob(
      handler.GetModelFactory().GetReceivingModel().GetParamNotFound());
  DataModel::Controls::CParamControl& control = knob->GetControl();
  ConnectParam(handler, control, attributes, nullptr);
  DataModel::GUIWidgets::CParamKnobGraphics& graphics = knob->GetKnobGraphics();
  graphics.SetImagesCount(Containers::GetIntAttribute(attributes, "images_count", 2));
  bool result = ReadParamControlAttributes(handler, control, attributes, nullptr);
  // Tested for presence so that a knob without the attribute keeps its own range instead of taking
  // the fallback 0.
  if (attributes.GetValue("pixel_range"))
    knob->SetPixelRange(Containers::GetIntAttribute(attributes, "pixel_range", 0));
  knob->GetMouseControl().SetResetModifierKeys(
      Containers::AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? 2 : 0);
  knob->SetHorizontalDrag(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
  graphics.SetVerticalStrip(!Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
  handler.ReadStateImages(attributes, graphics);
  // The call stands left of && so that the state is published even when reading the control
  // attributes failed.
  result = handler.PublishPushed(knob->GetPushableState(), attributes) && result;
  // The size comes from the graphics, so this has to follow the image count, strip direction and
  // images set above.
  return handler.AddWidget(knob, attributes, true, graphics.GetSize(), false, false, true, true) && result;
}

}  // namespace

void RegisterSkinUIKnobElement(CSkinUIElementTable& table) {
  table.SetElement(ESkinUIElement::kImageParamKnob, &StartImageParamKnob, &CSkinUIElementTable::EndWidgetElement);
}

}  // namespace Vexlo::AppEngine
