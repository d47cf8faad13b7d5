// The parameter menu button: the menu it pops up (read and answered by a
// responder in place of the user), the gestures around it, and its keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/KnobTestSupport.h"
#include "GUI/TestWidgets.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ParamDropDownList.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

// Notes each menu's item titles and check marks, then chooses.
class CMenuReader : public Vexlo::GUI::IModalResponder {
 public:
  // The responder is one shared slot. A reader takes it when built and sets it to null when
  // destroyed, without restoring an earlier one, so two readers should not live at the same time.
  CMenuReader() { Vexlo::GUI::SetModalResponder(this); }
  ~CMenuReader() override { Vexlo::GUI::SetModalResponder(nullptr); }
  // Runs in place of the popup. The cast to CMenuBase is unchecked, so every modal request raised
  // while a reader is installed must have a menu as its subject. Titles and check mark describe
  // the latest menu, while the menu count adds up over the reader's life.
  bool Answer(const Vexlo::GUI::CModalRequest& request, int& answer) override {
    titles.clear();
    checked = -1;
    const auto* menu = static_cast<const Vexlo::GUI::CMenuBase*>(request.subject);
    const Vexlo::GUI::CMenuModel& model = menu->GetModel();
    for (size_t i = 0; i < model.items.size(); ++i) {
      titles.emplace_back(model.items[i].title.GetString());
      if (model.items[i].checked)
        checked = static_cast<int>(i);
    }
    ++menus;
    answer = choice;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 1000; }

  // Item index handed back as the answer, with -1 standing for a dismissed menu. Set it before the
  // click, because the menu is answered while the click is being handled.
  int choice = -1;
  int menus = 0;
  std::vector<std::string> titles;
  // Index of the checked item, or -1 if none was checked. With several checks the last one would
  // win.
  int checked = -1;
};

class ParamDropDownTest : public ::testing::Test {
 protected:
  // A real parameter over 0..10 with value 5 and default 2. Three positions put the stops at 0, 5
  // and 10, so the value starts on the middle one. The gesture counter is attached last and sees
  // nothing of the setup.
  ParamDropDownTest() {
    SetUpParam(param, 2, 0, 10, 5, 2);
    // The menu needs a host to open over; without one the action runs but pops up nothing, as the
    // last test here shows.
    button.SetHost(&host, &focus);
    Control().SetPositionsCount(3);
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
  }
  ~ParamDropDownTest() override { begins.reset(); }
  void Click() {
    button.GetLightMouseTarget()->OnMouseEnter(CMouse(2, 2));
    button.GetLightMouseTarget()->OnLeftButtonDown(CMouse(2, 2));
    button.GetLightMouseTarget()->OnLeftButtonUp(CMouse(2, 2));
  }
  void Press(const CKey& key) {
    button.GetLightKeyboardTarget()->OnKeyDown(key);
    button.GetLightKeyboardTarget()->OnKeyUp(key);
  }

  CMenuReader menu;
  GUITest::CColorWidget host{0};
  CFocusManager focus;
  CCaptureParam param;
  CGUIImageParamDropDownList button{param};
  Vexlo::DataModel::Controls::CParamControl& Control() { return button.GetMenuAction().GetControl(); }
  std::unique_ptr<CEventCounter> begins;
};

TEST_F(ParamDropDownTest, TheMenuListsEachPositionChecksTheCurrentAndSetsTheChosen) {
  menu.choice = 0;
  Click();
  ASSERT_EQ(1, menu.menus);
  // Each title is the value text, a blank and the unit. The unit is empty here, so the blank ends
  // the title.
  EXPECT_EQ((std::vector<std::string>{"0.00 ", "5.00 ", "10.00 "}), menu.titles);
  EXPECT_EQ(1, menu.checked);
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  // Choosing an item is one complete gesture: capture begins once and is already released when the
  // click returns.
  EXPECT_EQ(1, begins->count);
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_FALSE(button.GetMenuAction().IsRunning());

  // Dismissed: unchanged, still one gesture.
  menu.choice = -1;
  Click();
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  EXPECT_EQ(2, begins->count);
}

// Three positions have two steps. Zoom 2 splits each in two, giving 2 * 2 + 1 = 5 positions that
// are 2.5 apart, so item 1 stands for 2.5.
TEST_F(ParamDropDownTest, PositionsZoomListsEveryVisiblePosition) {
  Control().SetPositionsZoomEnabled(true);
  Control().SetZoom(2.0);
  ASSERT_EQ(5, Control().GetViewPositionsCount());
  menu.choice = 1;
  Click();
  EXPECT_EQ(5u, menu.titles.size());
  EXPECT_EQ("2.50 ", menu.titles[1]);
  EXPECT_DOUBLE_EQ(2.5, param.GetValue());
}

TEST_F(ParamDropDownTest, OnePositionGivesOneItemAtTheStart) {
  Control().SetPositionsCount(1);
  menu.choice = 0;
  Click();
  EXPECT_EQ((std::vector<std::string>{"0.00 "}), menu.titles);
  EXPECT_EQ(0, menu.checked);
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
}

TEST_F(ParamDropDownTest, AContinuousParameterGetsNoMenu) {
  // A count of -1 makes a real parameter continuous. There are then no positions to list, and the
  // click neither opens a menu nor starts a gesture.
  Control().SetPositionsCount(-1);
  Click();
  EXPECT_EQ(0, menu.menus);
  EXPECT_EQ(0, begins->count);
}

TEST_F(ParamDropDownTest, KeysStepTheStoredPositionsAndResets) {
  Control().SetReverse(true);
  // Reversed, "+" still raises the value; the arrows move the position
  // and stop at its end.
  Press(CKey::Char('+'));
  EXPECT_DOUBLE_EQ(10.0, param.GetValue());
  Press(CKey(Vexlo::GUI::kKeyDown));
  EXPECT_DOUBLE_EQ(5.0, param.GetValue());
  Press(CKey(Vexlo::GUI::kKeyUp));
  // The value is already 10, the end of the positions, so this second press changes nothing. It
  // still counts as a gesture, which makes four for the four keys so far.
  Press(CKey(Vexlo::GUI::kKeyUp));
  EXPECT_DOUBLE_EQ(10.0, param.GetValue());
  EXPECT_EQ(4, begins->count);
  EXPECT_FALSE(param.IsCaptured());
  Press(CKey::Char('d'));
  EXPECT_DOUBLE_EQ(2.0, param.GetValue());
  // The reset by key sets the default 2 without a capture of its own, whereas the right click
  // below resets within one gesture and raises the count to 5.
  EXPECT_EQ(4, begins->count);
  param.SetValue(9);
  button.GetLightMouseTarget()->OnRightClick(CMouse(2, 2));
  EXPECT_DOUBLE_EQ(2.0, param.GetValue());
  EXPECT_EQ(5, begins->count);
  EXPECT_EQ(0, menu.menus);
}

TEST(ParamDropDownWithoutHost, OpensNoMenuButReportsItsRun) {
  CMenuReader menu;
  CCaptureParam param;
  CGUIInvisibleParamDropDownList button(param);
  CEventCounter running(button.GetMenuAction().GetRunningChangedEvent());
  button.GetMenuAction().Execute();
  EXPECT_EQ(0, menu.menus);
  // The running event fires twice, when the run starts and when it ends, even though no menu was
  // shown in between.
  EXPECT_EQ(2, running.count);
  EXPECT_EQ(0, button.GetGraphics()->GetSize().width);
}

}  // namespace
