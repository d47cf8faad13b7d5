// The action buttons (image, invisible, native) and the native parameter
// controls (check box, drop-down list, value edit box) of the
// user-interface part of a skin.

#include <algorithm>

#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIParamWidgetElements.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ActionButtons.h"
#include "Vexlo/DataModel/GUIWidgets/SysActionButton.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/GUI/DefaultButtonManager.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
namespace Widgets = DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;

using ParamWidgetElements::Placeholder;

// The widget constructors need an action reference before the attributes are looked at, so a
// button starts on the receiving model's "action not found" action and ConnectAction is called
// right after construction.
DataModel::Objects::IAction& ActionPlaceholder(CSkinUIElementsHandler& handler) {
  return handler.GetModelFactory().GetReceivingModel().GetActionNotFound();
}

bool IsOn(const Attributes& attributes, const char* name) { return Containers::AttributeEquals(attributes, name, "true"); }

// The button takes its size from its pictures, so the state images have to be read before it is
// added. Failures are collected in the result instead of ending the function, because the button
// is created with a plain new and is only handed over by AddWidget.
bool StartImageActionButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIImageActionButton(ActionPlaceholder(handler));
  ConnectAction(handler, button->GetControl(), attributes);
  bool result = handler.ReadStateImages(attributes, button->GetImageGraphics());
  // The call stands left of the &&, so the pushed state is published even when reading the images
  // failed.
  result = handler.PublishPushed(button->GetPushableState(), attributes) && result;
  button->GetUserControl().SetExecuteOnMouseDown(IsOn(attributes, "execute_on_mouse_down"));
  // ReadStateImages has fitted the graphics to the images by now; asked any earlier, GetSize would
  // not reflect them.
  result = handler.AddWidget(button, attributes, true, button->GetImageGraphics().GetSize(), false, false, true,
                             true) &&
           result;
  handler.GetSkinUI().AddCapture(button->GetControl());
  return result;
}

// With no image to measure, the size comes from "width" and "height" alone, and AddWidget is told
// which of the two were missing.
bool StartInvisibleActionButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUIInvisibleActionButton(ActionPlaceholder(handler));
  ConnectAction(handler, button->GetControl(), attributes);
  // Presence is kept apart from the value, as a missing width and width="0" both give 0. With
  // width="-5" and no height the size is 0 by 0, but only the height is reported as missing.
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const Core::C2DSize size(std::max(Containers::GetIntAttribute(attributes, "width", 0), 0),
                           std::max(Containers::GetIntAttribute(attributes, "height", 0), 0));
  button->GetGraphics()->SetSize(size);
  bool result = handler.PublishPushed(button->GetPushableState(), attributes);
  button->GetUserControl().SetExecuteOnMouseDown(IsOn(attributes, "execute_on_mouse_down"));
  // The two negated flags differ from the image button, which passes false for both because its
  // images settle the size.
  result = handler.AddWidget(button, attributes, true, size, !hasWidth, !hasHeight, true, true) && result;
  handler.GetSkinUI().AddCapture(button->GetControl());
  return result;
}

// "width" and "height" over the widget's own size; a negative one counts
// as 0.
Core::C2DSize ReadNativeSize(const Attributes& attributes, const Core::C2DSize& own) {
  // A missing attribute keeps the widget's own extent. For a widget of 80 by 20, width="120" gives
  // 120 by 20, and height="-3" added to that gives 120 by 0.
  return Core::C2DSize(std::max(Containers::GetIntAttribute(attributes, "width", own.width), 0),
                       std::max(Containers::GetIntAttribute(attributes, "height", own.height), 0));
}

// Attached as it is: the native elements read none of the common widget
// attributes ("visible" and the rest).
bool AttachNative(CSkinUIElementsHandler& handler, GUI::ICreatableWidget& widget, const Attributes& attributes) {
  // Read before SetSize, since the widget's current size is the fallback. The same result then
  // goes to the widget and to the handler, so both agree.
  const Core::C2DSize size = ReadNativeSize(attributes, widget.GetSize());
  widget.SetSize(size);
  return handler.AddNativeWidget(widget, attributes, size, false, false, true);
}

bool StartSystemActionButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* button = new Widgets::CGUISysActionButton(ActionPlaceholder(handler));
  ConnectAction(handler, button->GetControl(), attributes);
  // In a window the window's manager keeps the default: the last button
  // that took the focus, or the last one declared the default.
  const bool isDefault = IsOn(attributes, "default_button");
  // The record's window is null when the button is declared outside a window.
  if (GUI::IWindow* window = handler.GetCurrentWidgetRecord().window) {
    GUI::CDefaultButtonManager& buttons = window->GetDefaultButtonManager();
    // Each button in a window is added, not just a default one, so that the manager can move the
    // default among them; a default button is added first and then selected.
    buttons.AddButton(button);
    if (isDefault)
      buttons.SetDefaultButton(button);
  } else if (isDefault) {
    // There is no manager to ask here, so the button carries the mark itself.
    button->SetDefault(true);
  }
  const bool result = AttachNative(handler, *button, attributes);
  handler.GetSkinUI().AddCapture(button->GetControl());
  return result;
}

bool StartSystemParamCheckBox(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* box = new Widgets::CGUISysParamCheckBox(Placeholder(handler));
  ConnectParam(handler, box->GetControl(), attributes, nullptr);
  bool result = ReadParamControlAttributes(handler, box->GetControl(), attributes, nullptr);
  box->SetPushButtonStyle(IsOn(attributes, "button_style"));
  // AttachNative comes first in the expression, so the box is attached even if its attributes
  // could not be read; the earlier failure still makes the element fail.
  return AttachNative(handler, *box, attributes) && result;
}

// The list has two parts to connect: the control goes through ConnectParam, and the text viewer
// through ConnectConstParam. The value format belongs to the viewer's converter, so it is read
// there and not on the control.
bool StartSystemParamDropDownList(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* list = new Widgets::CGUISysParamDropDownList(Placeholder(handler), true);
  ConnectParam(handler, list->GetControl(), attributes, nullptr);
  ConnectConstParam(handler, list->GetTextViewer(), attributes);
  bool result = ReadParamControlAttributes(handler, list->GetControl(), attributes, nullptr);
  result = handler.GetModelFactory().ReadValueFormatAttributes(list->GetTextViewer().GetConverter(), attributes) &&
           result;
  return AttachNative(handler, *list, attributes) && result;
}

// Unlike the other native controls this one does not go through AttachNative. The format is put on
// the text control's converter before ReadEditBoxAttributes attaches the box.
bool StartParamTextEditBox(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* box = new Widgets::CGUISysParamTextEditBox(Placeholder(handler));
  ConnectParam(handler, box->GetTextControl(), attributes, nullptr);
  bool result =
      handler.GetModelFactory().ReadValueFormatAttributes(box->GetTextControl().GetConverter(), attributes);
  // Attaches the box, which the skin then owns.
  result = handler.ReadEditBoxAttributes(*box, attributes) && result;
  handler.GetSkinUI().AddCapture(box->GetTextControl());
  return result;
}

}  // namespace

// Pairs each element with its start function. All six share one end function, so anything
// particular to an element has to be finished in its start function.
void RegisterSkinUIActionAndSystemElements(CSkinUIElementTable& table) {
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kImageActionButton, &StartImageActionButton, end);
  table.SetElement(E::kInvisibleActionButton, &StartInvisibleActionButton, end);
  table.SetElement(E::kSystemActionButton, &StartSystemActionButton, end);
  table.SetElement(E::kSystemParamCheckBox, &StartSystemParamCheckBox, end);
  table.SetElement(E::kSystemParamDropDownList, &StartSystemParamDropDownList, end);
  table.SetElement(E::kParamTextEditBox, &StartParamTextEditBox, end);
}

}  // namespace Vexlo::AppEngine
