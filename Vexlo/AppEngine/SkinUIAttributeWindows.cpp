// The attribute groups of 3D objects and of windows.

#include <string>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

namespace {

using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;

}  // namespace

// Resets whatever is not given: an object without these attributes becomes opaque, visible and
// placed at the origin. Both properties are published with a null change event, where widgets pass
// an event of their own.
bool CSkinUIElementsHandler::Read3DObjectAttributes(GUI::OpenGL::C3DObjectBase& object, const Attributes& attributes) {
  object.SetOpacity(Containers::GetFloatAttribute(attributes, "opacity", 1.0f));
  object.SetVisible(IsNotFalse(attributes, "visible"));
  object.SetPosition(Containers::GetFloatAttribute(attributes, "x_position", 0.0f),
                     Containers::GetFloatAttribute(attributes, "y_position", 0.0f),
                     Containers::GetFloatAttribute(attributes, "z_position", 0.0f));
  using GUI::OpenGL::C3DObjectBase;
  CPublishedInfo opacity;
  if (!PublishProperty<C3DObjectBase>(
          attributes, nullptr, "opacity", opacity, object,
          [](C3DObjectBase& owner) { return static_cast<double>(owner.GetOpacity()); },
          [](C3DObjectBase& owner, double value) { owner.SetOpacity(static_cast<float>(value)); }, nullptr))
    return false;
  CPublishedInfo visible;
  visible.type = 0;
  // The texts stand in the order of the values the getter returns: 0 is "false" and 1 is "true".
  visible.valueTexts = "false;true";
  return PublishProperty<C3DObjectBase>(
      attributes, nullptr, "visible", visible, object,
      [](C3DObjectBase& owner) { return owner.IsVisible() ? 1.0 : 0.0; },
      [](C3DObjectBase& owner, double value) { owner.SetVisible(value >= 0.5); }, nullptr);
}

// The prefix goes directly before the name, so "back_" reads "back_draw_style", and null works
// like an empty prefix. Anything other than "points" and "wireframe", including a missing
// attribute, gives 2.
int CSkinUIElementsHandler::ReadDrawStyle(const Attributes& attributes, const char* prefix) {
  const std::string name = std::string(prefix ? prefix : "") + "draw_style";
  if (Containers::AttributeEquals(attributes, name.c_str(), "points"))
    return 0;
  if (Containers::AttributeEquals(attributes, name.c_str(), "wireframe"))
    return 1;
  return 2;
}

bool CSkinUIElementsHandler::ReadWindowStyle(GUI::CGenericWindow& window, const Attributes& attributes) {
  // Each flag with the value of its absent attribute.
  const struct {
    const char* name;
    bool byDefault;
    int flag;
  } styles[] = {
      {"enable_close", true, GUI::kWindowStyleClose},       {"enable_minimize", true, GUI::kWindowStyleMinimize},
      {"enable_maximize", true, GUI::kWindowStyleMaximize}, {"borderless", false, GUI::kWindowStyleBorderless},
      {"enable_sys_menu", true, GUI::kWindowStyleSystemMenu}, {"enable_titlebar", true, GUI::kWindowStyleTitleBar},
      {"floating", false, GUI::kWindowStyleFloating},       {"enable_resize", false, GUI::kWindowStyleResize},
  };
  int flags = 0;
  // A flag that is on by default is cleared only by "false", and one that is off by default is set
  // only by "true", so a misspelt value leaves the default. The flags are collected from zero and
  // replace the window's earlier style as a whole.
  for (const auto& style : styles)
    if (style.byDefault ? IsNotFalse(attributes, style.name) : IsTrue(attributes, style.name))
      flags |= style.flag;
  window.SetStyleFlags(flags);
  return true;
}

bool CSkinUIElementsHandler::AddWindow(GUI::CGenericWindow& window, const Attributes& attributes) {
  // The window's content starts a layout of its own.
  bool result = AddLayoutCell(nullptr, attributes);
  // A window that already has its native window is neither queued for opening again nor registered
  // for tooltips again.
  if (!window.GetNativeWindow()) {
    QueueOpenWindow(window, static_cast<GUI::IWindow*>(&window));
    m_skinUI.RegisterTooltip(&window, true);
  }
  // The record is pushed even when the layout cell failed; that failure is only handed on through
  // the result.
  PushWidgetRecord({&window, nullptr, nullptr});
  return result;
}

// Derives the attributes of a window's content from those of the window. An id "main" becomes
// "main.content", which keeps the two identifiers apart; a missing or empty id is left as it is.
void CSkinUIElementsHandler::MakeWindowContentAttributes(const Attributes& attributes,
                                                         Containers::CNamedAttributes& content) {
  content.AssignFrom(attributes);
  const char* id = attributes.GetValue("id");
  if (id && *id)
    content.SetValue("id", (std::string(id) + ".content").c_str());
  // These stay with the window; if they remained in the copy, they would be given to the content
  // as well.
  for (const char* name : {"display", "visible", "opacity", "h_position", "v_position"}) content.RemoveValue(name);
  // Written after the copy, so it replaces any value the window itself had.
  content.SetValue("mouse_sensitive", "true");
}

}  // namespace Vexlo::AppEngine
