// The parameter button and switch elements: which attribute sets which
// property, what they publish, and their sizes; then one button on screen,
// clicked through the X server.

#include <string>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"

using namespace SkinUITest;
using namespace Vexlo::DataModel::GUIWidgets;

namespace {

using E = ESkinUIElement;

// Gives width and height as a pair, so one assertion compares both and a failure prints both.
std::pair<int, int> SizeOf(const Core::C2DSize& size) { return {size.width, size.height}; }

// The integer range 0 to 10 holds eleven values, and the size test below counts them, so a change
// to this range changes that expectation too.
constexpr const char* kModel =
    "<MODEL><PARAM id=\"p\" min=\"0\" max=\"1\" default=\"0\"/>"
    "<PARAM id=\"steps\" type=\"integer\" min=\"0\" max=\"10\" default=\"3\"/></MODEL>";

class SkinParamButtons : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the handler is given a finished table.
  SkinParamButtons() { rig.Handler().SetElementTable(table); }
  // Members are destroyed in reverse order, the table before the rig. Clearing the skin data here
  // takes it down while both still exist.
  ~SkinParamButtons() override { rig.widget.data.Clear(); }
  // The model comes before the content, so the parameters are declared ahead of the elements that
  // name them.
  bool Load(const std::string& content) { return rig.Parse(Skin("", std::string(kModel) + content)); }
  // Looks an object up by its id in the skin's dictionary. An id that nothing published gives
  // null, which the loop test uses as its proof of absence.
  template <class I>
  I* Find(const char* id) {
    return GetTypedObject<I>(rig.widget.data.GetSkinModel().GetObjectsDictionary(), id, false);
  }

  CFactoryRig rig;
  // The four kinds share one numbering in document order: in the size test the button is 0, the
  // toggle 1, the invisible button 2 and the invisible toggle 3.
  CSkinUIElementTable table = RecordingTable<E::kImageParamButton, E::kInvisibleParamButton,
                                             E::kImageParamToggleSwitch, E::kInvisibleParamToggleSwitch>();
};

TEST_F(SkinParamButtons, LoopIsOffOnlyForFalseAndPublishedOnlyWhenReferred) {
  // The toggle switch is here only for its param_id "b.loop". That is the one reference to a loop
  // property in this skin, so only b should get a parameter for it.
  ASSERT_TRUE(Load("<IMAGE_PARAM_BUTTON id=\"a\" param_id=\"p\" loop=\"no\" images_count=\"3\"/>"
                   "<IMAGE_PARAM_BUTTON id=\"b\" param_id=\"p\" loop=\"false\" reset_modifier_key=\"ctrl\"/>"
                   "<INVISIBLE_PARAM_BUTTON id=\"c\" param_id=\"p\" loop=\"false\" reset_modifier_key=\"shift\"/>"
                   "<IMAGE_PARAM_TOGGLE_SWITCH param_id=\"b.loop\"/>"))
      << testing::PrintToString(MessagesOf(rig.widget.log));
  auto* a = Recorded<CGUIImageParamButton>(0);
  auto* b = Recorded<CGUIImageParamButton>(1);
  auto* c = Recorded<CGUIInvisibleParamButton>(2);
  ASSERT_TRUE(a && b && c);
  // The value "no" is not read as false, so the button keeps looping.
  EXPECT_TRUE(a->IsLoop());
  EXPECT_EQ(3, a->GetControl().GetPositionsCount());
  // With no reset_modifier_key the Option modifier applies.
  EXPECT_EQ(GUI::kModifierOption, a->GetUserControl().GetResetModifierKeys());
  EXPECT_FALSE(b->IsLoop());
  EXPECT_EQ(GUI::kModifierControl, b->GetUserControl().GetResetModifierKeys());
  // The attribute says "shift", yet the result is the same Option modifier that a has without any
  // attribute.
  EXPECT_EQ(GUI::kModifierOption, c->GetUserControl().GetResetModifierKeys());
  EXPECT_FALSE(c->IsLoop());

  ParamKind::W* loop = Find<ParamKind::W>("b.loop");
  ASSERT_NE(nullptr, loop);
  EXPECT_STREQ("Loop", loop->GetInfo().GetName());
  // The attribute loop="false" becomes the published parameter's default, 0.
  EXPECT_EQ(0.0, loop->GetInfo().GetDefaultValue());
  // The published parameter drives the button itself: writing 1 turns on the loop that the
  // attribute had turned off.
  loop->SetValue(1.0);
  EXPECT_TRUE(b->IsLoop());
  EXPECT_EQ(nullptr, Find<ParamKind::W>("a.loop"));
  // c has loop="false" just like b, so the attribute alone does not publish the parameter; a
  // reference is needed.
  EXPECT_EQ(nullptr, Find<ParamKind::W>("c.loop"));
}

TEST_F(SkinParamButtons, ImageWidgetsTakeTheirImagesSizeInvisibleOnesTheGivenOne) {
  TempFolder folder;
  // Thirty rows over images_count="3" make frames of ten rows, hence the expected button size of
  // 12 by 10 and not 12 by 30.
  const std::string strip = WriteImage(folder, "strip.png", 12, 30, [](int, int y) { return y < 10 ? 0xff : 0; });
  const std::string image = WriteImage(folder, "switch.png", 14, 9, [](int, int) { return 0x00ff00; });
  ASSERT_TRUE(Load("<IMAGE_PARAM_BUTTON param_id=\"steps\" images_count=\"3\" image=\"" + strip + "\"/>"
                   "<IMAGE_PARAM_TOGGLE_SWITCH param_id=\"steps\" image=\"" + image + "\"/>"
                   "<INVISIBLE_PARAM_BUTTON param_id=\"steps\" width=\"20\" height=\"-4\"/>"
                   "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id=\"steps\"/>"))
      << testing::PrintToString(MessagesOf(rig.widget.log));
  auto* button = Recorded<CGUIImageParamButton>(0);
  auto* toggle = Recorded<CGUIImageParamToggleSwitch>(1);
  auto* invisible = Recorded<CGUIInvisibleParamButton>(2);
  auto* invisibleToggle = Recorded<CGUIInvisibleParamToggleSwitch>(3);
  ASSERT_TRUE(button && toggle && invisible && invisibleToggle);
  EXPECT_EQ(std::make_pair(12, 10), SizeOf(button->GetGraphics()->GetSize()));
  EXPECT_EQ(std::make_pair(14, 9), SizeOf(toggle->GetGraphics()->GetSize()));
  // The negative height ends up as 0 while the valid width of 20 is kept, so each dimension is
  // handled on its own.
  EXPECT_EQ(std::make_pair(20, 0), SizeOf(invisible->GetGraphics()->GetSize()));
  EXPECT_EQ(std::make_pair(0, 0), SizeOf(invisibleToggle->GetGraphics()->GetSize()));
  // Linked to a parameter of eleven values, the switch still has two
  // positions and the button its three frames.
  EXPECT_EQ(Find<ParamKind::W>("steps"), &toggle->GetControl().GetParam());
  EXPECT_EQ(2, toggle->GetControl().GetPositionsCount());
  EXPECT_EQ(2, invisibleToggle->GetControl().GetPositionsCount());
  EXPECT_EQ(3, button->GetControl().GetPositionsCount());
  // The invisible button steps through the parameter's own values.
  EXPECT_EQ(11, invisible->GetControl().GetViewPositionsCount());
}

// The whole path: the element, the link, the strip on screen and a click.
TEST(SkinParamButton, AClickStepsTheFrameOnScreen) {
  CLoadedSkin skin(60, 60);
  // Frame 0 black, frame 1 white.
  const std::string strip =
      WriteImage(skin.folder, "strip.png", 20, 40, [](int, int y) { return y < 20 ? 0x000000u : 0xffffffu; });
  // No images_count is given. The 20 by 40 strip still has to serve as two 20 by 20 frames, one
  // for each value of the boolean.
  ASSERT_TRUE(skin.LoadText(Skin("width=\"40\" height=\"40\"",
                                 "<MODEL><PARAM id=\"on\" type=\"boolean\" default=\"0\"/></MODEL>"
                                 "<IMAGE_PARAM_BUTTON param_id=\"on\" image=\"" + strip + "\"/>")));
  // Drawing reaches the screen asynchronously, so the pixel is polled. The click is sent only once
  // frame 0 is visible.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(10, 10) == 0x000000u; }));
  skin.Shot("skin-param-button-off");
  skin.host.Click(1, 10, 10);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(10, 10) == 0xffffffu; }))
      << std::hex << skin.host.GetPixel(10, 10);
  // The new frame alone would not show that the link works, so the parameter is checked as well.
  EXPECT_EQ(1.0, FindParam(skin.widget, "on")->GetValue());
  skin.Shot("skin-param-button-on");
}

}  // namespace
