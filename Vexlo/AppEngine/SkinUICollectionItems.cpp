/*
 * Builds, resizes and destroys the items of a user-interface collection by replaying recorded
 * content into a separate skin data for each item. BeginResize grows the lists, BuildItem fills
 * one slot, and EndResize shrinks the lists and restores the container's layout setting. Item i
 * starts from state i and leaves its final state in entry i + 1, so new items have to be built in
 * ascending order. A budget shared through a pointer is charged for each item built and credited
 * when that item is destroyed.
 */
#include "Vexlo/AppEngine/SkinUICollectionItems.h"

#include "Vexlo/AppEngine/SkinLoadReport.h"
#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& owner)
    : m_owner(owner),
      m_data(owner.GetSkinModel().GetTimerProvider(), owner.GetSkinModel().GetThreadInvoker(), nullptr) {
  m_owner.AddCapture(m_data);
}

CSkinUICollectionItem::~CSkinUICollectionItem() { Disconnect(); }

// The destructor calls this too, so after an explicit call the steps run a second time. The item's
// model serves to name the objects to remove from the owner's, which is why its data is
// disconnected last.
void CSkinUICollectionItem::Disconnect() {
  m_owner.RemoveCapture(m_data);
  RemoveModelObjects(m_owner.GetSkinModel(), m_data.GetSkinModel());
  m_data.Disconnect();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& owner, IParsedTemplate* content,
                                                           Graphics::CGraphicResourcesManager& resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           const Serialization::ISerialize& publicState,
                                                           std::shared_ptr<CCollectionItemBudget> budget)
    : m_owner(owner), m_content(content), m_resources(resources), m_states(1, state), m_budget(std::move(budget)) {
  // Without a budget from outside, the factory counts against one of its own.
  if (!m_budget)
    m_budget = std::make_shared<CCollectionItemBudget>();
  publicState.Serialize(m_snapshot);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
  // Going through DestroyItem, rather than leaving the items to the vector, gives their share back
  // to a budget that may outlive this factory.
  for (int i = 0; i < GetCount(); ++i) DestroyItem(i);
}

void CSkinUICollectionItemFactory::BeginResize(int delta) {
  // Entry 0 exists from construction on, so this is valid with no items. The setting is saved
  // because the layout may already have been off; EndResize must follow, or the layout stays
  // disabled.
  if (Layout::IGroupLayoutCell* container = m_states[0].rootCell) {
    m_savedLayout = container->IsLayoutEnabled();
    container->SetLayoutEnabled(false);
  }
  // Only growth happens here: 3 items and 4 states with a delta of 2 become 5 and 6. For a
  // negative delta the slots stay until EndResize, so the items can still be destroyed by index in
  // between.
  if (delta > 0) {
    m_states.resize(m_states.size() + static_cast<std::size_t>(delta));
    m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
  }
}

void CSkinUICollectionItemFactory::EndResize(int delta) {
  if (Layout::IGroupLayoutCell* container = m_states[0].rootCell)
    container->SetLayoutEnabled(m_savedLayout);
  if (delta >= 0)
    return;
  const std::size_t removed = static_cast<std::size_t>(-delta);
  // At least one state must remain, since entry 0 is where the first item starts and where both
  // resize methods find the container. Slots cut off below do not credit the budget, so
  // DestroyItem has to have emptied them before.
  if (removed < m_states.size())
    m_states.resize(m_states.size() - removed);
  m_items.resize(removed > m_items.size() ? 0 : m_items.size() - removed);
}

void CSkinUICollectionItemFactory::DestroyItem(int index) {
  if (index < 0 || index >= GetCount())
    return;
  std::unique_ptr<CSkinUICollectionItem>& slot = m_items[static_cast<std::size_t>(index)];
  if (!slot)
    return;
  // The item's skin data takes its cells out of the parent container and
  // its widgets out of their parents as it goes.
  slot.reset();
  m_budget->Give();
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index) const {
  if (index < 0 || index >= GetCount())
    return nullptr;
  // This is also null for a slot in range that has not been built or has been destroyed.
  return m_items[static_cast<std::size_t>(index)].get();
}

bool CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return BuildItem(index, attributes, false);
}

bool CSkinUICollectionItemFactory::CreateTemplateItem(int index,
                                                      const Containers::IConstNamedAttributes& attributes) {
  return BuildItem(index, attributes, true);
}

bool CSkinUICollectionItemFactory::BuildItem(int index, const Containers::IConstNamedAttributes& attributes,
                                             bool templateItem) {
  if (index < 0 || index >= GetCount())
    return false;
  // The old item goes first so that its share is back in the budget before the new one asks for
  // it. If the budget then refuses, the slot stays empty.
  DestroyItem(index);
  if (!m_budget->TakeOrReport(m_owner.GetSkinModel().GetObjectsDictionary().GetMessageLog(), m_refusalReported))
    return false;
  auto item = std::make_unique<CSkinUICollectionItem>(m_owner);
  CoreUtilities::CMemMessageLog log;
  {
    // Parser and handler live only in this block, so they are gone before the messages are counted
    // and the item is stored.
    CSkinParser parser(&log);
    std::unique_ptr<CSkinParser::CPublicState> state(parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
    state->DeSerialize(m_snapshot);
    state.reset();
    CSkinUIElementsHandler handler(&log, parser, item->GetSkinData(), m_resources, &m_owner);
    if (m_table)
      handler.SetElementTable(*m_table);
    handler.RegisterElementHandlers();
    handler.GetModelFactory().SetCollectionItemBudget(m_budget);
    // A template item gets neither the parent container nor the shared open list.
    if (!templateItem) {
      handler.PushParentCell(m_parentContainer);
      handler.PushOpenList(m_openList);
    }
    handler.RestoreHandlerState(m_states[static_cast<std::size_t>(index)]);
    // The enclosing layout lays the items out, once for the whole change.
    handler.SetLayoutOnBuild(false);
    handler.ReadRefreshTimeAttribute(Containers::CNamedAttributes(), templateItem);
    if (m_content) {
      std::unique_ptr<IParsedTemplateInstance> replay(m_content->Instantiate(attributes, parser));
      replay->Continue();
    }
    handler.BuildWidgets();
    // There is one state more than there are items, so the last item's final state is kept too,
    // and a later growth continues from it.
    if (static_cast<std::size_t>(index) + 1 < m_states.size())
      handler.SaveHandlerState(m_states[static_cast<std::size_t>(index) + 1]);
  }
  // Warnings open the report only for a template item; for an ordinary item it takes an error.
  if (log.GetMessagesCount(Core::IMessageLog::kError) > 0 ||
      (templateItem && log.GetMessagesCount(Core::IMessageLog::kWarning) > 0))
    ShowSkinLoadReport(log, nullptr, true, false, nullptr);
  // The item is stored even when errors were logged; the return value alone tells the caller about
  // them.
  m_items[static_cast<std::size_t>(index)] = std::move(item);
  return log.GetMessagesCount(Core::IMessageLog::kError) == 0;
}

}  // namespace Vexlo::AppEngine
