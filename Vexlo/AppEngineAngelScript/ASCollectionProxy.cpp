/*
 * Keeps one counted block per collection element and lets scripts reach the proxy at the start of
 * each. The two count notifications work unevenly: a shrink is carried out here before the items
 * go, while growth waits until the engine's changed command leads to binding code that calls
 * Resize and fills the new blocks. A new block therefore stays unbound for a while, and Index
 * checks for that.
 */
#include "Vexlo/AppEngineAngelScript/ASCollectionProxy.h"

#include <angelscript.h>

#include <algorithm>

#include "Vexlo/AppEngine/SkinCollection.h"

namespace Vexlo::AppEngineAngelScript {

const int CASCollectionProxy::kMaxElementCount = AppEngine::CSkinCollectionBase::kMaxItemCount;

namespace {

void Raise(const char* text) {
  if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext()) context->SetException(text);
}

}  // namespace

CASCollectionProxy::CASCollectionProxy(CASProxyBlock& block, DataModel::IConstCollection* collection,
                                       std::size_t elementSize, Core::ICommand* changing, Core::ICommand* changed)
    : CASProxyBase(block, kCollectionProxy),
      m_collection(collection),
      m_elementSize(elementSize),
      m_engineChanging(changing),
      m_engineChanged(changed) {
  if (!m_collection) return;
  m_collection->GetCountChangingEvent().AddListener(m_changingCommand);
  m_collection->GetCountChangedEvent().AddListener(m_changedCommand);
}

CASCollectionProxy::~CASCollectionProxy() { Disconnect(); }

void CASCollectionProxy::Unsubscribe() {
  m_collection->GetCountChangingEvent().RemoveListenerAll(&m_changingCommand);
  m_collection->GetCountChangedEvent().RemoveListenerAll(&m_changedCommand);
}

// Can be repeated: a null m_collection marks the proxy as dead and already unsubscribed, and
// Resize(0) on an empty vector does nothing.
void CASCollectionProxy::Disconnect() {
  if (m_collection) {
    Unsubscribe();
    m_collection = nullptr;
  }
  Resize(0);
}

void CASCollectionProxy::Resize(int count) {
  count = std::clamp(count, 0, kMaxElementCount);
  const int previous = GetCount();
  for (int i = count; i < previous; ++i) {
    CASProxyBlock* element = m_elements[i];
    // The slot is emptied before the block is disconnected, so GetElement no longer hands out a
    // block that is going away. Shrinking from 5 to 2 lets go of slots 2, 3 and 4.
    m_elements[i] = nullptr;
    if (!element) continue;
    element->DisconnectAll();
    element->Release();
  }
  m_elements.resize(count, nullptr);
  for (int i = previous; i < count; ++i) m_elements[i] = new CASProxyBlock(m_elementSize);
}

CASProxyBlock* CASCollectionProxy::GetElement(int index) const {
  return index >= 0 && index < GetCount() ? m_elements[index] : nullptr;
}

CASProxyBase* CASCollectionProxy::Index(unsigned index) const {
  if (!m_collection) {
    RaiseDeadObjectAccess();
    return nullptr;
  }
  if (index >= m_elements.size()) {
    Raise("Index out of bounds");
    return nullptr;
  }
  CASProxyBlock* element = m_elements[index];
  // The last test covers elements of size 0, whose blocks have no memory and so no proxy to
  // return.
  if (!element || !element->IsBound() || !element->GetAt(0)) {
    Raise("Uninitialized element at Index");
    return nullptr;
  }
  return FromScript(element->GetAt(0));
}

void CASCollectionProxy::OnCountChanging(int count) {
  if (m_engineChanging) m_engineChanging->Execute();
  if (count < GetCount()) Resize(count);
}

void CASCollectionProxy::OnCountChanged() {
  if (m_engineChanged) m_engineChanged->Execute();
}

}  // namespace Vexlo::AppEngineAngelScript
