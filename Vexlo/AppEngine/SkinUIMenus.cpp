// The pop-up menus of a skin and the link commands of their entries.

#include "Vexlo/AppEngine/SkinUIMenus.h"

#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

namespace {

// Connects menu elements to real menus: pop-ups that open over a remembered widget or window, and
// link commands that add entries. A command finds its target through the parent's shared submenu
// record, or else the pop-up, adds one entry, and then binds a check mark if a parameter was
// named. That record lets children reach a submenu after the parent's command is gone. A missing
// action still leaves a visible entry with this text, while the link step reports failure.
constexpr const char* kActionNotFound = "Action Not Found";

}  // namespace

CPopupMenuWidget::~CPopupMenuWidget() { Clear(); }

bool CPopupMenuWidget::CreateInLightWidget(GUI::ILightWidget& parent) {
  m_lightOpener = &parent;
  m_widgetOpener = nullptr;
  m_windowOpener = nullptr;
  return true;
}

bool CPopupMenuWidget::CreateNative(GUI::IWidget& parent) {
  m_lightOpener = nullptr;
  m_widgetOpener = &parent;
  m_windowOpener = nullptr;
  return true;
}

bool CPopupMenuWidget::CreateInWindow(GUI::IWindow& parent) {
  m_lightOpener = nullptr;
  m_widgetOpener = nullptr;
  m_windowOpener = &parent;
  return true;
}

GUI::IWidget* CPopupMenuWidget::GetOpenerWidget() const {
  // At most one opener is set, because each Create function clears the other two; the order of
  // these tests does not matter.
  if (m_widgetOpener)
    return m_widgetOpener;
  if (m_lightOpener)
    return m_lightOpener->GetHostWidget();
  if (m_windowOpener)
    return m_windowOpener->GetContent();
  return nullptr;
}

void CPopupMenuWidget::Popup() {
  GUI::IWidget* widget = GetOpenerWidget();
  if (!widget)
    return;
  // X11 screen coordinates are the same for every window: the pointer's
  // position needs no conversion.
  m_menu.PopupAt(*widget, GUI::GetMouseScreenPosition());
}

void CPopupMenuWidget::Clear() { m_menu.RemoveAllItems(true); }

// Checks one entry while the parameter is not 0.
class CSkinUIElementsHandler::CMenuItemConnect::CCheckListener : public Core::ICommand, public Core::IDisconnect {
 public:
  CCheckListener(ParamKind::R& param, GUI::IMenu& menu, int index) : m_param(&param), m_menu(&menu), m_index(index) {
    // The event holds a reference to this listener, so it must be removed before the listener
    // goes.
    m_param->GetValueChangedEvent().AddListener(*this);
  }
  ~CCheckListener() override { Disconnect(); }
  CCheckListener(const CCheckListener&) = delete;
  CCheckListener& operator=(const CCheckListener&) = delete;

  void Execute() override {
    if (m_param && m_menu)
      m_menu->SetItemChecked(m_index, m_param->GetValue() != 0.0);
  }
  void Disconnect() override {
    // Safe to repeat: the first call clears both pointers, so the destructor does nothing after an
    // earlier Disconnect, and a late Execute leaves the menu alone.
    if (m_param)
      m_param->GetValueChangedEvent().RemoveListenerAll(this);
    m_param = nullptr;
    m_menu = nullptr;
  }

 private:
  ParamKind::R* m_param;
  GUI::IMenu* m_menu;
  int m_index;
};

CSkinUIElementsHandler::CMenuItemConnect::CMenuItemConnect(CPopupMenuWidget* menu, CMenuItemConnect* parent,
                                                           CSkinModelFactory& factory)
    : m_menu(menu), m_factory(factory) {
  // Shares the parent's record, not the submenu in it, which may not exist until the parent's
  // command runs.
  if (parent)
    m_parentSubMenu = parent->m_subMenu;
}

void CSkinUIElementsHandler::CMenuItemConnect::MarkSubMenu() {
  m_isSubMenu = true;
  // The record is emptied in place, so whoever shares it sees the change. Once a target menu has
  // taken the submenu, owned is null and the pointer stays.
  if (m_subMenu->owned) {
    m_subMenu->owned.reset();
    m_subMenu->menu = nullptr;
  }
}

void CSkinUIElementsHandler::CMenuItemConnect::SetSubMenu(GUI::CMenu* subMenu) {
  MarkSubMenu();
  m_subMenu->owned.reset(subMenu);
  m_subMenu->menu = subMenu;
}

GUI::IMenu* CSkinUIElementsHandler::CMenuItemConnect::GetTargetMenu() const {
  // An empty parent record gives null even when there is a pop-up, so the entry is then skipped
  // instead of landing a level too high.
  if (m_parentSubMenu)
    return m_parentSubMenu->menu;
  return m_menu ? &m_menu->GetMenu() : nullptr;
}

int CSkinUIElementsHandler::CMenuItemConnect::AddEntry(GUI::IMenu& target, bool& ok) {
  // The order sets the priority: submenu, action, separator, text. An item with children and an
  // action_id becomes a submenu and its action is not looked up.
  if (m_isSubMenu) {
    if (!m_subMenu->menu) {
      m_subMenu->owned = std::make_unique<GUI::CMenu>(m_text.c_str());
      m_subMenu->menu = m_subMenu->owned.get();
    }
    // The target owns the submenu from now on; it stays reachable through
    // the shared record for the children that follow.
    if (!m_subMenu->owned)
      return -1;  // added already: a link step runs once
    // release() leaves menu pointing at the submenu, now owned by the target, so the children's
    // commands can still add to it.
    return target.AddSubMenu(m_subMenu->owned.release(), 1);
  }
  if (!m_actionId.empty()) {
    if (DataModel::Objects::IConstAction* action =
            FindActionObject(m_factory.GetLookupDictionary(), m_actionId.c_str(), true))
      return target.AddActionItem(action, 0, nullptr);
    // The failure goes out through ok because the return value is needed for the index, which a
    // check mark may still use.
    ok = false;
    return target.AddTextItem(kActionNotFound, nullptr);
  }
  if (m_separator)
    return target.AddSeparator();
  return target.AddTextItem(m_text.c_str(), nullptr);
}

bool CSkinUIElementsHandler::CMenuItemConnect::BindCheckMark(GUI::IMenu& target, int index) {
  ParamKind::R* param = FindParamObject(m_factory.GetLookupDictionary(), m_checkedParamId.c_str(), true);
  if (!param || index < 0)
    return false;
  auto* listener = new CCheckListener(*param, target, index);
  // Run once by hand to show the present value, as the event reports later changes. A value of 0.5
  // checks the entry, 0 unchecks it.
  listener->Execute();
  m_factory.GetDefaultModel().AddDisconnectObject(*listener, 1);
  return true;
}

bool CSkinUIElementsHandler::CMenuItemConnect::Execute() {
  GUI::IMenu* target = GetTargetMenu();
  // With nowhere to go, nothing is added and this does not count as a failure.
  if (!target)
    return true;
  bool ok = true;
  const int index = AddEntry(*target, ok);
  // The bind call comes first in the expression, so the check mark is set up even when the action
  // was missing.
  if (!m_checkedParamId.empty())
    ok = BindCheckMark(*target, index) && ok;
  return ok;
}

}  // namespace Vexlo::AppEngine
