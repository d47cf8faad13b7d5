// The attributes every widget element shares, on native widgets and on
// light widgets, with the sub-objects they publish, and the cursor.

#include <cstring>
#include <memory>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/Widget.h"

namespace Vexlo::AppEngine {

namespace {

using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;

// The position of a name is the kind handed to CCursor::CreateStandard, so the order is part of
// the meaning: "normal" is 0, "hand" is 1. Inserting or moving a name changes the cursors of those
// after it.
constexpr const char* kSystemCursors[] = {
    "normal", "hand",          "cross", "wait", "up",      "size",  "size_h",
    "size_v", "size_up_left", "size_up_right", "no", "working", "Ibeam", "open_hand",
};

// The comparison is exact, including case: "wait" gives 3, "Wait" gives -1.
int FindSystemCursor(const char* name) {
  for (int kind = 0; kind < static_cast<int>(std::size(kSystemCursors)); ++kind)
    if (std::strcmp(kSystemCursors[kind], name) == 0)
      return kind;
  return -1;
}

// Offscreen type 0 draws directly, 2 through a back buffer (the widget's
// buffering modes).
int ReadOffscreenType(const Containers::IConstNamedAttributes& attributes) {
  int type = 2;
  if (Containers::AttributeEquals(attributes, "offscreen_type", "card"))
    type = 1;
  else if (Containers::AttributeEquals(attributes, "offscreen_type", "none"))
    type = 0;
  // This runs after "offscreen_type" and can override it: either attribute, when present with a
  // value other than "true", forces 0 even for "card". The value "true" does not change the type
  // chosen above.
  for (const char* name : {"anti_flicker", "buffered"})
    if (attributes.GetValue(name) && !IsTrue(attributes, name))
      type = 0;
  return type;
}

}  // namespace

// Returns a new cursor that the caller has to delete, or null when there is none to set. An
// unknown system name or a file that fails to load is only logged as a warning, so the widget is
// still built.
GUI::CCursor* CSkinUIElementsHandler::ReadCursorAttribute(const Attributes& attributes) {
  if (!attributes.GetValue("cursor"))
    return nullptr;
  std::unique_ptr<char[]> resolved(m_parser.GetFilePathAttribute(attributes, "cursor", nullptr, nullptr));
  if (!resolved || !resolved[0])
    return nullptr;
  const char* path = resolved.get();
  // The attribute has already been resolved as a file path at this point, so the marker is
  // searched for anywhere in the text and the name is whatever follows it.
  if (const char* system = std::strstr(path, "system::")) {
    const char* name = system + std::strlen("system::");
    const int kind = FindSystemCursor(name);
    if (kind < 0) {
      LogWarning((std::string("'") + name + "': unknown system cursor. Using default cursor instead.").c_str());
      return nullptr;
    }
    return GUI::CCursor::CreateStandard(kind);
  }
  GUI::CCursor* cursor = GUI::CCursor::CreateFromFile(path);
  if (!cursor)
    LogWarning((std::string("'") + path + "': could not load cursor. Using default cursor instead.").c_str());
  return cursor;
}

// Does the work for both kinds of widget; the flag decides which interface is queried and so which
// buffering settings apply. All attributes are applied before any property is published.
bool CSkinUIElementsHandler::ReadCommonWidgetAttributes(GUI::IWidgetBase& widget, const Attributes& attributes,
                                                        bool native) {
  // The cursor is only lent to SetCursor: it is deleted as soon as this statement ends.
  if (std::unique_ptr<GUI::CCursor> cursor{ReadCursorAttribute(attributes)})
    widget.SetCursor(cursor.get());
  widget.Show(IsNotFalse(attributes, "visible"));
  if (attributes.GetValue("auto_focus"))
    widget.SetFocusOnMouseEnter(IsNotFalse(attributes, "auto_focus"));
  auto* nativeWidget = native ? dynamic_cast<GUI::IWidget*>(&widget) : nullptr;
  if (nativeWidget)
    nativeWidget->SetBufferingMode(ReadOffscreenType(attributes));
  if (auto* light = native ? nullptr : dynamic_cast<GUI::ILightWidget*>(&widget)) {
    // When both attributes are present "buffered" decides and "anti_flicker" is ignored. Buffering
    // is only ever switched on here; other values leave the light widget's setting alone.
    const bool buffered = attributes.GetValue("buffered") ? IsTrue(attributes, "buffered")
                                                          : IsTrue(attributes, "anti_flicker");
    if (buffered)
      light->SetAlwaysBuffered(true);
  }
  bool result = m_modelFactory.ReadEnabledAttribute(widget, attributes, nullptr);
  // ReadOpacity leaves this starting value unchanged and returns false when the attribute is
  // absent or empty, so the widget then keeps its opacity.
  double opacity = widget.GetOpacity();
  if (SkinUIReaders::ReadOpacity(attributes, "opacity", opacity))
    widget.SetOpacity(static_cast<float>(opacity));
  // A skin of high refresh priority redraws its widgets from posted
  // commands rather than in the same pass as the invalidation.
  if (nativeWidget && m_skinUI.GetRefreshPriority() >= 2)
    nativeWidget->SetAutoRedraw(true);
  // A failure of the enabled attribute ends the work before anything is published, though the
  // settings above have already been applied.
  if (!result)
    return false;

  CPublishedInfo boolean;
  boolean.type = 0;
  // The null setter makes this property one that can be observed but not written, unlike the focus
  // and opacity below.
  if (!PublishProperty<GUI::IWidgetBase>(
          attributes, nullptr, ".mouse_over", boolean, widget,
          [](GUI::IWidgetBase& owner) { return owner.IsMouseOver() ? 1.0 : 0.0; }, nullptr,
          &widget.GetMouseOverChangedEvent()))
    return false;
  if (!PublishProperty<GUI::IWidgetBase>(
          attributes, nullptr, ".focus", boolean, widget,
          [](GUI::IWidgetBase& owner) { return owner.HasFocus() ? 1.0 : 0.0; },
          [](GUI::IWidgetBase& owner, double value) { owner.SetFocus(value >= 0.5); }, &widget.GetFocusChangedEvent()))
    return false;
  CPublishedInfo real;
  return PublishProperty<GUI::IWidgetBase>(
      attributes, nullptr, ".opacity", real, widget,
      [](GUI::IWidgetBase& owner) { return static_cast<double>(owner.GetOpacity()); },
      [](GUI::IWidgetBase& owner, double value) { owner.SetOpacity(static_cast<float>(value)); },
      &widget.GetOpacityChangedEvent());
}

bool CSkinUIElementsHandler::ReadWidgetAttributes(GUI::IWidgetBase& widget, const Attributes& attributes) {
  return ReadCommonWidgetAttributes(widget, attributes, true);
}

bool CSkinUIElementsHandler::ReadLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes) {
  return ReadCommonWidgetAttributes(widget, attributes, false);
}

}  // namespace Vexlo::AppEngine
