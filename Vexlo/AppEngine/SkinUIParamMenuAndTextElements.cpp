// The parameter menu buttons, image and invisible, and the parameter text
// control of the user-interface part of a skin.

#include <algorithm>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIParamWidgetElements.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ParamDropDownList.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
namespace Widgets = DataModel::GUIWidgets;

using ParamWidgetElements::Placeholder;
using ParamWidgetElements::ReadResetModifier;

// The control, the items' text format and the binding of a menu button.
bool ReadMenu(CSkinUIElementsHandler& handler, Widgets::CDropDownListButtonAction& menu,
              const Attributes& attributes) {
  // Both menu buttons pass their menu action here, so the reading is the same whatever draws the
  // button. A failure is kept in result and doesn't stop the next steps.
  bool result = ReadParamControlAttributes(handler, menu.GetControl(), attributes, nullptr);
  result = handler.GetModelFactory().ReadValueFormatAttributes(menu.GetTextViewer().GetConverter(), attributes) &&
           result;
  // The binding is made even when a read above failed; a return before it would leave the menu on
  // its placeholder parameter.
  ConnectParam(handler, menu.GetControl(), attributes, nullptr);
  return result;
}

bool StartImageParamMenuButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIImageParamDropDownList(Placeholder(handler));
  bool result = ReadMenu(handler, button->GetMenuAction(), attributes);
  // The images are read before GetSize is asked for below, and the call stands left of && so that
  // a failed ReadMenu doesn't skip it.
  result = handler.ReadStateImages(attributes, button->GetImageGraphics()) && result;
  result = handler.PublishPushed(button->GetPushableState(), attributes) && result;
  return handler.AddWidget(button, attributes, true, button->GetImageGraphics().GetSize(), false, false, true,
                           true) &&
         result;
}

bool StartInvisibleParamMenuButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIInvisibleParamDropDownList(Placeholder(handler));
  bool result = ReadMenu(handler, button->GetMenuAction(), attributes);
  // Whether a side was given is kept apart from its number, as 0 can mean either. With height="-3"
  // and no width, the size is 0 by 0, the width is free and the height is fixed at 0.
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const Core::C2DSize size(std::max(Containers::GetIntAttribute(attributes, "width", 0), 0),
                           std::max(Containers::GetIntAttribute(attributes, "height", 0), 0));
  button->GetGraphics()->SetSize(size);
  result = handler.PublishPushed(button->GetPushableState(), attributes) && result;
  return handler.AddWidget(button, attributes, true, size, !hasWidth, !hasHeight, true, true) && result;
}

bool StartParamTextControl(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* text = new Widgets::CGUIParamTextControl(Placeholder(handler), true);
  // The parameter is connected twice: to the control, which changes it, and to the viewer, which
  // only reads it for the text.
  ConnectParam(handler, text->GetControl(), attributes, nullptr);
  ConnectConstParam(handler, text->GetViewer(), attributes);
  Widgets::CTextControlGraphics& graphics = text->GetTextGraphics();
  Graphics::CTextDrawer& drawer = graphics.GetDrawer();
  bool result = handler.ReadTextAttributes(drawer, attributes);
  result = handler.GetModelFactory().ReadValueFormatAttributes(text->GetViewer().GetConverter(), attributes) &&
           result;
  // The update waits until the converter has its format and comes before the text is measured
  // below. Moved up, it would work with a format not read yet.
  text->GetViewer().Update();
  text->SetResetModifierKeys(ReadResetModifier(attributes));

  // Without a width the text is measured on one line, and the drawer sizes
  // itself in every dimension not given.
  const int width = attributes.GetValue("width") ? Containers::GetIntAttribute(attributes, "width", -1) : -1;
  // Here -1 means not given, and a negative number in the attribute falls under the same tests:
  // "-20" is treated like no height, while "0" is a given height of 0.
  const int height = attributes.GetValue("height") ? Containers::GetIntAttribute(attributes, "height", -1) : -1;
  if (width < 0) {
    // The format is changed in a copy and set back whole, so the other flags stay as the text
    // attributes left them. The cast is needed because ~ works on a promoted int.
    Graphics::CTextFormat format = drawer.GetTextFormat();
    format.flags &= static_cast<uint8_t>(~Graphics::CTextFormat::kWordBreak);
    drawer.SetTextFormat(format);
  }
  drawer.SetAutoSizeFlags(width < 0, height < 0);
  // The measured size is only a start, as each given side replaces its own below. With width 120
  // and no height, the text is measured at 120 and keeps the measured height. With height 30 and
  // no width, it is measured at 0 with word break off, and only the height is replaced.
  Core::C2DSize size = drawer.ComputeTextSize(std::max(width, 0), nullptr);
  if (height >= 0)
    size.height = height;
  if (width >= 0)
    size.width = width;

  // Each colour falls back to the one read before it, so the order of these lines matters. If only
  // text_color_hover is given, focus and pushed take it too. If only text_color_focus is given,
  // hover stays normal and pushed takes the focus colour. PushTextStyle must already have run,
  // since the chain starts from the current text colour.
  const uint32_t normal = handler.GetCurrentTextColor();
  const uint32_t hover = SkinUIReaders::ReadColor(attributes, "text_color_hover", normal);
  const uint32_t focus = SkinUIReaders::ReadColor(attributes, "text_color_focus", hover);
  const uint32_t pushed = SkinUIReaders::ReadColor(attributes, "text_color_pushed", focus);
  namespace State = Widgets::PushableWidget;
  graphics.SetStateTextColor(State::kNormal, SkinUIReaders::ToColor(normal));
  // Disabled stays outside the chain and falls back straight to normal, so a hover colour never
  // shows on a disabled text.
  graphics.SetStateTextColor(State::kDisabled,
                             SkinUIReaders::ToColor(SkinUIReaders::ReadColor(attributes, "text_color_disabled", normal)));
  graphics.SetStateTextColor(State::kHover, SkinUIReaders::ToColor(hover));
  graphics.SetStateTextColor(State::kFocus, SkinUIReaders::ToColor(focus));
  graphics.SetStateTextColor(State::kPushed, SkinUIReaders::ToColor(pushed));

  // The setter is called only when the attribute exists, so that without it the widget keeps the
  // range it was built with.
  if (attributes.GetValue("pixel_range"))
    text->SetPixelRange(Containers::GetIntAttribute(attributes, "pixel_range", 0));
  text->SetHorizontalDrag(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
  result = ReadParamControlAttributes(handler, text->GetControl(), attributes, nullptr) && result;
  // Both sides of size are filled by now, measured or given, so neither is passed as free. The
  // last but one argument depends on the width, where the menu buttons pass true.
  return handler.AddWidget(text, attributes, true, size, false, false, width >= 0, true) && result;
}

}  // namespace

// Each element gets its own start function, while the end function is shared, so whatever is
// particular to an element must be finished in its start.
void RegisterSkinUIParamMenuAndTextElements(CSkinUIElementTable& table) {
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kImageParamMenuButton, &StartImageParamMenuButton, end);
  table.SetElement(E::kInvisibleParamMenuButton, &StartInvisibleParamMenuButton, end);
  table.SetElement(E::kParamTextControl, &StartParamTextControl, end);
}

}  // namespace Vexlo::AppEngine
