#pragma once
// Skin collections: the part of a skin whose number of copies is decided at
// run time. A collection records the content of its COLLECTION or FOREACH
// element and builds one copy of it, an item, per index, through an item
// factory. Each item is told who it is through the item attribute, whose
// value is the item identifier: the collection id, "[", the index, "]"
// (item 3 of voice is voice[3]). A COLLECTION's count is set directly; a
// FOREACH follows the smallest count of the collections it follows.

#include <memory>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/ICollection.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::AppEngine {

// One built copy of a collection's content; owned by its factory.
class ISkinCollectionItem : public virtual Core::IDisconnect {
 public:
  ~ISkinCollectionItem() override = default;
};

// Builds, keeps and destroys the items of one collection. A count change is
// bracketed by BeginResize and EndResize with the difference of the counts.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
 public:
  ~ISkinCollectionItemFactory() override = default;
  // Makes room for delta more item slots when delta is positive.
  virtual void BeginResize(int delta) = 0;
  // Builds the item of that index; true when its build logged no error.
  virtual bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  // The same in collection mode: the template item, from which the build
  // learns the items' structure.
  virtual bool CreateTemplateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  // Destroys the item of that index and empties its slot.
  virtual void DestroyItem(int index) = 0;
  virtual ISkinCollectionItem* GetItem(int index) const = 0;
  // Drops the last -delta item slots when delta is negative.
  virtual void EndResize(int delta) = 0;
};

class CSkinCollectionBase : public virtual DataModel::IConstCollection {
 public:
  // The most items a collection builds, whoever asks (a stored state, a
  // document, a script, a count parameter).
  static constexpr int kMaxItemCount = 4096;

  explicit CSkinCollectionBase(const char* id);
  CSkinCollectionBase(const CSkinCollectionBase&) = delete;
  CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
  // Every item is disconnected, then destroyed, both events are notified,
  // then the factory goes.
  ~CSkinCollectionBase() override;

  int GetCount() const override { return m_count; }
  Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return m_countChanging; }
  Core::IEventProvider& GetCountChangedEvent() const override { return m_countChanged; }
  bool PreCompile() override;
  // Detaches the items from the model; they stay.
  void Disconnect() override;

  const char* GetId() const { return m_id.GetString(); }
  const char* GetItemAttributeName() const { return m_itemAttributeName.GetString(); }
  void SetItemAttributeName(const char* name) { m_itemAttributeName = name; }
  // Taken over; the items are brought up to the current count at once.
  void SetItemFactory(ISkinCollectionItemFactory* factory);
  ISkinCollectionItemFactory* GetItemFactory() const { return m_factory.get(); }
  // id + "[" + index + "]", or id + "[]" for a negative index.
  Core::CCharString GetItemId(int index) const;
  void DisconnectTemplateItem();
  void RemoveTemplateItem();

 protected:
  // What every item (and the template item, index -1) is given besides the
  // item attribute.
  virtual void AddItemAttributes(Containers::CNamedAttributes& attributes, int index);
  virtual bool PreCompileSources() { return true; }
  // Builds or destroys the difference between the factory's and the
  // collection's counts.
  void UpdateItems();
  void StoreCount(int count) { m_count = count; }

 private:
  Containers::CNamedAttributes MakeItemAttributes(int index);
  void UpdateItemsOnce();

  int m_count = 0;
  Core::CCharString m_id;
  Core::CCharString m_itemAttributeName{"item_id"};
  std::unique_ptr<ISkinCollectionItemFactory> m_factory;
  bool m_templatePresent = false;
  // The template item takes slot 0 only when no item exists.
  bool m_templateBuilt = false;
  // A count changed by a listener or an item while the items are updated
  // is taken up once the update is over.
  bool m_updating = false;
  // The count the events last told, for a collection without a factory.
  int m_toldCount = 0;
  mutable Core::TArgEventProvider<int> m_countChanging;
  mutable Core::CEventProvider m_countChanged;
};

// COLLECTION: a count set directly, by the published count parameter, a
// script or a restored model state.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
 public:
  explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}
  int GetCount() const override { return CSkinCollectionBase::GetCount(); }
  // A negative count is taken as 0 and one above kMaxItemCount as that
  // limit: a count from a script or a parameter must not build without
  // bound.
  void SetCount(int count) override;
};

// FOREACH: one item per index that every followed collection has.
class CForEachSkinCollection : public CSkinCollectionBase {
 public:
  explicit CForEachSkinCollection(const char* id);
  ~CForEachSkinCollection() override;

  // The collection is followed from now on; its name prefixes the
  // attributes that every item receives.
  void AddSourceCollection(const char* name, DataModel::IConstCollection& source);
  // Detaches the items, leaves every source and forgets them.
  void Disconnect() override;

 protected:
  void AddItemAttributes(Containers::CNamedAttributes& attributes, int index) override;
  bool PreCompileSources() override;

 private:
  void Recount();
  void OnSourceCountChanging(int count);
  void OnSourceCountChanged() { Recount(); }

  std::vector<std::pair<Core::CCharString, DataModel::IConstCollection*>> m_sources;
  Core::TArgCommand<CForEachSkinCollection, int> m_changingCommand{this,
                                                                   &CForEachSkinCollection::OnSourceCountChanging};
  Core::TCommand<CForEachSkinCollection> m_changedCommand{this, &CForEachSkinCollection::OnSourceCountChanged};
};

}  // namespace Vexlo::AppEngine
