// The group cells, the bare widget, and the collections of the
// user-interface part of a skin.

#include <memory>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUICollectionItems.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/SimpleGraphics.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;

// Builds the elements that arrange or repeat others. The group elements all end in CreateGroupCell
// and differ in the layout type they pass, while the bare widget is built here and added like
// other widgets. A collection takes two steps: its start function hands the attributes to the
// model factory, and its end function stops the recording of the content and wraps it, with the
// handler's state at that point, in an item factory. The table entries pair each start function
// with its end function.
bool StartColumn(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return handler.CreateGroupCell(attributes, Layout::kLayoutColumn);
}

bool StartRow(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return handler.CreateGroupCell(attributes, Layout::kLayoutRow);
}

bool StartCell(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // Column is the fallback: a missing or unknown layout_type gives a column, as does "column"
  // itself.
  int type = Layout::kLayoutColumn;
  if (Containers::AttributeEquals(attributes, "layout_type", "row"))
    type = Layout::kLayoutRow;
  else if (Containers::AttributeEquals(attributes, "layout_type", "layer_stack"))
    type = Layout::kLayoutStack;
  return handler.CreateGroupCell(attributes, type);
}

bool StartLayerStack(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return handler.CreateGroupCell(attributes, Layout::kLayoutStack);
}

bool StartWidget(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* graphics = new Graphics::C2DEmptyGraphics(SkinUIReaders::IsTrue(attributes, "mouse_sensitive"));
  auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, true);
  // Presence decides whether a dimension is free, not its value: width="0" is a fixed width of 0,
  // while no width at all passes true for the free-width flag of AddWidget.
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const Core::C2DSize size(std::max(Containers::GetIntAttribute(attributes, "width", 0), 0),
                           std::max(Containers::GetIntAttribute(attributes, "height", 0), 0));
  const bool result = handler.AddWidget(widget, attributes, false, size, !hasWidth, !hasHeight, true, true);
  // With one dimension missing the graphics gets no size here, since that dimension is left to the
  // layout.
  if (hasWidth && hasHeight)
    graphics->SetSize(Core::C2DSize(Containers::GetIntAttribute(attributes, "width", 0),
                                    Containers::GetIntAttribute(attributes, "height", 0)));
  return result;
}

bool StartCollection(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return handler.GetModelFactory().StartCollection(attributes);
}

bool StartForEach(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return handler.GetModelFactory().StartForEach(attributes);
}

// The recorded content becomes a factory of user-interface items that
// start where the element stood.
bool EndCollections(CSkinUIElementsHandler& handler, bool forEach) {
  CSkinParser& parser = handler.GetParser();
  // Recording has to stop before the early return below, or the parser would go on recording past
  // the end of the element. The unique_ptr frees the content on that return.
  std::unique_ptr<IParsedTemplate> content(parser.StopContentRecording(nullptr));
  const auto* root = dynamic_cast<const CTemplateNode*>(content.get());
  // An empty element is not an error, but it gets no item factory. The child count is checked when
  // the content is a CTemplateNode; content of another kind goes on to the factory.
  if (!content || (root && root->GetChildrenCount() == 0))
    return true;
  CSkinModelFactory& models = handler.GetModelFactory();
  // Asked before the factory is handed to the model factory below, so the answer describes the
  // state the start function left.
  const bool pending = forEach ? models.HasPendingForEach() : models.HasPendingCollection();
  // Items are made later, when the handler has moved on, so the state at this element is captured
  // for them now.
  CSkinUIElementsHandler::CHandlerState state;
  handler.CaptureHandlerState(state);
  std::unique_ptr<CSkinParser::CPublicState> publicState(
      parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
  // release() hands the recorded content to the factory; root must not be relied on as owned here
  // after this.
  auto* factory = new CSkinUICollectionItemFactory(handler.GetSkinUI(), content.release(),
                                                   handler.GetGraphicResources(), state, *publicState,
                                                   models.GetCollectionItemBudget());
  factory->SetParentContainer(handler.GetCurrentParentCell());
  factory->SetElementsHandler(&handler.GetCurrentOpenList());
  factory->SetElementTable(&handler.GetElementTable());
  // The handler is told of the factory when the model factory still holds a pending collection;
  // the model factory receives it in both cases.
  if (pending)
    handler.AddItemFactory(factory);
  if (forEach)
    models.SetForEachItemFactory(factory);
  else
    models.SetCollectionItemFactory(factory);
  return true;
}

// The table's end functions take the handler alone, so these two wrappers supply the forEach flag.
bool EndCollection(CSkinUIElementsHandler& handler) { return EndCollections(handler, false); }
bool EndForEach(CSkinUIElementsHandler& handler) { return EndCollections(handler, true); }

}  // namespace

void RegisterSkinUILayoutElements(CSkinUIElementTable& table) {
  table.SetElement(E::kColumn, &StartColumn, &CSkinUIElementTable::EndGroupElement);
  table.SetElement(E::kRow, &StartRow, &CSkinUIElementTable::EndGroupElement);
  table.SetElement(E::kCell, &StartCell, &CSkinUIElementTable::EndGroupElement);
  table.SetElement(E::kLayerStack, &StartLayerStack, &CSkinUIElementTable::EndGroupElement);
  table.SetElement(E::kWidget, &StartWidget, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(E::kCollection, &StartCollection, &EndCollection);
  table.SetElement(E::kForEach, &StartForEach, &EndForEach);
}

}  // namespace Vexlo::AppEngine
