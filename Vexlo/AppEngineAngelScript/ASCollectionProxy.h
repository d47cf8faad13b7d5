#pragma once
// The proxy of a collection: one block per element, following the
// collection's count. Before the count changes it tells the skin script
// engine and, on a shrink, disconnects and lets go of the elements that go,
// while their items still exist; once the count has changed it tells the
// engine again, which binds what is new.

#include <vector>

#include "Vexlo/AppEngine/ICollection.h"
#include "Vexlo/AppEngineAngelScript/ASProxyBlock.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::AppEngineAngelScript {

class CASCollectionProxy : public CASProxyBase {
 public:
  // The most elements a collection proxy holds: the cap of skin collections.
  static const int kMaxElementCount;

  // changing and changed (not owned) are the engine's commands, run before
  // and after every change of the collection's count. elementSize 0 makes
  // elements without memory, in which nothing is ever bound.
  CASCollectionProxy(CASProxyBlock& block, DataModel::IConstCollection* collection, std::size_t elementSize,
                     Core::ICommand* changing, Core::ICommand* changed);
  ~CASCollectionProxy() override;

  void Disconnect() override;
  // Disconnects and releases the elements from count on, then empties or
  // adds slots; each new slot gets a new unbound block. count is kept within
  // 0 to kMaxElementCount.
  void Resize(int count);
  int GetCount() const { return static_cast<int>(m_elements.size()); }
  // Null outside 0 to GetCount() - 1.
  CASProxyBlock* GetElement(int index) const;
  DataModel::IConstCollection* GetCollection() const { return m_collection; }
  std::size_t GetElementSize() const { return m_elementSize; }

  // What scripts index: the proxy at the start of the element's block, or
  // null after raising "Index out of bounds" or "Uninitialized element at
  // Index".
  CASProxyBase* Index(unsigned index) const;

 private:
  void OnCountChanging(int count);
  void OnCountChanged();
  void Unsubscribe();

  DataModel::IConstCollection* m_collection;
  std::size_t m_elementSize;
  std::vector<CASProxyBlock*> m_elements;
  Core::TArgCommand<CASCollectionProxy, int> m_changingCommand{this, &CASCollectionProxy::OnCountChanging};
  Core::TCommand<CASCollectionProxy> m_changedCommand{this, &CASCollectionProxy::OnCountChanged};
  Core::ICommand* m_engineChanging;
  Core::ICommand* m_engineChanged;
};

}  // namespace Vexlo::AppEngineAngelScript
