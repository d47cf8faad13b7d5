// The native action button follows its action: enabled state and caption,
// through rebinding, and a click runs the action only while it is enabled.

#include <gtest/gtest.h>

#include "TestSupport/FunctionCommand.h"
#include "Vexlo/DataModel/GUIWidgets/SysActionButton.h"
#include "Vexlo/DataModel/Objects/Action.h"

using Vexlo::DataModel::GUIWidgets::CGUISysActionButton;
using Vexlo::DataModel::Objects::CAction;

namespace {

TEST(SysActionButton, FollowsItsActionsStateAndNameAndRunsItOnlyWhileEnabled) {
  int runs = 0;
  TestSupport::CFunctionCommand count([&] { ++runs; });
  CAction play(&count);
  play.GetInfo().SetName("Play");
  play.Enable(false);
  CAction stop;
  stop.GetInfo().SetName("Stop");
  CGUISysActionButton button(play);
  EXPECT_FALSE(button.IsEnabled());
  EXPECT_STREQ("Play", button.GetText());
  button.OnClicked();
  EXPECT_EQ(0, runs);

  play.Enable(true);
  EXPECT_TRUE(button.IsEnabled());
  button.OnClicked();
  EXPECT_EQ(1, runs);

  button.GetControl().Connect(stop);
  EXPECT_STREQ("Stop", button.GetText());
  button.OnClicked();
  EXPECT_EQ(1, runs);
  // The control's gestures bracket each run.
  EXPECT_FALSE(button.GetControl().IsCaptured());
}

}  // namespace
