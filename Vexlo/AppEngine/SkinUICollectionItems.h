#pragma once
// The items of collections in the user-interface part of a skin: each item
// is a fragment of user interface with a skin data of its own, built from
// the recorded content by a fresh parser and element handler that continue
// at the building position of the collection element (its parent cell,
// widget, font and colour), item after item.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/GUISkinData.h"
#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/AppEngine/SkinModelCollectionItems.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/TemplateNodes.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::AppEngine {

class CSkinUICollectionItem : public ISkinCollectionItem {
 public:
  // The item's model shares the owner's timers and invoker; the item's
  // gestures count as the owner's.
  explicit CSkinUICollectionItem(ISkinUI& owner);
  // Disconnects first.
  ~CSkinUICollectionItem() override;
  // Leaves the owner's gestures, removes the item's objects from the
  // owner's model, then disconnects the item's skin data.
  void Disconnect() override;
  CGUISkinData& GetSkinData() { return m_data; }

 private:
  ISkinUI& m_owner;
  CGUISkinData m_data;
};

class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory {
 public:
  // Takes the content over. The state is where the first item starts; the
  // public state (the parser's root file path and current file) is
  // written once into a snapshot, so that every item resolves relative
  // paths as the document did.
  CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* content, Graphics::CGraphicResourcesManager& resources,
                               const CSkinUIElementsHandler::CHandlerState& state,
                               const Serialization::ISerialize& publicState,
                               std::shared_ptr<CCollectionItemBudget> budget);
  ~CSkinUICollectionItemFactory() override;

  // The cell that receives the items' cells (not owned, may be null).
  void SetParentContainer(Layout::IGroupLayoutCell* container) { m_parentContainer = container; }
  Layout::IGroupLayoutCell* GetParentContainer() const { return m_parentContainer; }
  // The open list that items built outside dry builds queue into (not
  // owned; null: each item's handler runs its own).
  void SetElementsHandler(ISkinWidgetOpenList* list) { m_openList = list; }
  ISkinWidgetOpenList* GetElementsHandler() const { return m_openList; }
  // The vocabulary the items are read with (not owned): the document's.
  void SetElementTable(const CSkinUIElementTable* table) { m_table = table; }

  int GetCount() const override { return static_cast<int>(m_items.size()); }
  // The parent container's layout waits for the whole change.
  void BeginResize(int delta) override;
  bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  bool CreateTemplateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) const override;
  void EndResize(int delta) override;

 private:
  bool BuildItem(int index, const Containers::IConstNamedAttributes& attributes, bool templateItem);

  ISkinUI& m_owner;
  std::unique_ptr<IParsedTemplate> m_content;
  Graphics::CGraphicResourcesManager& m_resources;
  Serialization::CMemDataObject m_snapshot;
  bool m_savedLayout = false;
  Layout::IGroupLayoutCell* m_parentContainer = nullptr;
  ISkinWidgetOpenList* m_openList = nullptr;
  const CSkinUIElementTable* m_table = nullptr;
  // One more than there are items: entry i is where item i starts.
  std::vector<CSkinUIElementsHandler::CHandlerState> m_states;
  std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
  std::shared_ptr<CCollectionItemBudget> m_budget;
  bool m_refusalReported = false;
};

}  // namespace Vexlo::AppEngine
