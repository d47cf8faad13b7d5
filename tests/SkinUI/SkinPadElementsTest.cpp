// The pad elements: which axes each connects, the warnings of pads bound
// to nothing, the scratch pad's published pixel ranges, the zoom
// selector's colour, and a joystick on screen that lets presses off its
// thumb through.

#include <string>

#include "Controls/KnobTestSupport.h"
#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/DataModel/GUIWidgets/XYZoomPad.h"

using namespace SkinUITest;
using namespace Vexlo::DataModel::GUIWidgets;
using ControlsTest::CMouse;
using ControlsTest::CWheel;

namespace {

using E = ESkinUIElement;

// The pads are built without a window: tests feed mouse events straight to a recorded widget, or
// read its controls, and look at the parameters.
class SkinPadElements : public ::testing::Test {
 protected:
  SkinPadElements() { rig.Handler().SetElementTable(table); }
  // Clears the model data while the rig and the table, destroyed after this body, still exist.
  ~SkinPadElements() override { rig.widget.data.Clear(); }
  bool Load(const std::string& content) {
    // All three parameters start in the middle of their range, so a move in either direction
    // shows.
    return rig.Parse(Skin("", "<MODEL><PARAM id=\"a\" min=\"0\" max=\"1\" default=\"0.5\" exposed=\"true\"/>"
                              "<PARAM id=\"b\" min=\"0\" max=\"1\" default=\"0.5\" exposed=\"true\"/>"
                              "<PARAM id=\"c\" min=\"0\" max=\"1\" default=\"0.5\" exposed=\"true\"/></MODEL>" +
                              content));
  }
  // The result is dereferenced unchecked: the id must name a published, writable parameter.
  ParamKind::W& Param(const char* id) {
    return *GetTypedObject<ParamKind::W>(rig.widget.data.GetSkinModel().GetObjectsDictionary(), id, false);
  }

  CFactoryRig rig;
  // Recorded finds a pad by its place among these elements, so a new pad type under test has to be
  // added here.
  CSkinUIElementTable table =
      RecordingTable<E::kXYZParamScratchPad, E::kXYZImageParamJoystick, E::kXYParamPad, E::kXYZoomSelectPad>();
};

// The drag changes both coordinates and the wheel turns as well, yet only the parameter bound to x
// may leave 0.5.
TEST_F(SkinPadElements, AScratchPadWithOnlyXMovesOnlyXAndHasNoZ) {
  ASSERT_TRUE(Load("<XYZ_PARAM_SCRATCH_PAD x_param_id=\"a\" width=\"100\" height=\"100\"/>"))
      << testing::PrintToString(MessagesOf(rig.widget.log));
  auto* pad = Recorded<CParamScratchPad>(0);
  ASSERT_NE(nullptr, pad);
  GUI::IMouseTarget& mouse = *pad->GetMouseTarget();
  mouse.OnLeftButtonDown(CMouse(50, 50));
  mouse.OnMouseDrag(CMouse(60, 40));
  mouse.OnLeftButtonUp(CMouse(60, 40));
  mouse.OnMouseWheel(CWheel(3));
  EXPECT_GT(Param("a").GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(0.5, Param("b").GetValue());
  EXPECT_DOUBLE_EQ(0.5, Param("c").GetValue());
}

// An axis is enabled only if it has a parameter and is not switched off. The first joystick shows
// both ways to lose one: x is bound but disabled by its attribute, y is bound to nothing.
TEST_F(SkinPadElements, AJoysticksUnconnectedOrSwitchedOffAxesAreDisabled) {
  ASSERT_TRUE(Load("<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"a\" x_enabled=\"false\" z_param_id=\"c\"/>"
                   "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"a\" y_param_id=\"b\"/>"));
  auto* off = Recorded<CGUIImageParamJoystick>(0);
  auto* on = Recorded<CGUIImageParamJoystick>(1);
  ASSERT_NE(nullptr, off);
  ASSERT_NE(nullptr, on);
  EXPECT_FALSE(off->GetXControl().IsEnabled());
  EXPECT_FALSE(off->GetYControl().IsEnabled());
  EXPECT_TRUE(off->GetZControl().IsEnabled());
  EXPECT_TRUE(on->GetXControl().IsEnabled());
  EXPECT_TRUE(on->GetYControl().IsEnabled());
  EXPECT_FALSE(on->GetZControl().IsEnabled());
}

TEST_F(SkinPadElements, PadsBoundToNothingWarnAndAreStillMade) {
  // A null warning means that none may appear: the zoom selector may stand unbound, and one axis
  // is enough for the XY pad.
  const struct {
    const char* element;
    const char* warning;
  } cases[] = {
      {"<XYZ_PARAM_SCRATCH_PAD/>", ", not connected to any parameter (x, y or z)"},
      {"<XYZ_IMAGE_PARAM_JOYSTICK/>", ", not connected to any parameter (x, y or z)"},
      {"<XY_PARAM_PAD/>", ", not connected to any parameter (x or y)"},
      {"<XY_ZOOM_SELECT_PAD/>", nullptr},
      {"<XY_PARAM_PAD y_param_id=\"b\"/>", nullptr},
  };
  for (const auto& c : cases) {
    // The record grows from load to load, so it is emptied to make index 0 the pad of this case.
    RecordedWidgets().clear();
    Load(c.element);
    // The test for an empty record comes first, so a pad that was not made fails the expectation
    // instead of indexing past the end.
    EXPECT_NE(nullptr, RecordedWidgets().empty() ? nullptr : RecordedWidgets()[0]) << c.element;
    // The expected counts are per case, so they rely on rig.Parse starting each load with an empty
    // log.
    const uint32_t warnings = rig.widget.log.GetMessagesCount(Core::IMessageLog::kWarning);
    if (c.warning == nullptr) {
      EXPECT_EQ(0u, warnings) << c.element << testing::PrintToString(MessagesOf(rig.widget.log));
      continue;
    }
    EXPECT_EQ(1u, warnings) << c.element;
    // The message begins with the current file's name, which is why the texts in the table start
    // with a comma.
    EXPECT_TRUE(HasMessage(rig.widget.log, std::string(rig.parser.GetCurrentFile()) + c.warning))
        << c.element << testing::PrintToString(MessagesOf(rig.widget.log));
  }
}

// The second pad is there to refer to the two ranges, which gets them published. The bare
// pixel_range of 7 must have no effect, so x keeps its default of 40.
TEST_F(SkinPadElements, AScratchPadPublishesItsPixelRangesAndReadsNoBarePixelRange) {
  ASSERT_TRUE(Load("<XYZ_PARAM_SCRATCH_PAD id=\"p\" x_param_id=\"a\" y_pixel_range=\"90\" pixel_range=\"7\"/>"
                   "<XY_PARAM_PAD x_param_id=\"p.x_pixel_range\" y_param_id=\"p.y_pixel_range\"/>"));
  auto* pad = Recorded<CParamScratchPad>(0);
  ASSERT_NE(nullptr, pad);
  EXPECT_EQ(40, pad->GetXPixelRange());
  EXPECT_EQ(90, pad->GetYPixelRange());
  ParamKind::W& x = Param("p.x_pixel_range");
  EXPECT_DOUBLE_EQ(40.0, x.GetValue());
  EXPECT_DOUBLE_EQ(40.0, x.GetInfo().GetDefaultValue());
  // The published parameter's default is the range the skin loaded, 90 here, not the built-in 40.
  EXPECT_DOUBLE_EQ(90.0, Param("p.y_pixel_range").GetInfo().GetDefaultValue());
  // Writing the parameter changes the range of the pad itself.
  x.SetValue(120.0);
  EXPECT_EQ(120, pad->GetXPixelRange());
}

// Both selectors come from one load, so the colour given to the second must not affect the first.
TEST_F(SkinPadElements, AZoomSelectorIsWhiteUnlessColoured) {
  ASSERT_TRUE(Load("<XY_ZOOM_SELECT_PAD x_param_id=\"a\"/><XY_ZOOM_SELECT_PAD color=\"#102030\"/>"));
  EXPECT_EQ(Graphics::CColor(255, 255, 255).ToPacked(),
            Recorded<CGUIXYZoomSelector>(0)->GetSelectorGraphics().GetColor().ToPacked());
  EXPECT_EQ(Graphics::CColor(0x10, 0x20, 0x30).ToPacked(),
            Recorded<CGUIXYZoomSelector>(1)->GetSelectorGraphics().GetColor().ToPacked());
}

// A joystick over a button: presses off the thumb reach the button, the
// thumb shows where x and y put it.
TEST(SkinJoystickOnScreen, PressesOffTheThumbReachWhatLiesBehind) {
  // The layers lie in document order: the image at the bottom, the button over it and the joystick
  // on top, all of the same size.
  CLoadedSkin skin(100, 100);
  const std::string thumb = WriteImage(skin.folder, "thumb.png", 20, 20, [](int, int) { return 0x20c040u; });
  const std::string pad = WriteImage(skin.folder, "pad.png", 100, 100, [](int, int) { return 0x202020u; });
  ASSERT_TRUE(skin.LoadText(Skin(
      "width=\"100\" height=\"100\" layout_type=\"layer_stack\"",
      "<MODEL><PARAM id=\"x\" min=\"0\" max=\"1\" default=\"0\"/><PARAM id=\"y\" min=\"0\" max=\"1\" default=\"0\"/>"
      "<PARAM id=\"b\" default=\"0\" max=\"1\" type=\"integer\"/></MODEL>"
      "<IMAGE image=\"" + pad + "\"/>"
      "<INVISIBLE_PARAM_BUTTON param_id=\"b\" width=\"100\" height=\"100\"/>"
      "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"x\" y_param_id=\"y\" thumb_image=\"" + thumb +
      "\" h_margin=\"10\" v_margin=\"10\" width=\"100\" height=\"100\"/>")))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  // x = 0, y = 0: the thumb's corner at (0, 80).
  ASSERT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(10, 90) == 0x20c040u; }));
  // Off the thumb the joystick paints nothing over the image.
  EXPECT_EQ(0x202020u, skin.host.GetPixel(50, 50));
  skin.Shot("skin-joystick");
  ParamKind::W* b = FindParam(skin.widget, "b");
  ASSERT_NE(nullptr, b);
  skin.host.Click(1, 50, 50);
  // Waits for the change, since the click passes through the window's events before it reaches the
  // button.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return b->GetValue() == 1.0; }));
  // On the thumb the joystick takes the press.
  skin.host.Click(1, 10, 90);
  // There is no change to wait for this time, so the pending events are run out before b is
  // checked to still hold the 1 from the first click.
  GUITest::Settle();
  EXPECT_EQ(1.0, b->GetValue());
  FindParam(skin.widget, "x")->SetValue(1.0);
  FindParam(skin.widget, "y")->SetValue(1.0);
  // At x = y = 1 the 20-pixel thumb has travelled 80 pixels each way, to the corner (80, 0), so
  // its middle is at (90, 10). Its old place must show the image again.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(90, 10) == 0x20c040u; }));
  EXPECT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(10, 90) == 0x202020u; }));
}

}  // namespace
