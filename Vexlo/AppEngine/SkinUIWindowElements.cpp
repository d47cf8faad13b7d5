// The window elements: a top-level window of the skin, whose content is
// read from the window's own attributes: a WIDGET element for WINDOW, a
// sub-skin (ORMEL_WIDGET) for ORMEL_WINDOW.

#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinWindowController.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;

template <E contentElement>
bool StartWindow(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, true);
  auto* window = new GUI::CGenericWindow;
  // Closing hides: the window and what it holds stay for the next show.
  window->SetHideOnClose(true);
  bool result = handler.ReadWindowStyle(*window, attributes);
  result = CreateWindowController(handler, *window, attributes) && result;
  result = handler.AddWindow(*window, attributes) && result;
  Containers::CNamedAttributes content;
  handler.MakeWindowContentAttributes(attributes, content);
  const CSkinUIElementTable::StartFunction startContent = handler.GetElementTable().GetRow(contentElement).start;
  return startContent && startContent(handler, content) && result;
}

bool EndWindow(CSkinUIElementsHandler& handler) {
  if (!handler.IsDryBuild())
    handler.PopOpenList();
  handler.EndWidgetElement();
  return handler.EndWidgetElement();
}

}  // namespace

void RegisterSkinUIWindowElements(CSkinUIElementTable& table) {
  table.SetElement(E::kWindow, &StartWindow<E::kWidget>, &EndWindow);
  table.SetElement(E::kOrmelWindow, &StartWindow<E::kOrmelWidget>, &EndWindow);
}

}  // namespace Vexlo::AppEngine
