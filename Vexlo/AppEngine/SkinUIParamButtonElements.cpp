// The parameter buttons and momentary switches of the user-interface part
// of a skin, with images or invisible.

#include <algorithm>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIParamWidgetElements.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
namespace Widgets = DataModel::GUIWidgets;

using ParamWidgetElements::Placeholder;
using ParamWidgetElements::ReadResetModifier;

// The loop flag as the parameter "Loop", false;true, its default the flag
// as the attributes left it.
template <class Button>
bool PublishLoop(CSkinUIElementsHandler& handler, Button& button, const Attributes& attributes) {
  // The shown texts follow the value: 0 reads "false" and 1 reads "true", which matches what the
  // getter below returns.
  CPublishedInfo loop;
  loop.displayName = "Loop";
  loop.type = 0;
  loop.valueTexts = "false;true";
  // The flag crosses into a double and back: the getter gives 1.0 or 0.0, and the setter cuts at
  // 0.5, so 0.49 clears the flag and 0.5 sets it. The lambdas capture nothing and get the button
  // as an argument, which lets them serve as the plain functions that a published property is read
  // and written through.
  return handler.PublishProperty<Button>(
      attributes, nullptr, "loop", loop, button, [](Button& owner) { return owner.IsLoop() ? 1.0 : 0.0; },
      [](Button& owner, double value) { owner.SetLoop(value >= 0.5); }, nullptr);
}

// Invisible widgets take the size the element gives, 0 for a missing side,
// which the layout then decides.
struct CGivenSize {
  // Presence and value are read separately because the size alone can't tell them apart. A missing
  // width gives freeWidth true and 0, while width="0" gives freeWidth false and the same 0. A
  // negative number is raised to 0 and still counts as given, so "-5" is a fixed side of 0.
  explicit CGivenSize(const Attributes& attributes)
      : freeWidth(!attributes.GetValue("width")),
        freeHeight(!attributes.GetValue("height")),
        size(std::max(Containers::GetIntAttribute(attributes, "width", 0), 0),
             std::max(Containers::GetIntAttribute(attributes, "height", 0), 0)) {}
  bool freeWidth;
  bool freeHeight;
  Core::C2DSize size;
};

// The button starts on the placeholder parameter, since its constructor needs one by reference.
// Nothing returns early between the new and AddWidget, and a return added there would lose both
// the button and the other reads.
bool StartImageParamButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIImageParamButton(Placeholder(handler));
  ConnectParam(handler, button->GetControl(), attributes, nullptr);
  Widgets::CParamKnobGraphics& graphics = button->GetKnobGraphics();
  // Without the attribute two images are assumed. The strip counts as vertical unless the
  // orientation is exactly "horizontal". Both are set before ReadStateImages works on the same
  // graphics.
  graphics.SetImagesCount(Containers::GetIntAttribute(attributes, "images_count", 2));
  graphics.SetVerticalStrip(!Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
  // This has to come before PublishLoop, which takes the flag as it then stands for the default of
  // "Loop".
  button->SetLoop(SkinUIReaders::IsNotFalse(attributes, "loop"));
  button->GetUserControl().SetResetModifierKeys(ReadResetModifier(attributes));
  bool result = ReadParamControlAttributes(handler, button->GetControl(), attributes, nullptr);
  // The call stands left of && so that it runs even when an earlier step failed. With the operands
  // swapped, a false result would skip the images, and the later steps likewise.
  result = handler.ReadStateImages(attributes, graphics) && result;
  result = handler.PublishPushed(button->GetPushableState(), attributes) && result;
  result = PublishLoop(handler, *button, attributes) && result;
  // AddWidget also comes first, so the button is added even if result is already false, and the
  // caller still gets the failure. The size is asked for only now, after the images were read. The
  // two false values stand where the invisible button passes its free sides.
  return handler.AddWidget(button, attributes, true, graphics.GetSize(), false, false, true, true) && result;
}

bool StartInvisibleParamButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIInvisibleParamButton(Placeholder(handler));
  ConnectParam(handler, button->GetControl(), attributes, nullptr);
  button->SetLoop(SkinUIReaders::IsNotFalse(attributes, "loop"));
  bool result = ReadParamControlAttributes(handler, button->GetControl(), attributes, nullptr);
  // No images give a size here, so the attributes must. With width="40" and no height, the size is
  // 40 by 0 with only the height free, and the same size goes to the graphics and to AddWidget.
  const CGivenSize given(attributes);
  button->GetGraphics()->SetSize(given.size);
  result = handler.PublishPushed(button->GetPushableState(), attributes) && result;
  result = PublishLoop(handler, *button, attributes) && result;
  return handler.AddWidget(button, attributes, true, given.size, given.freeWidth, given.freeHeight, true, true) &&
         result;
}

// A toggle has no loop flag to publish, so the pushed state is its one published property here.
// Its size comes from the image graphics, which is why AddWidget follows ReadStateImages.
bool StartImageParamToggleSwitch(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* toggle = new Widgets::CGUIImageParamToggleSwitch(Placeholder(handler));
  bool result = ReadParamControlAttributes(handler, toggle->GetControl(), attributes, nullptr);
  ConnectParam(handler, toggle->GetControl(), attributes, nullptr);
  result = handler.ReadStateImages(attributes, toggle->GetImageGraphics()) && result;
  result = handler.PublishPushed(toggle->GetPushableState(), attributes) && result;
  return handler.AddWidget(toggle, attributes, true, toggle->GetImageGraphics().GetSize(), false, false, true,
                           true) &&
         result;
}

bool StartInvisibleParamToggleSwitch(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* toggle = new Widgets::CGUIInvisibleParamToggleSwitch(Placeholder(handler));
  bool result = ReadParamControlAttributes(handler, toggle->GetControl(), attributes, nullptr);
  ConnectParam(handler, toggle->GetControl(), attributes, nullptr);
  // Same rule as for the invisible button: a side counts as free only when its attribute is
  // missing, not when it is 0.
  const CGivenSize given(attributes);
  toggle->GetGraphics()->SetSize(given.size);
  result = handler.PublishPushed(toggle->GetPushableState(), attributes) && result;
  return handler.AddWidget(toggle, attributes, true, given.size, given.freeWidth, given.freeHeight, true, true) &&
         result;
}

}  // namespace

// The start functions are local to this file and are reached through this table alone, so a new
// one has no effect until it is set here. The four elements share one end function.
void RegisterSkinUIParamButtonElements(CSkinUIElementTable& table) {
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kImageParamButton, &StartImageParamButton, end);
  table.SetElement(E::kInvisibleParamButton, &StartInvisibleParamButton, end);
  table.SetElement(E::kImageParamToggleSwitch, &StartImageParamToggleSwitch, end);
  table.SetElement(E::kInvisibleParamToggleSwitch, &StartInvisibleParamToggleSwitch, end);
}

}  // namespace Vexlo::AppEngine
