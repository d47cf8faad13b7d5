// The menu elements of the user-interface part of a skin: POPUP_MENU,
// MENU_ITEM, MENU_SEPARATOR and FILE_SELECT_MENU. They make no widget and
// push no text style; entries are added when the model links.

#include <memory>

#include "Vexlo/AppEngine/DirectoryMenuBuilder.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SkinUIMenus.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/Objects/Action.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using MenuItemConnect = CSkinUIElementsHandler::CMenuItemConnect;

// Turns menu elements into pop-up menus, link commands for their entries, and directory menus. A
// pop-up becomes the handler's current menu until its end element, and items inside it are pushed
// so that nested entries find their parent. Entries are queued as connect commands in element
// order, which puts a parent ahead of its children at the link step. Elements with an id also
// publish their actions and events in the default model under names built from that id.
bool HasId(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id && *id;
}

// The element's "id", a dot and the suffix.
std::string PublishedName(const Attributes& attributes, const char* suffix) {
  // Call after HasId: a null id cannot be made into a std::string. With id "presets" and suffix
  // "Popup" the name is "presets.Popup".
  return std::string(attributes.GetValue("id")) + "." + suffix;
}

// Published objects are taken over by the model even when the skin does
// not refer to them.
template <class Object>
bool Publish(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* suffix, Object* object,
             int owned) {
  CSkinModelFactory& factory = handler.GetModelFactory();
  // owned is 1 for objects made for publishing, such as actions, and 0 for an event that is part
  // of a menu owned elsewhere.
  return factory.GetDefaultModel().AddObject(PublishedName(attributes, suffix).c_str(), object,
                                             &factory.GetRequiredObjects(), owned);
}

// An action named as the element says, running command (taken over).
bool PublishAction(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* suffix,
                   const char* name, Core::ICommand* command) {
  auto* action = new DataModel::Objects::CAction(command, true);
  action->GetInfo().SetName(name ? name : "");
  // The cast fixes the type Publish deduces for Object, so the action is registered as
  // IConstActionWrapper rather than as CAction.
  return Publish(handler, attributes, suffix, static_cast<DataModel::Objects::IConstActionWrapper*>(action), 1);
}

bool PublishPopup(CSkinUIElementsHandler& handler, const Attributes& attributes, CPopupMenuWidget& menu) {
  // The command holds a plain pointer to the menu, which therefore has to live in the model like
  // the action that runs it.
  return PublishAction(handler, attributes, "Popup", attributes.GetValue("name"),
                       new Core::TCommand<CPopupMenuWidget>(&menu, &CPopupMenuWidget::Popup));
}

// Owned by the model, which disconnects it with the skin; opened over the
// innermost widget around the element.
CPopupMenuWidget* MakePopupMenu(CSkinUIElementsHandler& handler) {
  auto* menu = new CPopupMenuWidget();
  handler.GetModelFactory().GetDefaultModel().AddDisconnectObject(*menu, 1);
  handler.QueueOpenWindow(*menu, menu);
  return menu;
}

bool StartPopupMenu(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // There is one current pop-up, not a stack, so a nested one would replace the outer menu and its
  // end would clear it.
  if (handler.GetCurrentPopupMenu()) {
    handler.LogError("Cannot instantiate a popup menu within another");
    return false;
  }
  CPopupMenuWidget* menu = MakePopupMenu(handler);
  // Set before the id check, so a menu without an id still collects its entries; it just publishes
  // nothing.
  handler.SetCurrentPopupMenu(menu);
  if (!HasId(attributes))
    return true;
  bool result = PublishPopup(handler, attributes, *menu);
  // Published as not owned, since the event belongs to the menu. The call comes before && so it
  // runs even if publishing the action failed.
  result = Publish(handler, attributes, "item_selected", &menu->GetMenu().GetItemSelectedEvent(), 0) && result;
  return result;
}

bool EndPopupMenu(CSkinUIElementsHandler& handler) {
  handler.SetCurrentPopupMenu(nullptr);
  return true;
}

// A new entry in the current menu or item; null (with the error) outside
// both. The parent item becomes a submenu.
MenuItemConnect* MakeMenuEntry(CSkinUIElementsHandler& handler) {
  // Both are passed on to the entry. When there is a parent item its submenu wins over the pop-up,
  // so an item nested in an item lands one level down.
  CPopupMenuWidget* menu = handler.GetCurrentPopupMenu();
  MenuItemConnect* parent = handler.GetCurrentMenuItem();
  if (!menu && !parent) {
    handler.LogError("Cannot instantiate a menu item outside of a menu");
    return nullptr;
  }
  if (parent)
    parent->MarkSubMenu();
  // Queued when its start element is read, hence after its parent and before its own children.
  // That order lets the parent create the submenu before a child adds to it.
  auto* entry = new MenuItemConnect(menu, parent, handler.GetModelFactory());
  handler.GetModelFactory().AddConnectCommand(entry);
  return entry;
}

bool StartMenuItem(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  MenuItemConnect* entry = MakeMenuEntry(handler);
  if (!entry)
    return false;
  entry->SetText(attributes.GetValue("name"));
  entry->SetActionId(attributes.GetValue("action_id"));
  entry->SetCheckedParamId(attributes.GetValue("checked_param_id"));
  // Elements read from here on see this entry as their parent, until EndMenuItem pops it. The
  // queued command is still alive then, because linking comes later.
  handler.PushMenuItem(entry);
  return true;
}

bool EndMenuItem(CSkinUIElementsHandler& handler) {
  handler.PopMenuItem();
  return true;
}

bool StartMenuSeparator(CSkinUIElementsHandler& handler, const Attributes&) {
  MenuItemConnect* entry = MakeMenuEntry(handler);
  if (!entry)
    return false;
  // A separator is not pushed, so it cannot become a parent and its table entry needs no end
  // function.
  entry->MarkSeparator();
  return true;
}

// Binds the named object to the builder when the model links.
template <class I, class Set>
void ConnectToBuilder(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* name,
                      CDirectoryMenuBuilder& builder, Set set) {
  const char* id = attributes.GetValue(name);
  if (!id)
    return;
  CSkinModelFactory& factory = handler.GetModelFactory();
  // The lambda keeps a reference to the builder, so the builder must still exist when the model
  // links. Its caller registers the builder with the model before connecting anything to it.
  factory.AddConnectCommand(MakeModelConnectCommand<I>(factory.GetLookupDictionary(), id,
                                                       [&builder, set](I& object) { (builder.*set)(&object); }));
}

bool StartFileSelectMenu(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  CPopupMenuWidget* popup = handler.GetCurrentPopupMenu();
  MenuItemConnect* parent = handler.GetCurrentMenuItem();
  GUI::IMenu* menu = nullptr;
  std::shared_ptr<void> keepAlive;
  bool result = true;
  // Inside a menu or item the files go into a submenu; elsewhere the element gets a pop-up of its
  // own. MakeMenuEntry is not used because being outside a menu is no error here.
  if (popup || parent) {
    if (parent)
      parent->MarkSubMenu();
    auto* entry = new MenuItemConnect(popup, parent, handler.GetModelFactory());
    const char* name = attributes.GetValue("name");
    // The submenu is made now rather than at the link step, since the builder needs a menu to fill
    // while the skin is still being read.
    entry->SetSubMenu(new GUI::CMenu(name ? name : ""));
    entry->SetText(name);
    entry->SetCheckedParamId(attributes.GetValue("checked_param_id"));
    menu = entry->GetSubMenu()->menu;
    // The shared record outlives the link command, which is destroyed after it ran. Holding it
    // keeps the submenu alive for the builder until a target menu takes it over.
    keepAlive = entry->GetSubMenu();
    handler.GetModelFactory().AddConnectCommand(entry);
  } else {
    // This pop-up does not become the handler's current one, so there is nothing to undo at the
    // end of the element and the table entry has a null end function.
    CPopupMenuWidget* own = MakePopupMenu(handler);
    menu = &own->GetMenu();
    if (HasId(attributes))
      result = PublishPopup(handler, attributes, *own);
  }

  auto* builder = new CDirectoryMenuBuilder(*menu, std::move(keepAlive));
  builder->SetFolders(attributes.GetValue("directories"));
  builder->SetFileTypes(attributes.GetValue("file_types"));
  builder->SetRootPaths(attributes.GetValue("root_path"));
  // From here the model owns the builder, which the connect commands below and the Refresh action
  // refer to.
  handler.GetModelFactory().GetDefaultModel().AddDisconnectObject(*builder, 1);

  // These three are bound at the link step, after the first scan below; the folders, file types
  // and root paths above are already set by then.
  ConnectToBuilder<StringKind::W>(handler, attributes, "file_path_string_id", *builder,
                                  &CDirectoryMenuBuilder::SetFilePathString);
  ConnectToBuilder<StringKind::W>(handler, attributes, "file_name_string_id", *builder,
                                  &CDirectoryMenuBuilder::SetFileNameString);
  ConnectToBuilder<ParamKind::W>(handler, attributes, "root_path_index_param_id", *builder,
                                 &CDirectoryMenuBuilder::SetRootPathIndexParam);

  if (HasId(attributes)) {
    result = PublishAction(handler, attributes, "Refresh", "Refresh",
                           new Core::TCommand<CDirectoryMenuBuilder>(builder, &CDirectoryMenuBuilder::Refresh)) &&
             result;
    auto* selection = new CFileSelectionParam();
    // The builder uses the parameter while the model owns it through the Publish call that
    // follows.
    builder->SetSelectionParam(selection);
    result = Publish(handler, attributes, "selected_file_index",
                     static_cast<DataModel::Objects::CCaptureParam*>(selection), 1) &&
             result;
    // menu is the submenu or the own pop-up, whichever the branch above chose, so both forms
    // publish their selection event under the same name.
    result = Publish(handler, attributes, "item_selected", &menu->GetItemSelectedEvent(), 0) && result;
  }
  // A missing attribute also scans; "false" is what puts the first scan off. It comes after the
  // selection parameter is set, so the builder already has it.
  if (!Containers::AttributeEquals(attributes, "scan_on_load", "false"))
    builder->Refresh();
  return result;
}

}  // namespace

void RegisterSkinUIMenuElements(CSkinUIElementTable& table) {
  table.SetElement(ESkinUIElement::kPopupMenu, &StartPopupMenu, &EndPopupMenu);
  table.SetElement(ESkinUIElement::kMenuItem, &StartMenuItem, &EndMenuItem);
  table.SetElement(ESkinUIElement::kMenuSeparator, &StartMenuSeparator, nullptr);
  table.SetElement(ESkinUIElement::kFileSelectMenu, &StartFileSelectMenu, nullptr);
}

}  // namespace Vexlo::AppEngine
