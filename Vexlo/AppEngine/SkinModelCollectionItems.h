#pragma once
// The items of collections in a MODEL section: each item is a skin model of
// its own, built from the recorded content by a fresh parser and model
// section factory, whose objects are also registered in the model that
// holds the collection (the parent model) under the same identifiers.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/TemplateNodes.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::AppEngine {

// The items alive in every collection of one document, nested collections
// included: nested counts multiply, and every item is a model of its own.
// Shared by the document's factory, its item factories and theirs.
class CCollectionItemBudget {
 public:
  static constexpr int kDefaultMaxItems = 4096;
  explicit CCollectionItemBudget(int maxItems = kDefaultMaxItems) : m_maxItems(maxItems) {}
  // False when the document's items are at the limit.
  bool Take() {
    if (m_live >= m_maxItems) return false;
    ++m_live;
    return true;
  }
  void Give() { --m_live; }
  // Take, or else log the refusal (an error) once per reporter: reported
  // is the caller's flag.
  bool TakeOrReport(Core::IMessageLog* log, bool& reported);
  int GetMaxItems() const { return m_maxItems; }

 private:
  int m_maxItems;
  int m_live = 0;
};

class CSkinModelCollectionItem : public ISkinCollectionItem {
 public:
  // The parent is not owned; the item's model shares its timers and
  // invoker and has no log of its own.
  explicit CSkinModelCollectionItem(ISkinModel& parent);
  // Disconnects first.
  ~CSkinModelCollectionItem() override;
  // Removes the item's objects from the parent, then disconnects the item's
  // own model.
  void Disconnect() override;
  CSkinModel& GetModel() { return m_model; }

 private:
  ISkinModel* m_parent;
  CSkinModel m_model;
};

class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory {
 public:
  // Takes the content over; the public state (the parser's root file path
  // and current file) is written once into a snapshot of its own, so that
  // every item resolves relative paths as the document did.
  CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                  const Serialization::ISerialize& publicState,
                                  std::shared_ptr<CCollectionItemBudget> budget);
  ~CSkinModelCollectionItemFactory() override;

  int GetCount() const override { return static_cast<int>(m_items.size()); }
  void BeginResize(int delta) override;
  bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  bool CreateTemplateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) const override;
  void EndResize(int delta) override;

 private:
  bool BuildItem(int index, const Containers::IConstNamedAttributes& attributes, bool collectionMode);

  std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
  ISkinModel* m_parent;
  std::unique_ptr<IParsedTemplate> m_content;
  Serialization::CMemDataObject m_snapshot;
  std::shared_ptr<CCollectionItemBudget> m_budget;
  bool m_refusalReported = false;
};

}  // namespace Vexlo::AppEngine
