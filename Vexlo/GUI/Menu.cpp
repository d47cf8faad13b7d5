/*
 * Keeps two lists in step: the item models a pop-up draws and, at the same index, the records that
 * tie an item to its action or sub-menu. A choice comes in through the model's choose command to
 * OnItemCommand, which lets the derived class run the action and then notifies the item-selected
 * event. Sub-menus pass their choices up through that same event. A pop-up also notes the index,
 * which PopupAtInView answers once tracking ends.
 */
#include "Vexlo/GUI/Menu.h"

#include <cstring>

#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/ModalResponder.h"

namespace Vexlo::GUI {

using DataModel::Objects::IConstAction;

// One per action item and per sub-menu item; while connected it follows the
// action's enabled state and passes the sub-menu's choices up.
class CMenuBase::CItemData {
public:
  // The events refer to listeners by address, so each record is a heap object that stays put while
  // the list of records grows.
  CItemData(CMenuBase* menu, int index, IConstAction* action, IMenu* subMenu, int owned)
      : action(action, action != nullptr ? owned : 0),
        subMenu(subMenu, subMenu != nullptr ? owned : 0),
        enabledListener(this, &CItemData::OnEnabledChanged),
        index(index),
        menu(menu) {
    if (action != nullptr)
      action->GetEnabledChangedEvent().AddListener(enabledListener);
    if (subMenu != nullptr)
      subMenu->GetItemSelectedEvent().AddListener(menu->m_subMenuCommand);
    connected = true;
  }
  void Disconnect() {
    // DisconnectItems may have run before ReleaseRecord; the flag makes the second call do
    // nothing.
    if (!connected)
      return;
    if (action.Get() != nullptr)
      action->GetEnabledChangedEvent().RemoveListenerAll(&enabledListener);
    if (subMenu.Get() != nullptr)
      subMenu->GetItemSelectedEvent().RemoveListenerAll(&menu->m_subMenuCommand);
    connected = false;
  }

  Core::TOwnership<IConstAction> action;
  Core::TOwnership<IMenu> subMenu;
  Core::TCommand<CItemData> enabledListener;
  int index;
  CMenuBase* menu;
  bool connected = false;

private:
  // The index stays right because items are only added at the end or removed all together.
  void OnEnabledChanged() { menu->SetItemEnabled(index, action->IsEnabled()); }
};

void CMenuText::Assign(const char* text) {
  if (text == nullptr)
    text = "";
  // The size counts the ending zero: 39 bytes of text make 40 and stay in place, 40 make 41 and go
  // to the heap.
  const size_t size = std::strlen(text) + 1;
  if (size <= kInlineSize) {
    // The text may be this one's own.
    std::memmove(m_inline, text, size);
    // Freed only after the copy, since the text may lie in this block. GetString prefers the heap,
    // so a block left here would hide the new text.
    m_heap.reset();
    return;
  }
  std::unique_ptr<char[]> heap(new char[size]);
  std::memcpy(heap.get(), text, size);
  m_heap = std::move(heap);
}

bool CMenuText::operator==(const char* text) const { return std::strcmp(GetString(), text != nullptr ? text : "") == 0; }

CMenuBase::CMenuBase(const char* title)
    : m_itemCommand(this, &CMenuBase::OnItemCommand), m_subMenuCommand(this, &CMenuBase::OnSubMenuSelected) {
  m_native.title = title != nullptr ? title : "";
  m_native.choose = &m_itemCommand;
}

CMenuBase::~CMenuBase() { RemoveAllItems(false); }

int CMenuBase::AddActionItem(IConstAction* action, int owned, const char* keyEquivalent) {
  const int index = GetItemCount();
  // Made in place: a copy costs two text allocations, and file menus add
  // thousands of items.
  CMenuItemModel& item = m_native.items.emplace_back();
  item.title = action != nullptr ? action->GetInfo().GetName() : "";
  if (keyEquivalent != nullptr)
    item.keyEquivalent = keyEquivalent;
  m_records.push_back(action != nullptr ? new CItemData(this, index, action, nullptr, owned) : nullptr);
  // The listener hears later changes only, so the state at this moment is read once here.
  if (action != nullptr)
    SetItemEnabled(index, action->IsEnabled());
  return index;
}

int CMenuBase::AddTextItem(const char* title, const char* keyEquivalent) {
  const int index = GetItemCount();
  CMenuItemModel& item = m_native.items.emplace_back();
  item.title = title != nullptr ? title : "";
  if (keyEquivalent != nullptr)
    item.keyEquivalent = keyEquivalent;
  // A null record keeps both lists the same length, so an index means the same item in each.
  m_records.push_back(nullptr);
  return index;
}

int CMenuBase::AddSeparator() {
  const int index = GetItemCount();
  CMenuItemModel item;
  item.separator = true;
  m_native.items.push_back(item);
  m_records.push_back(nullptr);
  return index;
}

int CMenuBase::AddSubMenu(IMenu* subMenu, int owned) {
  const int index = GetItemCount();
  CMenuItemModel item;
  if (subMenu != nullptr) {
    item.title = subMenu->GetTitle();
    // The title is copied but the model is pointed to, so the sub-menu must outlive this item. The
    // cast relies on GetNativeMenu answering a CMenuModel.
    item.subMenu = static_cast<CMenuModel*>(subMenu->GetNativeMenu());
  }
  m_native.items.push_back(item);
  m_records.push_back(subMenu != nullptr ? new CItemData(this, index, nullptr, subMenu, owned) : nullptr);
  return index;
}

void CMenuBase::ReserveItems(int count) {
  if (count <= 0)
    return;
  m_native.items.reserve(static_cast<size_t>(count));
  m_records.reserve(static_cast<size_t>(count));
}

void CMenuBase::ReleaseRecord(CItemData* record) {
  // Listeners go first, while the action and the sub-menu still exist.
  record->Disconnect();
  // The sub-menu before the action, each only when owned.
  record->subMenu.Set(nullptr, 0);
  record->action.Set(nullptr, 0);
  delete record;
}

void CMenuBase::RemoveAllItems(bool recursive) {
  std::vector<CItemData*> records;
  records.swap(m_records);
  for (CItemData* record : records) {
    if (record == nullptr)
      continue;
    // Has to come before ReleaseRecord, which gives up an owned sub-menu.
    if (recursive && record->subMenu.Get() != nullptr)
      record->subMenu->RemoveAllItems(true);
    ReleaseRecord(record);
  }
  m_native.items.clear();
}

// Items and records stay, so a choice still runs its action; only enabled changes and sub-menu
// choices stop arriving.
void CMenuBase::DisconnectItems(bool recursive) {
  for (CItemData* record : m_records) {
    if (record == nullptr)
      continue;
    if (recursive && record->subMenu.Get() != nullptr)
      record->subMenu->DisconnectItems(true);
    record->Disconnect();
  }
}

void CMenuBase::SetItemChecked(int index, bool on) {
  if (index >= 0 && index < GetItemCount())
    m_native.items[static_cast<size_t>(index)].checked = on;
}

void CMenuBase::SetItemEnabled(int index, bool enabled) {
  if (index >= 0 && index < GetItemCount())
    m_native.items[static_cast<size_t>(index)].enabled = enabled;
}

IConstAction* CMenuBase::GetItemAction(int index) const {
  if (index < 0 || index >= static_cast<int>(m_records.size()))
    return nullptr;
  const CItemData* record = m_records[static_cast<size_t>(index)];
  return record != nullptr ? record->action.Get() : nullptr;
}

void CMenuBase::OnItemCommand(int index) {
  // First the action and the index, then the event, so listeners find GetChosenIndex up to date.
  OnItemSelected(index);
  m_itemSelected.Notify();
}

void CMenu::OnItemSelected(int index) {
  if (IConstAction* action = GetItemAction(index))
    action->Execute();  // runs only while the action is enabled
}

void CPopupMenu::OnItemSelected(int index) {
  if (IConstAction* action = GetItemAction(index))
    action->Execute();
  // Set after the action, so a nested pop-up of this same menu cannot overwrite the choice.
  m_chosen = index;
}

int CPopupMenu::PopupAt(IWidget& widget, const Core::C2DPoint& screenPosition) {
  return PopupAtInView(widget.GetNativeView(), screenPosition);
}

int CPopupMenu::PopupAtInView(NativeView, const Core::C2DPoint& screenPosition) {
  m_chosen = -1;
  if (IModalResponder* responder = GetModalResponder()) {
    int answer = -1;
    // A given answer is returned as it is, without running the item's action here or setting
    // m_chosen.
    if (responder->Answer(CModalRequest{EModalKind::kMenu, this}, answer))
      return answer;
  }
  TrackPopupMenu(*static_cast<CMenuModel*>(GetNativeMenu()), screenPosition);
  return m_chosen;
}

}  // namespace Vexlo::GUI
