// The image parameter knob of the user-interface part of a skin.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/IImage.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

// "image" and its state variants, each with its masks, then the size of
// the largest frame.
void ReadKnobImages(CSkinUIElementsHandler& handler, const Attributes& attributes,
                    DataModel::GUIWidgets::CParamKnobGraphics& graphics) {
  namespace State = DataModel::GUIWidgets::PushableWidget;
  const struct {
    const char* suffix;
    int state;
  } steps[] = {{nullptr, State::kNormal},
               {"_disabled", State::kDisabled},
               {"_hover", State::kHover},
               {"_focus", State::kFocus},
               {"_pushed", State::kPushed}};
  for (const auto& step : steps) {
    std::vector<const char*> parts{"image"};
    if (step.suffix)
      parts.push_back(step.suffix);
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = handler.ReadImageAndMasks(attributes, parts, image, mask);
    // The graphics take shares of their own.
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    if (!image)
      continue;
    if (alpha)
      graphics.SetStateAlphaImage(step.state, *image, mask, 255);
    else
      graphics.SetStateImage(step.state, *image, mask);
  }
  graphics.FitSizeToImages();
}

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
  if (attributes.GetValue("pixel_range"))
    knob->SetPixelRange(Containers::GetIntAttribute(attributes, "pixel_range", 0));
  knob->GetMouseControl().SetResetModifierKeys(
      Containers::AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? 2 : 0);
  knob->SetHorizontalDrag(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
  graphics.SetVerticalStrip(!Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
  ReadKnobImages(handler, attributes, graphics);
  result = handler.PublishPushed(knob->GetPushableState(), attributes) && result;
  return handler.AddWidget(knob, attributes, true, graphics.GetSize(), false, false, true, true) && result;
}

}  // namespace

void RegisterSkinUIKnobElement(CSkinUIElementTable& table) {
  table.SetElement(ESkinUIElement::kImageParamKnob, &StartImageParamKnob, &CSkinUIElementTable::EndWidgetElement);
}

}  // namespace Vexlo::AppEngine
