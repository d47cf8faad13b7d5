/*
 * Builds and tears down the items of a collection, each with a skin model of its own. BuildItem
 * replays the recorded content through a fresh parser and factory into the item's model, then
 * stores the item in its slot. A budget shared with nested collections limits the items alive:
 * each filled slot stands for one Take, which DestroyItem gives back. Callers grow the slots with
 * BeginResize before creating items, and shrink them with EndResize after destroying them.
 */
#include "Vexlo/AppEngine/SkinModelCollectionItems.h"

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace Vexlo::AppEngine {

// With the default limit of 4096, the 4097th live item is refused. The flag is set even when there
// is no log, so a log attached later does not hear of earlier refusals.
bool CCollectionItemBudget::TakeOrReport(Core::IMessageLog* log, bool& reported) {
  if (Take()) return true;
  if (!reported && log) {
    Core::CCharString message("The collections of one document hold at most ");
    char digits[24];
    Core::NumberText::FormatInt(digits, sizeof digits, m_maxItems);
    message.AppendText(digits);
    message.AppendText(" items: the others are not built.");
    log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
  }
  reported = true;
  return false;
}

namespace {

// An item's errors and warnings go to the log of the parent's dictionary:
// a skin whose items fail to build must say so. The build steps'
// information is left out.
void ForwardItemMessages(const CoreUtilities::CMemMessageLog& log, ISkinModel& parent) {
  Core::IMessageLog* target = parent.GetObjectsDictionary().GetMessageLog();
  if (!target) return;
  for (uint32_t i = 0; i < log.GetCount(); ++i) {
    const int index = static_cast<int>(i);
    const int32_t type = log.GetMessageType(index);
    if (type != Core::IMessageLog::kInformation)
      target->AddMessage(type, log.GetMessageText(index), log.GetMessageLevel(index));
  }
}

}  // namespace

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : m_parent(&parent), m_model(parent.GetTimerProvider(), parent.GetThreadInvoker(), nullptr) {}

// Runs while m_model still exists, so the parent has let go of the item's objects before the model
// is destroyed.
CSkinModelCollectionItem::~CSkinModelCollectionItem() { Disconnect(); }

void CSkinModelCollectionItem::Disconnect() {
  // The parent goes first: its entries refer to objects that belong to this item's model.
  RemoveModelObjects(*m_parent, m_model);
  m_model.DisconnectObjects();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& publicState,
                                                                 std::shared_ptr<CCollectionItemBudget> budget)
    : m_parent(&parent), m_content(content), m_budget(std::move(budget)) {
  // Ensures that m_budget is never null, so the other methods use it unchecked.
  if (!m_budget) m_budget = std::make_shared<CCollectionItemBudget>();
  publicState.Serialize(m_snapshot);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
  // Goes through DestroyItem instead of leaving it to the vector, because the shared budget may
  // outlive this factory and must get its count back.
  for (int i = 0; i < GetCount(); ++i) DestroyItem(i);
}

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  // The new slots are null; GetItem answers null for them until an item is built.
  if (delta > 0) m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta >= 0) return;
  const std::size_t removed = static_cast<std::size_t>(-delta);
  // Clamped at zero: of 5 slots, a delta of -2 leaves 3 and a delta of -7 leaves none. Dropping a
  // slot does not touch the budget.
  m_items.resize(removed > m_items.size() ? 0 : m_items.size() - removed);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  std::unique_ptr<CSkinModelCollectionItem>& slot = m_items[static_cast<std::size_t>(index)];
  // An empty slot took nothing from the budget, so it must give nothing back.
  if (!slot) return;
  slot.reset();
  m_budget->Give();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[static_cast<std::size_t>(index)].get();
}

bool CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return BuildItem(index, attributes, false);
}

bool CSkinModelCollectionItemFactory::CreateTemplateItem(int index,
                                                         const Containers::IConstNamedAttributes& attributes) {
  return BuildItem(index, attributes, true);
}

bool CSkinModelCollectionItemFactory::BuildItem(int index, const Containers::IConstNamedAttributes& attributes,
                                                bool collectionMode) {
  if (index < 0 || index >= GetCount()) return false;
  // Comes before the budget is asked, so an existing item can be rebuilt even when the document is
  // at its limit.
  DestroyItem(index);
  if (!m_budget->TakeOrReport(m_parent->GetObjectsDictionary().GetMessageLog(), m_refusalReported)) return false;
  auto item = std::make_unique<CSkinModelCollectionItem>(*m_parent);
  CoreUtilities::CMemMessageLog log;
  {
    CSkinParser parser(&log);
    // Relative paths resolve as they did at the collection element;
    // defines, templates and variables were applied when it was recorded.
    std::unique_ptr<CSkinParser::CPublicState> state(parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
    state->DeSerialize(m_snapshot);
    state.reset();
    CSkinModelFactory factory(&log, &parser, &item->GetModel(), m_parent);
    factory.SetCollectionItemBudget(m_budget);
    factory.BeginModel(Containers::CNamedAttributes(), collectionMode);
    if (m_content) {
      std::unique_ptr<IParsedTemplateInstance> replay(m_content->Instantiate(attributes, parser));
      replay->Continue();
    }
    factory.Build();
  }
  // The item is kept even if errors were logged. A false result can thus mean an item built with
  // errors, or no item at all when the index or the budget refused it.
  m_items[static_cast<std::size_t>(index)] = std::move(item);
  ForwardItemMessages(log, *m_parent);
  return log.GetMessagesCount(Core::IMessageLog::kError) == 0;
}

}  // namespace Vexlo::AppEngine
