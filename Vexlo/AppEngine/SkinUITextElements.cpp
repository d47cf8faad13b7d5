// The text elements of the user-interface part of a skin (a fixed text or a
// string's value, a string field edited in a dialog, a native string edit
// box, a parameter's value text) and the tooltip elements.

#include <algorithm>

#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIParamWidgetElements.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/StringViewers.h"
#include "Vexlo/DataModel/GUIWidgets/SysStringWidgets.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/Tooltip.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
namespace Widgets = DataModel::GUIWidgets;

using ParamWidgetElements::Placeholder;

StringKind::W& TextStringPlaceholder(CSkinUIElementsHandler& handler) {
  return handler.GetModelFactory().GetReceivingModel().GetStringNotFound();
}

// The size a text widget starts with: the text measured, with "width" and
// "height" put in. Without a width the text is laid out on its own width
// (no word break) and the drawer follows it in every dimension not given.
struct CMeasuredTextSize {
  Core::C2DSize size;
  bool hasWidth = false;
};

CMeasuredTextSize MeasureTextElement(Graphics::CTextDrawer& drawer, const Attributes& attributes) {
  const int width = attributes.GetValue("width") ? Containers::GetIntAttribute(attributes, "width", -1) : -1;
  const int height = attributes.GetValue("height") ? Containers::GetIntAttribute(attributes, "height", -1) : -1;
  if (width < 0) {
    Graphics::CTextFormat format = drawer.GetTextFormat();
    format.flags &= static_cast<uint8_t>(~Graphics::CTextFormat::kWordBreak);
    drawer.SetTextFormat(format);
  }
  drawer.SetAutoSizeFlags(width < 0, height < 0);
  CMeasuredTextSize measured{drawer.ComputeTextSize(std::max(width, 0), nullptr), width >= 0};
  if (height >= 0)
    measured.size.height = height;
  if (width >= 0)
    measured.size.width = width;
  return measured;
}

// How much of the measured size the layout keeps.
enum class ETextSizeApplied { kAlways, kWithWidth, kWithWidthOrHeight };

bool AttachTextWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, Graphics::CTextDrawer& drawer,
                const Attributes& attributes, bool mouseSensitive, ETextSizeApplied applied) {
  const CMeasuredTextSize measured = MeasureTextElement(drawer, attributes);
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const bool sizeApplied = applied == ETextSizeApplied::kAlways ||
                           (applied == ETextSizeApplied::kWithWidth && measured.hasWidth) ||
                           (applied == ETextSizeApplied::kWithWidthOrHeight && (measured.hasWidth || hasHeight));
  return handler.AddWidget(widget, attributes, mouseSensitive, measured.size, false, false, sizeApplied, true);
}

// A string's text is measured here over the placeholder ("?"): a size
// kept from that would cut the linked text to the placeholder's width
// until its first change. Without a given size the layout takes the
// drawer's own, which follows the string once linked.
constexpr ETextSizeApplied kBoundTextSize = ETextSizeApplied::kWithWidthOrHeight;

bool StartText(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  const char* stringId = attributes.GetValue("string_id");
  if (stringId != nullptr && stringId[0] != '\0') {
    auto* text = new Widgets::CGUIStringViewer(TextStringPlaceholder(handler), true);
    ConnectConstString(handler, text->GetViewer(), attributes, nullptr);
    bool result = handler.ReadTextAttributes(text->GetDrawer(), attributes);
    return AttachTextWidget(handler, text, text->GetDrawer(), attributes, false, kBoundTextSize) && result;
  }
  auto* text = new GUI::LightWidgets::CTextLightWidget(true);
  const char* value = attributes.GetValue("value");
  text->text.SetValue(value ? value : "");
  bool result = handler.ReadTextAttributes(text->textDrawer, attributes);
  return AttachTextWidget(handler, text, text->textDrawer, attributes, false, ETextSizeApplied::kAlways) && result;
}

bool StartTextField(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* field = new Widgets::CGUIStringEditableViewer(TextStringPlaceholder(handler), true);
  ConnectString(handler, field->GetControl(), attributes, nullptr);
  bool result = handler.ReadTextAttributes(field->GetDrawer(), attributes);
  result = AttachTextWidget(handler, field, field->GetDrawer(), attributes, true, kBoundTextSize) && result;
  // Its edits count as gestures of the skin.
  handler.GetSkinUI().AddCapture(field->GetControl());
  return result;
}

bool StartTextEditBox(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* box = new Widgets::CGUISysStringEditBox(TextStringPlaceholder(handler));
  ConnectString(handler, box->GetStringControl(), attributes, nullptr);
  // Attaches the box, which the skin then owns.
  const bool result = handler.ReadEditBoxAttributes(*box, attributes);
  handler.GetSkinUI().AddCapture(box->GetStringControl());
  return result;
}

bool StartParamText(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* text = new Widgets::CGUIParamTextWidget(Placeholder(handler), 0);
  ConnectConstParam(handler, text->GetViewer(), attributes);
  bool result = handler.ReadTextAttributes(text->GetDrawer(), attributes);
  result = handler.GetModelFactory().ReadValueFormatAttributes(text->GetViewer().GetConverter(), attributes) &&
           result;
  text->GetViewer().Update();
  return AttachTextWidget(handler, text, text->GetDrawer(), attributes, false, ETextSizeApplied::kWithWidth) && result;
}

// "balloon" asks for the balloon look, which this platform draws as the
// plain one.
bool IsBalloonTip(const Attributes& attributes) { return Containers::AttributeEquals(attributes, "tip_style", "balloon"); }

// The skin keeps the tooltip until it closes; it opens over the innermost
// enclosing widget (a light widget's area, a native widget or a window).
void AddTooltipElement(CSkinUIElementsHandler& handler, GUI::Widgets::CTooltipBase* tooltip) {
  handler.GetSkinUI().RegisterTooltip(tooltip, true);
  handler.QueueOpenWindow(*tooltip, tooltip);
}

bool StartParamTooltip(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  auto* tooltip = new Widgets::CGUISysParamTooltip(Placeholder(handler), IsBalloonTip(attributes));
  ConnectConstParam(handler, tooltip->GetTextViewer(), attributes);
  handler.GetSkinUI().RegisterTooltip(tooltip, true);
  handler.ReadTooltipAttributes(*tooltip, attributes);
  const bool result =
      handler.GetModelFactory().ReadValueFormatAttributes(tooltip->GetTextViewer().GetConverter(), attributes);
  tooltip->GetTextViewer().Update();
  handler.QueueOpenWindow(*tooltip, tooltip);
  return result;
}

bool StartTooltip(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  const bool balloon = IsBalloonTip(attributes);
  GUI::Widgets::CTooltipBase* tooltip = nullptr;
  if (attributes.GetValue("string_id") != nullptr) {
    auto* stringTooltip = new Widgets::CGUISysStringTooltip(TextStringPlaceholder(handler), balloon);
    ConnectConstString(handler, stringTooltip->GetStringViewer(), attributes, nullptr);
    tooltip = stringTooltip;
  } else {
    auto* plain = new GUI::Widgets::CTooltip();
    const char* text = attributes.GetValue("text");
    plain->SetText(text ? text : "");
    tooltip = plain;
  }
  handler.ReadTooltipAttributes(*tooltip, attributes);
  AddTooltipElement(handler, tooltip);
  return true;
}

}  // namespace

void RegisterSkinUITextElements(CSkinUIElementTable& table) {
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kText, &StartText, end);
  table.SetElement(E::kTextField, &StartTextField, end);
  table.SetElement(E::kTextEditBox, &StartTextEditBox, end);
  table.SetElement(E::kParamText, &StartParamText, end);
  // Tooltips push nothing: what they enclose goes to their parent.
  table.SetElement(E::kParamTooltip, &StartParamTooltip, nullptr);
  table.SetElement(E::kTooltip, &StartTooltip, nullptr);
}

}  // namespace Vexlo::AppEngine
