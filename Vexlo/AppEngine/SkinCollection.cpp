// How collections follow their counts: building and destroying only the
// difference, with both count events around every change, the template
// item of the build, and FOREACH following its sources.

#include "Vexlo/AppEngine/SkinCollection.h"

#include <algorithm>
#include <climits>

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::AppEngine {

namespace {

// A listener that keeps changing the count in answer to every change gets
// this many more passes, not an endless loop.
constexpr int kMaxFollowUpPasses = 8;

}  // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* id) : m_id(id) {}

CSkinCollectionBase::~CSkinCollectionBase() {
  m_count = 0;
  UpdateItems();
  m_factory.reset();
}

Core::CCharString CSkinCollectionBase::GetItemId(int index) const {
  Core::CCharString text(m_id);
  text.AppendText("[");
  if (index >= 0) {
    char digits[24];
    Core::NumberText::FormatInt(digits, sizeof digits, index);
    text.AppendText(digits);
  }
  text.AppendText("]");
  return text;
}

void CSkinCollectionBase::AddItemAttributes(Containers::CNamedAttributes&, int) {}

Containers::CNamedAttributes CSkinCollectionBase::MakeItemAttributes(int index) {
  Containers::CNamedAttributes attributes;
  attributes.SetValue(m_itemAttributeName.GetString(), GetItemId(index).GetString());
  AddItemAttributes(attributes, index);
  return attributes;
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory) {
  m_factory.reset(factory);
  UpdateItems();
}

void CSkinCollectionBase::UpdateItems() {
  if (m_updating) return;
  if (!m_factory) {
    // Nothing to build, but a count parameter or a FOREACH may follow a
    // collection that only counts.
    if (m_count == m_toldCount) return;
    m_toldCount = m_count;
    m_countChanging.Notify(m_count);
    m_countChanged.Notify();
    return;
  }
  m_updating = true;
  UpdateItemsOnce();
  for (int pass = 0; pass < kMaxFollowUpPasses && m_factory->GetCount() != m_count; ++pass) UpdateItemsOnce();
  m_updating = false;
}

void CSkinCollectionBase::UpdateItemsOnce() {
  const int old = m_factory->GetCount();
  if (old == m_count) return;
  m_countChanging.Notify(m_count);
  // A listener may have changed the count; the slots made below are the
  // only ones ever written.
  const int count = std::clamp(m_count, 0, kMaxItemCount);
  m_factory->BeginResize(count - old);
  if (count > old) {
    for (int i = old; i < count && i < m_count; ++i) {
      const Containers::CNamedAttributes attributes = MakeItemAttributes(i);
      m_factory->CreateItem(i, attributes);
    }
  } else {
    // Every removed item lets go of the model before any of them is
    // destroyed: one item's objects may be bound to another's.
    for (int i = count; i < old; ++i)
      if (ISkinCollectionItem* item = m_factory->GetItem(i)) item->Disconnect();
    for (int i = count; i < old; ++i) m_factory->DestroyItem(i);
  }
  m_factory->EndResize(count - old);
  m_toldCount = m_count;
  m_countChanged.Notify();
}

bool CSkinCollectionBase::PreCompile() {
  if (m_templatePresent) return true;
  m_templatePresent = true;
  const bool sources = PreCompileSources();
  if (!m_factory || m_factory->GetCount() != 0) return sources;
  const Containers::CNamedAttributes attributes = MakeItemAttributes(-1);
  m_templateBuilt = true;
  m_factory->BeginResize(1);
  const bool built = m_factory->CreateTemplateItem(0, attributes);
  m_factory->EndResize(1);
  return sources && built;
}

void CSkinCollectionBase::DisconnectTemplateItem() {
  if (!m_templateBuilt || !m_factory || m_factory->GetCount() == 0) return;
  if (ISkinCollectionItem* item = m_factory->GetItem(0)) item->Disconnect();
}

void CSkinCollectionBase::RemoveTemplateItem() {
  if (m_templateBuilt && m_factory && m_factory->GetCount() != 0) {
    m_factory->BeginResize(-1);
    m_factory->DestroyItem(0);
    m_factory->EndResize(-1);
  }
  m_templateBuilt = false;
  m_templatePresent = false;
}

void CSkinCollectionBase::Disconnect() {
  if (!m_factory) return;
  for (int i = 0; i < m_factory->GetCount(); ++i)
    if (ISkinCollectionItem* item = m_factory->GetItem(i)) item->Disconnect();
}

void CSkinCollection::SetCount(int count) {
  StoreCount(std::clamp(count, 0, kMaxItemCount));
  UpdateItems();
}

CForEachSkinCollection::CForEachSkinCollection(const char* id) : CSkinCollectionBase(id) {}

CForEachSkinCollection::~CForEachSkinCollection() { Disconnect(); }

void CForEachSkinCollection::AddSourceCollection(const char* name, DataModel::IConstCollection& source) {
  m_sources.emplace_back(Core::CCharString(name), &source);
  source.GetCountChangedEvent().AddListener(m_changedCommand);
  source.GetCountChangingEvent().AddListener(m_changingCommand);
  Recount();
}

void CForEachSkinCollection::Recount() {
  int count = INT_MAX;
  bool any = false;
  for (const auto& [name, source] : m_sources) {
    if (!source) continue;
    any = true;
    count = std::min(count, source->GetCount());
  }
  StoreCount(!any || count < 0 ? 0 : std::min(count, kMaxItemCount));
  UpdateItems();
}

void CForEachSkinCollection::OnSourceCountChanging(int count) {
  ISkinCollectionItemFactory* factory = GetItemFactory();
  if (!factory || GetCount() <= count) return;
  // The items beyond the source's new count lose their objects before the
  // source's own items go; they are destroyed once the source has changed.
  const int end = std::min(GetCount(), factory->GetCount());
  for (int i = std::max(count, 0); i < end; ++i)
    if (ISkinCollectionItem* item = factory->GetItem(i)) item->Disconnect();
}

void CForEachSkinCollection::AddItemAttributes(Containers::CNamedAttributes& attributes, int index) {
  for (const auto& [name, source] : m_sources) {
    Core::CCharString attribute(name);
    attribute.AppendText("_");
    attribute.AppendText(GetItemAttributeName());
    Core::CCharString value(name);
    value.AppendText("[");
    if (index >= 0) {
      char digits[24];
      Core::NumberText::FormatInt(digits, sizeof digits, index);
      value.AppendText(digits);
    }
    value.AppendText("]");
    attributes.SetValue(attribute.GetString(), value.GetString());
  }
}

bool CForEachSkinCollection::PreCompileSources() {
  bool result = true;
  for (const auto& [name, source] : m_sources)
    if (source) result = source->PreCompile() && result;
  return result;
}

void CForEachSkinCollection::Disconnect() {
  CSkinCollectionBase::Disconnect();
  for (const auto& [name, source] : m_sources) {
    if (!source) continue;
    source->GetCountChangedEvent().RemoveListenerAll(&m_changedCommand);
    source->GetCountChangingEvent().RemoveListenerAll(&m_changingCommand);
  }
  m_sources.clear();
}

}  // namespace Vexlo::AppEngine
