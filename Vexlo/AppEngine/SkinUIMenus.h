#pragma once
// The menus of a skin: the pop-up menu that an action opens at the mouse
// over the widget around it, and the link command that turns one menu
// element into an entry once the model objects exist, with a check mark
// that follows a parameter.
//
// Entries are made at the link step, in the order of the elements, so a
// parent item makes its submenu before its children go into it. The link
// list destroys each command right after it ran, so a parent's submenu is
// shared with its children rather than reached through the parent.

#include <memory>
#include <string>

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/Menu.h"

namespace Vexlo::GUI {
class ILightWidget;
class IWindow;
}  // namespace Vexlo::GUI

namespace Vexlo::AppEngine {

// A pop-up menu with the widget (light or native) or window it opens
// over; the open commands of the skin tell it which.
class CPopupMenuWidget : public GUI::IChildCreate, public Core::IDisconnect {
 public:
  CPopupMenuWidget() = default;
  ~CPopupMenuWidget() override;
  CPopupMenuWidget(const CPopupMenuWidget&) = delete;
  CPopupMenuWidget& operator=(const CPopupMenuWidget&) = delete;

  // Each keeps the parent as the opener, forgetting the other two.
  bool CreateInLightWidget(GUI::ILightWidget& parent) override;
  bool CreateNative(GUI::IWidget& parent) override;
  bool CreateInWindow(GUI::IWindow& parent) override;

  // Opens the menu at the mouse and tracks it until a choice or a
  // dismissal; without a native widget to open over, nothing happens.
  void Popup();
  // Empties the menu, submenus included.
  void Clear();
  // Detaches the entries from the actions they follow. The entries, and
  // the submenus whose events the skin may listen to, stay until the menu
  // goes: what listens to them is disconnected after the menu.
  void Disconnect() override { m_menu.DisconnectItems(true); }

  GUI::CPopupMenu& GetMenu() { return m_menu; }
  // The native widget the menu opens over, or null.
  GUI::IWidget* GetOpenerWidget() const;

 private:
  GUI::CPopupMenu m_menu;
  GUI::ILightWidget* m_lightOpener = nullptr;
  GUI::IWidget* m_widgetOpener = nullptr;
  GUI::IWindow* m_windowOpener = nullptr;
};

// A submenu made while the skin is read: owned here until the link step
// adds it to its menu, which owns it from then on. Shared by the item that
// made it, its children and a directory menu filling it.
struct CPendingSubMenu {
  std::unique_ptr<GUI::CMenu> owned;
  // The submenu, owned here or added; null before it exists.
  GUI::IMenu* menu = nullptr;
};

class CSkinUIElementsHandler::CMenuItemConnect : public Core::TIReturnCommand<bool> {
 public:
  // Neither the menu nor the parent is owned; with a parent the entry
  // goes into the parent's submenu, else into the menu (none: nowhere).
  CMenuItemConnect(CPopupMenuWidget* menu, CMenuItemConnect* parent, CSkinModelFactory& factory);

  void SetText(const char* text) { m_text = text ? text : ""; }
  void SetActionId(const char* id) { m_actionId = id ? id : ""; }
  void SetCheckedParamId(const char* id) { m_checkedParamId = id ? id : ""; }
  void MarkSeparator() { m_separator = true; }
  // The entry becomes a submenu; a submenu made before is destroyed.
  void MarkSubMenu();
  // The entry becomes this submenu (taken over, titled by the caller).
  void SetSubMenu(GUI::CMenu* subMenu);
  const std::shared_ptr<CPendingSubMenu>& GetSubMenu() const { return m_subMenu; }

  // The link step: adds the entry and binds its check mark. False when
  // the action or the checked parameter is missing.
  bool Execute() override;

 private:
  class CCheckListener;
  // The menu the entry goes into, or null.
  GUI::IMenu* GetTargetMenu() const;
  // The entry's index in the target menu, or -1.
  int AddEntry(GUI::IMenu& target, bool& ok);
  bool BindCheckMark(GUI::IMenu& target, int index);

  std::string m_text;
  std::string m_actionId;
  std::string m_checkedParamId;
  bool m_separator = false;
  CPopupMenuWidget* m_menu;
  // The parent's submenu, where the entry goes (null without a parent).
  std::shared_ptr<CPendingSubMenu> m_parentSubMenu;
  CSkinModelFactory& m_factory;
  std::shared_ptr<CPendingSubMenu> m_subMenu = std::make_shared<CPendingSubMenu>();
  bool m_isSubMenu = false;
};

}  // namespace Vexlo::AppEngine
