#pragma once
// Menus: items bound to actions (titled by the action's name, enabled as
// the action is, running it when chosen), text items, separators and
// sub-menus. A pop-up menu shows itself over a view, tracks the pointer and
// the keyboard in a nested loop, and answers the index of its own item that
// was chosen, or -1. The pop-up is ours (X11 has no menus): an
// override-redirect window that grabs pointer and keyboard.

#include <memory>
#include <vector>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/GUI/GUIObject.h"

namespace Vexlo::DataModel::Objects {
class IConstAction;
}

namespace Vexlo::GUI {

class CMenuModel;

// A text of a menu item, kept in place when short, as most titles are: a
// menu of thousands of rows (a plug-in's parameters) is then built, copied
// and freed without a heap block per row.
class CMenuText {
public:
  CMenuText() = default;
  CMenuText(const char* text) { Assign(text); }
  CMenuText(const CMenuText& other) { Assign(other.GetString()); }
  CMenuText(CMenuText&& other) noexcept = default;
  CMenuText& operator=(const CMenuText& other) {
    if (this != &other)
      Assign(other.GetString());
    return *this;
  }
  CMenuText& operator=(CMenuText&& other) noexcept = default;
  // Null gives the empty text.
  CMenuText& operator=(const char* text) {
    Assign(text);
    return *this;
  }
  // Never null.
  const char* GetString() const { return m_heap != nullptr ? m_heap.get() : m_inline; }
  // Null compares as the empty text.
  bool operator==(const char* text) const;

private:
  void Assign(const char* text);

  static constexpr size_t kInlineSize = 40;
  char m_inline[kInlineSize] = {};
  std::unique_ptr<char[]> m_heap;  // the texts that do not fit in place
};

// The items as the pop-up shows them; what GetNativeMenu answers.
struct CMenuItemModel {
  CMenuText title;
  CMenuText keyEquivalent;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  CMenuModel* subMenu = nullptr;
};

class CMenuModel {
public:
  Core::CCharString title;
  std::vector<CMenuItemModel> items;
  // Runs a choice of one of this menu's items.
  Core::TIArgCommand<int>* choose = nullptr;
};

class IMenu {
public:
  virtual const char* GetTitle() = 0;
  virtual int AddActionItem(DataModel::Objects::IConstAction* action, int owned, const char* keyEquivalent) = 0;
  virtual int AddTextItem(const char* title, const char* keyEquivalent) = 0;
  virtual int AddSeparator() = 0;
  virtual int AddSubMenu(IMenu* subMenu, int owned) = 0;
  virtual void RemoveAllItems(bool recursive) = 0;
  virtual void DisconnectItems(bool recursive) = 0;
  virtual void SetItemChecked(int index, bool on) = 0;
  virtual void SetItemEnabled(int index, bool enabled) = 0;
  virtual Core::IEventProvider& GetItemSelectedEvent() = 0;
  virtual void* GetNativeMenu() = 0;
  virtual ~IMenu() = default;
};

class CMenuBase : public IMenu {
public:
  explicit CMenuBase(const char* title);
  ~CMenuBase() override;
  CMenuBase(const CMenuBase&) = delete;
  CMenuBase& operator=(const CMenuBase&) = delete;

  const char* GetTitle() override { return m_native.title.GetString(); }
  int AddActionItem(DataModel::Objects::IConstAction* action, int owned, const char* keyEquivalent) override;
  int AddTextItem(const char* title, const char* keyEquivalent) override;
  int AddSeparator() override;
  int AddSubMenu(IMenu* subMenu, int owned) override;
  // Room for that many items in all, so that a long menu is not copied as
  // it grows.
  void ReserveItems(int count);
  void RemoveAllItems(bool recursive) override;
  void DisconnectItems(bool recursive) override;
  // Indexes outside the items do nothing.
  void SetItemChecked(int index, bool on) override;
  void SetItemEnabled(int index, bool enabled) override;
  Core::IEventProvider& GetItemSelectedEvent() override { return m_itemSelected; }
  void* GetNativeMenu() override { return &m_native; }

  DataModel::Objects::IConstAction* GetItemAction(int index) const;
  int GetItemCount() const { return static_cast<int>(m_native.items.size()); }
  const CMenuModel& GetModel() const { return m_native; }

protected:
  virtual void OnItemSelected(int index) = 0;

private:
  class CItemData;
  void OnItemCommand(int index);
  void OnSubMenuSelected() { m_itemSelected.Notify(); }
  void ReleaseRecord(CItemData* record);

  Core::CEventProvider m_itemSelected;
  CMenuModel m_native;
  Core::TArgCommand<CMenuBase, int> m_itemCommand;
  std::vector<CItemData*> m_records;
  Core::TCommand<CMenuBase> m_subMenuCommand;
};

class CMenu : public CMenuBase {
public:
  explicit CMenu(const char* title) : CMenuBase(title) {}

protected:
  void OnItemSelected(int index) override;
};

class CPopupMenu : public CMenuBase {
public:
  CPopupMenu() : CMenuBase("") {}
  // The position is on the screen (top-left origin); the menu opens with
  // its first item there. Answers the index chosen among this menu's own
  // items, -1 when dismissed or chosen in a sub-menu.
  virtual int PopupAt(IWidget& widget, const Core::C2DPoint& screenPosition);
  virtual int PopupAtInView(NativeView view, const Core::C2DPoint& screenPosition);
  int GetChosenIndex() const { return m_chosen; }

protected:
  void OnItemSelected(int index) override;

private:
  int m_chosen = -1;
};

// Shows a menu model at a screen point and tracks it until a choice or a
// dismissal; the choice runs through the chosen menu's choose command.
// Answers false when nothing could be shown (no display).
bool TrackPopupMenu(CMenuModel& menu, const Core::C2DPoint& screenPosition);

}  // namespace Vexlo::GUI
