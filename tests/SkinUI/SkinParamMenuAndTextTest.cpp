// The parameter menu button and text control elements: their attributes,
// and a menu button clicked on screen whose menu a responder answers.

#include <string>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ParamDropDownList.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ModalResponder.h"

using namespace SkinUITest;
using namespace Vexlo::DataModel::GUIWidgets;
using Vexlo::Graphics::CColor;

namespace {

using E = ESkinUIElement;

class SkinParamMenuAndText : public ::testing::Test {
 protected:
  SkinParamMenuAndText() { rig.Handler().SetElementTable(table); }
  ~SkinParamMenuAndText() override { rig.widget.data.Clear(); }
  bool Load(const std::string& content) {
    // The default of 5 lies inside the range and differs from both ends, so the text expected
    // below can only come from the parameter's own value.
    return rig.Parse(Skin("", "<MODEL><PARAM id=\"p\" min=\"0\" max=\"10\" default=\"5\"/></MODEL>" + content));
  }

  CFactoryRig rig;
  CSkinUIElementTable table =
      RecordingTable<E::kParamTextControl, E::kInvisibleParamMenuButton, E::kImageParamMenuButton>();
};

TEST_F(SkinParamMenuAndText, OnlyTheHoverColourGivenServesHoverFocusAndPushed) {
  ASSERT_TRUE(Load("<PARAM_TEXT_CONTROL param_id=\"p\" text_color=\"#102030\" text_color_hover=\"#00ff00\" "
                   "pixel_range=\"0\" reset_modifier_key=\"ctrl\" content=\"{value}\" value_format=\".0\"/>"))
      << testing::PrintToString(MessagesOf(rig.widget.log));
  auto* text = Recorded<CGUIParamTextControl>(0);
  ASSERT_NE(nullptr, text);
  CTextControlGraphics& graphics = text->GetTextGraphics();
  // The mask keeps the three colour bytes and drops whatever is packed above them.
  const auto rgb = [&](int state) { return graphics.GetStateTextColor(state).ToPacked() & 0xffffff; };
  // This value is compared unmasked, so it relies on a colour built from three components having
  // nothing above its low 24 bits.
  const uint32_t normal = CColor(0x10, 0x20, 0x30).ToPacked();
  EXPECT_EQ(normal, rgb(PushableWidget::kNormal));
  // The disabled state gets no colour from the hover attribute and stays with the normal one.
  EXPECT_EQ(normal, rgb(PushableWidget::kDisabled));
  for (int state : {PushableWidget::kHover, PushableWidget::kFocus, PushableWidget::kPushed})
    EXPECT_EQ(0x00ff00u, rgb(state)) << state;
  // Zero is a valid setting here and must arrive as 0, not be taken for a missing attribute.
  EXPECT_EQ(0.0, text->GetMouseControl().GetPixelRange());
  EXPECT_EQ(GUI::kModifierControl, text->GetMouseControl().GetResetModifierKeys());
  // The format ".0" prints no decimals, and the content "{value}" adds nothing around the number,
  // so 5 reads "5".
  EXPECT_STREQ("5", text->GetViewer().GetValue());
  // The element has no width attribute, so a width above 0 comes from the text.
  EXPECT_GT(text->GetSize().width, 0);
}

TEST_F(SkinParamMenuAndText, AnInvisibleMenuButtonWithoutSizeIsNothing) {
  ASSERT_TRUE(Load("<INVISIBLE_PARAM_MENU_BUTTON param_id=\"p\" positions_count=\"3\"/>"));
  auto* button = Recorded<CGUIInvisibleParamDropDownList>(0);
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(0, button->GetSize().width);
  EXPECT_EQ(0, button->GetSize().height);
  // The count is the attribute's, although the parameter runs from 0 to 10. The missing size does
  // not keep the menu's control from being set up.
  EXPECT_EQ(3, button->GetMenuAction().GetControl().GetPositionsCount());
}

// Answers the menu with its first item, noting the titles.
class CFirstItem : public GUI::IModalResponder {
 public:
  // The responder is global, and the destructor resets it to null instead of restoring an earlier
  // one, so two of these must not overlap.
  CFirstItem() { GUI::SetModalResponder(this); }
  ~CFirstItem() override { GUI::SetModalResponder(nullptr); }
  // The subject is cast without a look at the request's kind. This responder therefore fits only
  // tests in which menus are the only modal requests.
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    for (const auto& item : static_cast<const GUI::CMenuBase*>(request.subject)->GetModel().items)
      titles.emplace_back(item.title.GetString());
    answer = 0;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 2000; }
  std::vector<std::string> titles;
};

TEST(SkinParamMenuButton, AClickOnScreenPopsTheMenuAndTheChoiceSetsTheParameter) {
  // Declared before the skin, so it is destroyed after it and can answer for as long as the skin
  // lives.
  CFirstItem menu;
  CLoadedSkin skin(60, 60);
  const std::string image = WriteImage(skin.folder, "menu.png", 30, 16, [](int, int) { return 0x3060c0u; });
  // The integer range 0 to 2 gives three menu items. The default is 1, so that choosing the first
  // item really changes the value.
  ASSERT_TRUE(skin.LoadText(Skin("width=\"40\" height=\"40\"",
                                 "<MODEL><PARAM id=\"p\" min=\"0\" max=\"2\" default=\"1\" type=\"integer\" "
                                 "unit=\"dB\"/></MODEL>"
                                 "<IMAGE_PARAM_MENU_BUTTON param_id=\"p\" image=\"" + image + "\"/>")));
  ASSERT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(20, 20) == 0x3060c0u; }));
  skin.Shot("skin-param-menu-button");
  skin.host.Click(1, 20, 20);
  // The parameter starts at 1, so reaching 0 means the click opened the menu and the answer, item
  // 0, was applied.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return FindParam(skin.widget, "p")->GetValue() == 0.0; }));
  // The titles follow the parameter's values in rising order, each with one decimal and the unit.
  EXPECT_EQ((std::vector<std::string>{"0.0 dB", "1.0 dB", "2.0 dB"}), menu.titles);
}

}  // namespace
