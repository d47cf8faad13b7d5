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
                                  const Serialization::ISerialize& publicState);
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
};

}  // namespace Vexlo::AppEngine
