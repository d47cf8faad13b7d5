// The parameter texts: the label that lets the mouse through, and the
// control whose colour follows its state and whose size follows its text.

#include <gtest/gtest.h>


#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::Graphics::CColor;

namespace {

// The widget takes index 0 as its second argument, and its text colour must equal the system
// colour of that index. Only the low 24 bits are compared, which leaves the highest byte out.
TEST(ParamTextWidget, ShowsTheTextInSystemColoursAndLetsTheMouseThrough) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 10, 2.5);
  CGUIParamTextWidget text(param, 1);
  EXPECT_FALSE(text.IsMouseInputEnabled());
  EXPECT_STREQ("2.50 ", text.GetViewer().GetValue());
  EXPECT_EQ(static_cast<uint32_t>(Vexlo::GUI::GetSystemColor(0)) & 0xffffff, text.GetDrawer().GetTextColor() & 0xffffff);
}

class ParamTextControlTest : public ::testing::Test {
 protected:
  ParamTextControlTest() { SetUpParam(param, 2, 0, 1, 0.5); }
  // The colour the drawer holds now, cut to its three channels, so a test can compare it with a
  // packed colour whatever the top byte is.
  uint32_t Color() { return control.GetTextGraphics().GetDrawer().GetTextColor() & 0xffffff; }
  // Sends only enter or leave and presses no button, so the state moves between normal and hover.
  // The leave point lies outside the control.
  void Hover(bool over) {
    if (over)
      control.GetLightMouseTarget()->OnMouseEnter(CMouse(1, 1));
    else
      control.GetLightMouseTarget()->OnMouseLeave(CMouse(-1, -1));
  }

  // Declared before the control that is bound to it, and therefore destroyed after it.
  CCaptureParam param;
  CGUIParamTextControl control{param, true};
};

TEST_F(ParamTextControlTest, TheHoverColourShowsAtOnceOnlyWhileHovered) {
  CTextControlGraphics& graphics = control.GetTextGraphics();
  graphics.SetStateTextColor(PushableWidget::kNormal, CColor(1, 1, 1));
  EXPECT_EQ(0x010101u, Color());
  graphics.SetStateTextColor(PushableWidget::kHover, CColor(0, 200, 0));
  // Setting the hover colour of a control that is not hovered is stored for later and must not
  // touch the colour in use.
  EXPECT_EQ(0x010101u, Color());
  Hover(true);
  EXPECT_EQ(0x00c800u, Color());
  graphics.SetStateTextColor(PushableWidget::kHover, CColor(200, 0, 0));
  // While hovered, a new hover colour takes effect without another mouse event. The expected value
  // comes from ToPacked because red, unlike the green 0x00c800 above, sits at an end of the packed
  // word.
  EXPECT_EQ(CColor(200, 0, 0).ToPacked(), Color());
  Hover(false);
  EXPECT_EQ(0x010101u, Color());
}

// Moving up raises the value. Six pixels add 0.1 to 0.5, so 60 pixels cover the whole range of
// 0..1.
TEST_F(ParamTextControlTest, DragsLikeAKnobAndNotAtAllOnAZeroRange) {
  Vexlo::GUI::IMouseTarget& mouse = *control.GetLightMouseTarget();
  mouse.OnLeftButtonDown(CMouse(1, 40));
  mouse.OnMouseDrag(CMouse(1, 34));
  mouse.OnLeftButtonUp(CMouse(1, 34));
  EXPECT_NEAR(0.6, param.GetValue(), 1e-9);
  // With a pixel range of 0 there is no value per pixel, so even a drag of 40 pixels has to leave
  // 0.6 as it is.
  control.SetPixelRange(0);
  mouse.OnLeftButtonDown(CMouse(1, 40));
  mouse.OnMouseDrag(CMouse(1, 0));
  mouse.OnLeftButtonUp(CMouse(1, 0));
  EXPECT_NEAR(0.6, param.GetValue(), 1e-9);
}

TEST_F(ParamTextControlTest, ALongerTextGrowsTheGraphicsAndTheWidget) {
  // Automatic sizing has to be on before the first width is read, or the width would not depend on
  // the text.
  control.GetTextGraphics().GetDrawer().SetAutoSizeFlags(true, true);
  const int before = control.GetSize().width;
  // Makes sure there is a real width to grow from, since any text is wider than nothing.
  ASSERT_GT(before, 0);
  // Changes the parameter the control is already bound to. The new value travels through the
  // viewer into the text, which widens the graphics and with them the widget.
  SetUpParam(param, 2, 0, 100000, 12345.5);
  EXPECT_STREQ("12345.50 ", control.GetViewer().GetValue());
  EXPECT_GT(control.GetTextGraphics().GetSize().width, before);
  EXPECT_EQ(control.GetTextGraphics().GetSize().width, control.GetSize().width);
}

}  // namespace
