// The link step of menu entries against a model: what each entry shows,
// which failures fail the link, and check marks that follow a parameter.

#include "AppEngine/SkinModelFactoryTestSupport.h"
#include "SkinUI/MenuTestSupport.h"
#include "Vexlo/AppEngine/SkinUICustomActions.h"
#include "Vexlo/AppEngine/SkinUIMenus.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace {

using Vexlo::AppEngine::CPopupMenuWidget;
using Connect = Vexlo::AppEngine::CSkinUIElementsHandler::CMenuItemConnect;
using MenuTest::Describe;

class MenuItemConnect : public SkinModelFactoryTest::ModelFile {
 protected:
  MenuItemConnect() { Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory()); }

  // An entry of the pop-up with the text, action and checked parameter.
  std::unique_ptr<Connect> Entry(const char* text, const char* action, const char* checked) {
    auto entry = std::make_unique<Connect>(&popup, nullptr, Factory());
    entry->SetText(text);
    entry->SetActionId(action);
    entry->SetCheckedParamId(checked);
    return entry;
  }

  CPopupMenuWidget popup;
};

TEST_F(MenuItemConnect, EntriesShowTheirActionOrWhatIsMissingAndFollowTheirCheckParameter) {
  ASSERT_TRUE(Parse(R"(<PARAM id="on" min="0" max="1" default="1" exposed="true"/>
                       <ACTION id="load" type="OpenUrl" name="Load" url="x" exposed="true"/>)"));
  const struct {
    const char* text;
    const char* action;
    const char* checked;
    bool linked;
  } entries[] = {
      {"Open", "load", nullptr, true},  // the action's own name shows
      {"Save", "nothing", nullptr, false},
      {"Mark", nullptr, "on", true},
      {"Lost", nullptr, "gone", false},
  };
  for (const auto& e : entries) EXPECT_EQ(Entry(e.text, e.action, e.checked)->Execute(), e.linked) << e.text;
  EXPECT_EQ(Describe(popup.GetMenu().GetModel()), "Load, Action Not Found, *Mark, Lost");
  EXPECT_TRUE(Logged("nothing: Unknown identifier (object does not exist)."));
  EXPECT_TRUE(Logged("gone: Unknown identifier (object does not exist)."));
  EXPECT_EQ(popup.GetMenu().GetItemAction(0), Find<Vexlo::DataModel::Objects::IConstAction>("load"));

  Find<Vexlo::AppEngine::ParamKind::W>("on")->SetValue(0);
  EXPECT_EQ(Describe(popup.GetMenu().GetModel()), "Load, Action Not Found, Mark, Lost");
  // Once the model lets its objects go, the mark no longer follows.
  model->DisconnectObjects();
  Find<Vexlo::AppEngine::ParamKind::W>("on")->SetValue(1);
  EXPECT_EQ(Describe(popup.GetMenu().GetModel()), "Load, Action Not Found, Mark, Lost");
}

TEST_F(MenuItemConnect, AParentMakesItsSubmenuBeforeItsChildrenAndOutlivesNone) {
  ASSERT_TRUE(Parse(""));
  // As the link list runs them: each destroyed right after it ran.
  auto parent = Entry("Sub", nullptr, nullptr);
  auto child = std::make_unique<Connect>(&popup, parent.get(), Factory());
  child->SetText("a");
  parent->MarkSubMenu();
  EXPECT_TRUE(parent->Execute());
  parent.reset();
  EXPECT_TRUE(child->Execute());
  EXPECT_EQ(Describe(popup.GetMenu().GetModel()), "Sub[a]");

  // No menu at all: nothing is added, and that is no failure.
  Connect nowhere(nullptr, nullptr, Factory());
  EXPECT_TRUE(nowhere.Execute());
}

}  // namespace
