// The menu elements of a skin: the menus they build once the model links,
// their check marks, the file menus inside and outside a pop-up menu, what
// they publish, and the nesting they refuse.

#include <filesystem>

#include "SkinUI/MenuTestSupport.h"
#include "SkinUITestSupport.h"
#include "Vexlo/DataModel/Objects/IAction.h"

using namespace SkinUITest;
using MenuTest::CMenuResponder;

namespace {

using DataModel::Objects::IConstAction;

// Returns null when the skin has not published the id, which tests use to check for absence.
// GetMember hands back an untyped pointer, so the cast holds only because the type asked for and
// the type cast to are the same I.
template <class I>
I* FindObject(ISkinModel& model, const char* id) {
  Runtime::IDynamicObject* object = model.GetObjectsDictionary().GetObject(id);
  return object ? static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::kTypeId)) : nullptr;
}

// Opens the published pop-up of the loaded skin (the trigger in the
// skin's model only makes the skin refer to it).
void Popup(CLoadedSkin& skin, const char* id) {
  auto* action = FindObject<IConstAction>(skin.widget.GetSkinUI().GetSkinModel(), id);
  // A failed ASSERT leaves only this helper; the calling test runs on, so callers check what was
  // shown afterwards.
  ASSERT_NE(action, nullptr) << id;
  action->Execute();
}

// Declares the parameter "open" along with the trigger, so a model can include this text only
// once.
std::string Trigger(const std::string& action) {
  return R"(<PARAM id="open"/><ACTION_TRIGGER action_id=")" + action + R"(" event_id="open.value_changed"/>)";
}

void MakeFile(const TempFolder& folder, const std::string& relative) {
  // The file's folders have to exist before it can be written. The file itself stays empty, since
  // the menus here need only its name.
  std::filesystem::create_directories(std::filesystem::path(folder / relative).parent_path());
  folder.Write(relative, "");
}

TEST(MenuElements, ItemsSubmenusSeparatorsAndFileMenusBuildThePopupAtTheLink) {
  CLoadedSkin skin(120, 80);
  MakeFile(skin.folder, "A/x.wav");
  const std::string skinText = Skin(
      "", "<MODEL>" + Trigger("m.Popup") +
              R"(<PARAM id="on" min="0" max="1" default="1"/><ACTION id="load" type="OpenUrl" name="Load" url="x"/></MODEL>
      <POPUP_MENU id="m" name="Menu">
        <MENU_ITEM name="Open" action_id="load"/>
        <MENU_SEPARATOR/>
        <MENU_ITEM name="Sub"><MENU_ITEM name="a" checked_param_id="on"/><MENU_ITEM name="b"/></MENU_ITEM>
        <MENU_ITEM name="Lines"><MENU_SEPARATOR/><MENU_ITEM name="c"/></MENU_ITEM>
        <FILE_SELECT_MENU name="Files" directories=")" +
              skin.folder / "A" + R"(" file_types="*.wav"/>
        <MENU_ITEM name="Plain"/>
      </POPUP_MENU>)");
  CMenuResponder responder;
  ASSERT_TRUE(skin.LoadText(skinText));
  Popup(skin, "m.Popup");
  // In the described menu "---" is a separator, "*" marks a checked entry and brackets hold a
  // submenu. Files appear without their extension.
  ASSERT_EQ(responder.shown.size(), 1u);
  // "Open" shows the name of the action it runs.
  EXPECT_EQ(responder.shown[0], "Load, ---, Sub[*a, b], Lines[---, c], Files[x], Plain");

  // The check mark follows its parameter.
  FindParam(skin.widget, "on")->SetValue(0);
  // Nothing is reloaded in between: the menu built at the link is opened a second time with its
  // mark updated.
  Popup(skin, "m.Popup");
  EXPECT_EQ(responder.shown.back(), "Load, ---, Sub[a, b], Lines[---, c], Files[x], Plain");
}

TEST(MenuElements, AFileMenuOfItsOwnOpensThroughItsActionAndAChoiceWritesTheModel) {
  CLoadedSkin skin(120, 80);
  MakeFile(skin.folder, "A/x.wav");
  MakeFile(skin.folder, "B/y.wav");
  const std::string skinText = Skin(
      "", "<MODEL>" + Trigger("f.Popup") +
              R"(<STRING id="path" default=""/><STRING id="name" default=""/>
                 <PARAM id="root" min="-1" max="9" default="-1"/></MODEL>
      <FILE_SELECT_MENU id="f" name="Samples" file_types="*.wav" file_path_string_id="path"
         file_name_string_id="name" root_path_index_param_id="root" directories=")" +
              skin.folder / "A;" + skin.folder / "B" + R"(" root_path=")" + skin.folder / "B" + R"("/>)");
  CMenuResponder responder;
  ASSERT_TRUE(skin.LoadText(skinText));
  // Entries count from 0, so this picks the second one, "y". The files of both directories stand
  // in one list, in the order of the directories.
  responder.choose = {1};
  Popup(skin, "f.Popup");
  ASSERT_EQ(responder.shown.size(), 1u);
  EXPECT_EQ(responder.shown[0], "x, y");

  ISkinModel& model = skin.widget.GetSkinUI().GetSkinModel();
  // The roots and the scanned directories are separate lists. B is the second directory but the
  // only root, so B/y.wav is stored as "y.wav" with root index 0.
  EXPECT_STREQ(FindObject<StringKind::R>(model, "path")->GetValue(), "y.wav");
  EXPECT_STREQ(FindObject<StringKind::R>(model, "name")->GetValue(), "y");
  EXPECT_EQ(FindObject<ParamKind::R>(model, "root")->GetValue(), 0.0);

  // A path set from the model moves the check mark.
  FindObject<StringKind::W>(model, "path")->SetValue((skin.folder / "A/x.wav").c_str());
  Popup(skin, "f.Popup");
  EXPECT_EQ(responder.shown.back(), "*x, y");
}

TEST(MenuElements, PublishedObjectsComeWhenReferredAndAnUnscannedMenuWaitsForRefresh) {
  CFactoryRig rig;
  TempFolder folder;
  MakeFile(folder, "A/x.wav");
  const std::string menu = R"(<POPUP_MENU id="m" name="Menu"/><FILE_SELECT_MENU id="f" scan_on_load="false"
                              directories=")" + folder / "A" + R"("/>)";
  // This model refers only to the selection, so only that object is published; the two actions
  // below are not found, although their menus exist.
  ASSERT_TRUE(rig.Parse(Skin("", menu + R"(<MODEL><PARAM id="p" min="-1" max="9"/>
                                          <PARAM_LINK from="f.selected_file_index" to="p"/></MODEL>)")))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  ISkinModel& model = rig.widget.data.GetSkinModel();
  auto* selection = FindObject<ParamKind::R>(model, "f.selected_file_index");
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(FindObject<IConstAction>(model, "f.Refresh"), nullptr);
  EXPECT_EQ(FindObject<IConstAction>(model, "m.Popup"), nullptr);
  EXPECT_STREQ(selection->GetInfo().GetName(), "Selection");
  EXPECT_EQ(selection->GetValue(), -1.0);
  // The highest index is the number of files minus one. With scan_on_load off, nothing has been
  // listed yet, which gives -1.
  EXPECT_EQ(selection->GetInfo().GetMaxValue(), -1.0);

  // The same two menus again, now with triggers that refer to both actions and so bring them into
  // the model.
  ASSERT_TRUE(rig.Parse(Skin("", menu + R"(<MODEL><PARAM id="p" min="-1" max="9"/>
      <PARAM_LINK from="f.selected_file_index" to="p"/>
      <ACTION_TRIGGER action_id="m.Popup" event_id="m.item_selected"/>
      <ACTION_TRIGGER action_id="f.Refresh" event_id="f.item_selected"/></MODEL>)")))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  auto* popup = FindObject<IConstAction>(model, "m.Popup");
  auto* refresh = FindObject<IConstAction>(model, "f.Refresh");
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(refresh, nullptr);
  EXPECT_STREQ(popup->GetInfo().GetName(), "Menu");
  EXPECT_STREQ(refresh->GetInfo().GetName(), "Refresh");
  // The second parse built the skin's objects anew, so the pointer from the first one must not be
  // used again.
  selection = FindObject<ParamKind::R>(model, "f.selected_file_index");
  EXPECT_EQ(selection->GetInfo().GetMaxValue(), -1.0);
  refresh->Execute();
  // The refresh finds the one file, x.wav, so the highest index moves from -1 to 0.
  EXPECT_EQ(selection->GetInfo().GetMaxValue(), 0.0);
}

TEST(MenuElements, MenusInsideMenusAndItemsOutsideAreRefused) {
  const struct {
    const char* content;
    std::vector<std::string> errors;
  } cases[] = {
      // The failed inner menu still ends, leaving no menu current.
      {"<POPUP_MENU><POPUP_MENU/></POPUP_MENU><MENU_ITEM/>",
       {"Cannot instantiate a popup menu within another", "Cannot instantiate a menu item outside of a menu"}},
      {R"(<MENU_ITEM name="x"/>)", {"Cannot instantiate a menu item outside of a menu"}},
      {"<MENU_SEPARATOR/>", {"Cannot instantiate a menu item outside of a menu"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // A new rig for each case keeps the errors of one out of the count of the next.
    CFactoryRig rig;
    EXPECT_FALSE(rig.Parse(Skin("", c.content)));
    for (const std::string& error : c.errors) EXPECT_TRUE(HasMessage(rig.widget.log, error)) << error;
    // And the load's own failure.
    EXPECT_EQ(rig.Errors(), c.errors.size() + 1) << ::testing::PrintToString(MessagesOf(rig.widget.log));
  }
}

}  // namespace

namespace {

// A trigger on a submenu's event, declared after the menu: closing the skin
// disconnects the menu before the trigger leaves the event.
TEST(MenuElements, ClosingASkinLeavesEveryListenerOfASubmenuFirst) {
  CFactoryRig rig;
  TempFolder folder;
  MakeFile(folder, "A/x.wav");
  ASSERT_TRUE(rig.Parse(Skin("", R"(<POPUP_MENU id="m"><FILE_SELECT_MENU id="f" name="Files" directories=")" +
                                     folder / "A" + R"("/></POPUP_MENU>
      <MODEL><ACTION_TRIGGER action_id="f.Refresh" event_id="f.item_selected"/></MODEL>)")))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  // Cleared here explicitly, while the rig and the folder still live. There is nothing to compare
  // afterwards; the test passes when the tear-down runs through.
  rig.widget.data.Clear();
}

}  // namespace

namespace {

// A choice in a sub-folder's submenu whose reactions rescan the menu: once
// while the chosen entry's action writes the path, once while the submenu
// reports the choice.
TEST(MenuElements, AChoiceThatRescansItsOwnMenuLeavesNothingDangling) {
  CLoadedSkin skin(120, 80);
  MakeFile(skin.folder, "A/loops/break.wav");
  CMenuResponder responder;
  // Both triggers run the same refresh, one from the change of "path" and one from the menu's own
  // event, so a single choice rebuilds the menu twice while it is still being handled.
  ASSERT_TRUE(skin.LoadText(Skin("", "<MODEL>" + Trigger("f.Popup") + R"(
      <STRING id="path" default=""/><ACTION_TRIGGER action_id="f.Refresh" event_id="f.item_selected"/>
      <ACTION_TRIGGER action_id="f.Refresh" event_id="path.value_changed"/></MODEL>
      <FILE_SELECT_MENU id="f" file_path_string_id="path" directories=")" + skin.folder / "A" + R"("/>)")));
  // One index for each level: the first entry is the submenu "loops", and the first entry in it is
  // "break".
  responder.choose = {0, 0};
  Popup(skin, "f.Popup");
  // The second opening shows the menu as the rescans left it. The mark on "break" must come from
  // the stored path, since the entry that was chosen has been replaced.
  Popup(skin, "f.Popup");
  ASSERT_EQ(responder.shown.size(), 2u);
  EXPECT_EQ(responder.shown[1], "loops[*break]");
}

}  // namespace
