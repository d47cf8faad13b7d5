// The pad elements of the user-interface part of a skin: the scratch pad,
// the image joystick, the XY pad and the XY zoom selector, each editing
// several parameters over an area.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIParamWidgetElements.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/DataModel/GUIWidgets/XYZoomPad.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
namespace Widgets = DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;

using ParamWidgetElements::Placeholder;
using ParamWidgetElements::ReadResetModifier;

// Builds the pads that edit two or more parameters over one area. The start functions share a
// pattern: create the pad over placeholder parameters, connect the axes whose prefixed param_id is
// present, read the control attributes of all axes, then size the pad and add it through
// AttachPad. An axis is named by its attribute prefix, so "x_" leads to "x_param_id". Failures are
// gathered in a result while the remaining steps still run, and the pad is added regardless.
bool HasAxis(const Attributes& attributes, const char* prefix) {
  return attributes.GetValue((std::string(prefix) + "param_id").c_str()) != nullptr;
}

void WarnUnconnected(CSkinUIElementsHandler& handler, const char* axes) {
  // A pad with no connected axis is still built, so this warns and leaves the caller's result
  // alone. The current file is named to help find the element.
  handler.LogWarning(
      (std::string(handler.GetParser().GetCurrentFile()) + ", not connected to any parameter (" + axes + ")").c_str());
}

bool ReadAxes(CSkinUIElementsHandler& handler, const Attributes& attributes,
              std::initializer_list<std::pair<const char*, Controls::CParamControl*>> axes) {
  bool result = true;
  // The read stands before &&, so a failure on one axis does not skip the axes after it.
  for (const auto& [prefix, control] : axes)
    result = ReadParamControlAttributes(handler, *control, attributes, prefix) && result;
  return result;
}

// "width" and "height", 0 when absent; an absent one is left to the layout.
struct CPadSize {
  Core::C2DSize size;
  bool freeWidth;
  bool freeHeight;
};

// Size and freedom are read separately: width="-5" gives a width of 0 that is still fixed, while
// no width gives 0 and freeWidth true.
CPadSize ReadPadSize(const Attributes& attributes) {
  return {Core::C2DSize(std::max(Containers::GetIntAttribute(attributes, "width", 0), 0),
                        std::max(Containers::GetIntAttribute(attributes, "height", 0), 0)),
          attributes.GetValue("width") == nullptr, attributes.GetValue("height") == nullptr};
}

bool AttachPad(CSkinUIElementsHandler& handler, GUI::CLightWidget* pad, const Attributes& attributes) {
  const CPadSize size = ReadPadSize(attributes);
  // The graphics and the layout get the same size, so a dimension the skin leaves out starts at 0
  // in both until it is laid out.
  pad->GetGraphics()->SetSize(size.size);
  return handler.AddWidget(pad, attributes, true, size.size, size.freeWidth, size.freeHeight, true, true);
}

using PixelRangeGetter = int (Widgets::CParamScratchPad::*)() const;
using PixelRangeSetter = void (Widgets::CParamScratchPad::*)(int);

// The accessors are template arguments, so the lambdas below can use them without capturing
// anything. One body serves the three axes, with the prefix choosing the attribute.
template <PixelRangeGetter get, PixelRangeSetter set>
bool ReadPixelRange(CSkinUIElementsHandler& handler, Widgets::CParamScratchPad& pad, const Attributes& attributes,
                    const char* prefix) {
  const std::string name = std::string(prefix) + "pixel_range";
  // The fallback is the pad's present range, so the setter does not replace it with an unrelated
  // default.
  if (attributes.GetValue(name.c_str()))
    (pad.*set)(Containers::GetIntAttribute(attributes, name.c_str(), (pad.*get)()));
  CPublishedInfo info;
  info.type = 1;
  // The bounds match what an int can hold from 0 up, and the setter below clamps to the same
  // range.
  info.minimum = 0.0;
  info.maximum = 2147483647.0;
  // The published value is a double, the range an int: the setter clamps, adds 0.5 and truncates.
  // So 12.6 becomes 13 and -3 becomes 0; clamping first keeps the conversion from overflowing.
  return handler.PublishProperty<Widgets::CParamScratchPad>(
      attributes, prefix, "pixel_range", info, pad,
      [](Widgets::CParamScratchPad& owner) { return static_cast<double>((owner.*get)()); },
      [](Widgets::CParamScratchPad& owner, double value) {
        (owner.*set)(static_cast<int>(std::clamp(value, 0.0, 2147483647.0) + 0.5));
      },
      nullptr);
}

bool StartScratchPad(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* pad = new Widgets::CParamScratchPad(Placeholder(handler), Placeholder(handler), Placeholder(handler));
  // Presence of the param_id is what counts as connected; whether the parameter exists is not
  // checked here.
  const bool hasX = HasAxis(attributes, "x_"), hasY = HasAxis(attributes, "y_"), hasZ = HasAxis(attributes, "z_");
  // Unconnected axes stay on the placeholder.
  if (hasX)
    ConnectParam(handler, pad->GetXControl(), attributes, "x_");
  if (hasY)
    ConnectParam(handler, pad->GetYControl(), attributes, "y_");
  // Z differs from the other two: without a parameter it is switched off on the pad, while x and y
  // remain enabled over the placeholder.
  if (hasZ)
    ConnectParam(handler, pad->GetZControl(), attributes, "z_");
  else
    pad->SetZEnabled(false);
  pad->GetMouseControl().SetResetModifierKeys(ReadResetModifier(attributes));
  if (!hasX && !hasY && !hasZ)
    WarnUnconnected(handler, "x, y or z");
  // Axes without a parameter are read as well, so their attributes still reach the control.
  bool result = ReadAxes(handler, attributes,
                         {{"x_", &pad->GetXControl()}, {"y_", &pad->GetYControl()}, {"z_", &pad->GetZControl()}});
  using Pad = Widgets::CParamScratchPad;
  // Each range is read and published before its result is combined, so a failure on x does not
  // keep y and z from being published.
  result = ReadPixelRange<&Pad::GetXPixelRange, &Pad::SetXPixelRange>(handler, *pad, attributes, "x_") && result;
  result = ReadPixelRange<&Pad::GetYPixelRange, &Pad::SetYPixelRange>(handler, *pad, attributes, "y_") && result;
  result = ReadPixelRange<&Pad::GetZPixelRange, &Pad::SetZPixelRange>(handler, *pad, attributes, "z_") && result;
  return AttachPad(handler, pad, attributes) && result;
}

bool StartJoystick(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* joystick =
      new Widgets::CGUIImageParamJoystick(Placeholder(handler), Placeholder(handler), Placeholder(handler));
  bool result = true;
  bool anyAxis = false;
  // Pairs prefix and control once, for the connecting loop and for ReadAxes further down.
  const std::pair<const char*, Controls::CParamControl*> axes[] = {
      {"x_", &joystick->GetXControl()}, {"y_", &joystick->GetYControl()}, {"z_", &joystick->GetZControl()}};
  for (const auto& [prefix, control] : axes) {
    if (HasAxis(attributes, prefix)) {
      anyAxis = true;
      ConnectParam(handler, *control, attributes, prefix);
      // The enabled attribute is read for connected axes; the others are disabled outright in the
      // branch below, unlike the scratch pad, where x and y stay enabled.
      result = handler.GetModelFactory().ReadEnabledAttribute(*control, attributes, prefix) && result;
    } else {
      control->SetEnabled(false);
    }
  }
  // Disabling the z control in the loop is not the whole of it: the joystick has a z switch of its
  // own, which is turned off too.
  if (!HasAxis(attributes, "z_"))
    joystick->SetZEnabled(false);
  joystick->SetResetModifierKeys(ReadResetModifier(attributes));
  if (!anyAxis)
    WarnUnconnected(handler, "x, y or z");
  // Runs after the loop has enabled or disabled the controls, and the loop's result is kept
  // through the final &&.
  result = ReadAxes(handler, attributes, {{"x_", axes[0].second}, {"y_", axes[1].second}, {"z_", axes[2].second}}) &&
           result;
  Widgets::CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
  handler.ReadStateImageSet(attributes, "thumb_image", graphics);
  // Both margins fall back to what the graphics already has, so a skin can change one and leave
  // the other.
  graphics.SetHMargin(Containers::GetIntAttribute(attributes, "h_margin", graphics.GetHMargin()));
  graphics.SetVMargin(Containers::GetIntAttribute(attributes, "v_margin", graphics.GetVMargin()));
  result = handler.PublishPushed(joystick->GetPushableState(), attributes) && result;
  return AttachPad(handler, joystick, attributes) && result;
}

bool StartXYPad(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  // Two axes, with no z control to switch off and no pixel ranges to publish.
  auto* pad = new Widgets::CGUIParamMouseCoordinates(Placeholder(handler), Placeholder(handler));
  const bool hasX = HasAxis(attributes, "x_"), hasY = HasAxis(attributes, "y_");
  if (hasX)
    ConnectParam(handler, pad->GetXControl(), attributes, "x_");
  if (hasY)
    ConnectParam(handler, pad->GetYControl(), attributes, "y_");
  if (!hasX && !hasY)
    WarnUnconnected(handler, "x or y");
  // Read after connecting, and for both axes even if one of them has no parameter.
  const bool result = ReadAxes(handler, attributes, {{"x_", &pad->GetXControl()}, {"y_", &pad->GetYControl()}});
  return AttachPad(handler, pad, attributes) && result;
}

bool StartZoomSelectPad(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  ParamKind::W& placeholder = Placeholder(handler);
  // The six controls share one placeholder, so axes left unconnected here all refer to the same
  // parameter object.
  auto* pad = new Widgets::CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder, placeholder,
                                              placeholder);
  // Position, zoom and offset each have an x and a y prefix. The prefix carries its own
  // underscore, so "x_zoom_" is looked up as "x_zoom_param_id".
  const std::pair<const char*, Controls::CParamControl*> axes[] = {
      {"x_", &pad->GetXPositionControl()},   {"y_", &pad->GetYPositionControl()},
      {"x_zoom_", &pad->GetXZoomControl()},  {"y_zoom_", &pad->GetYZoomControl()},
      {"x_offset_", &pad->GetXOffsetControl()}, {"y_offset_", &pad->GetYOffsetControl()}};
  // A missing parameter is passed over without a warning, and its control stays on the
  // placeholder.
  for (const auto& [prefix, control] : axes)
    if (HasAxis(attributes, prefix))
      ConnectParam(handler, *control, attributes, prefix);
  pad->GetSelectorGraphics().SetColor(
      SkinUIReaders::ToColor(SkinUIReaders::ReadColor(attributes, "color", 0xFFFFFFu)));
  pad->GetMouseControl().SetResetModifierKeys(ReadResetModifier(attributes));
  bool result = true;
  // A second loop rather than part of the first, so that controls without a param_id get their
  // attributes too, and after the connecting is finished.
  for (const auto& [prefix, control] : axes)
    result = ReadParamControlAttributes(handler, *control, attributes, prefix) && result;
  return AttachPad(handler, pad, attributes) && result;
}

}  // namespace

void RegisterSkinUIPadElements(CSkinUIElementTable& table) {
  // The pads need no closing step of their own, so the four share the table's end function for
  // widgets.
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kXYZParamScratchPad, &StartScratchPad, end);
  table.SetElement(E::kXYZImageParamJoystick, &StartJoystick, end);
  table.SetElement(E::kXYParamPad, &StartXYPad, end);
  table.SetElement(E::kXYZoomSelectPad, &StartZoomSelectPad, end);
}

}  // namespace Vexlo::AppEngine
