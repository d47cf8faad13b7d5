// The action buttons and the native parameter controls: default buttons in
// and out of windows, the native elements ignoring the common widget
// attributes and keeping their own size, and an invisible action button
// sized by its layout.


#include <string>
#include <vector>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ActionButtons.h"
#include "Vexlo/DataModel/GUIWidgets/SysActionButton.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/Window.h"

using namespace SkinUITest;
using namespace Vexlo::DataModel::GUIWidgets;

namespace {

using E = ESkinUIElement;

// The native widget each wrapped row made, in document order.
std::vector<GUI::IWidget*>& NativeWidgets() {
  static std::vector<GUI::IWidget*> widgets;
  return widgets;
}

template <E element>
bool StartNoted(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) {
  const bool result = CSkinUIElementTable::GetBuiltIn().GetRow(element).start(handler, attributes);
  NativeWidgets().push_back(handler.GetCurrentWidgetRecord().widget);
  return result;
}

template <E... elements>
CSkinUIElementTable NotingTable() {
  CSkinUIElementTable table = RecordingTable<E::kInvisibleActionButton>();
  (table.SetElement(elements, &StartNoted<elements>, CSkinUIElementTable::GetBuiltIn().GetRow(elements).end), ...);
  NativeWidgets().clear();
  return table;
}

template <class Widget>
Widget* Noted(size_t index) {
  return index < NativeWidgets().size() ? dynamic_cast<Widget*>(NativeWidgets()[index]) : nullptr;
}

// Answers every message box at once, noting its text: the actions of the
// buttons below show one each.
class CBoxes : public GUI::IModalResponder {
 public:
  CBoxes() { GUI::SetModalResponder(this); }
  ~CBoxes() override { GUI::SetModalResponder(nullptr); }
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind == GUI::EModalKind::kMessageBox) {
      const char* message = static_cast<const GUI::CMessageBoxDescription*>(request.subject)->message;
      shown.emplace_back(message ? message : "");
    }
    answer = 0;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 2000; }
  std::vector<std::string> shown;
};

std::string Box(const char* id) {
  return std::string("<ACTION type=\"DisplayMessageBox\" id=\"") + id + "\" name=\"" + id + "\" message=\"" + id +
         "\"/>";
}

class SkinSystemElements : public ::testing::Test {
 protected:
  SkinSystemElements() {
    skin.widget.GetFactory().GetElementsHandler().SetElementTable(table);
  }
  bool Load(const std::string& content) {
    return skin.LoadText(Skin("width=\"200\" height=\"120\"",
                              "<MODEL><PARAM id=\"p\" default=\"0\" max=\"2\" type=\"integer\"/>" + Box("one") +
                                  Box("two") + Box("three") + "</MODEL>" + content));
  }

  CBoxes boxes;
  CLoadedSkin skin{200, 120};
  CSkinUIElementTable table =
      NotingTable<E::kSystemActionButton, E::kSystemParamCheckBox, E::kSystemParamDropDownList>();
};

TEST_F(SkinSystemElements, InAWindowTheLastDefaultHoldsUntilTheOtherTakesTheFocus) {
  ASSERT_TRUE(Load("<WINDOW id=\"w\" width=\"160\" height=\"60\" layout_type=\"row\">"
                   "<SYSTEM_ACTION_BUTTON action_id=\"one\" default_button=\"true\"/>"
                   "<SYSTEM_ACTION_BUTTON action_id=\"two\" default_button=\"true\"/></WINDOW>"
                   "<SYSTEM_ACTION_BUTTON action_id=\"three\" default_button=\"true\"/>"))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  auto* one = Noted<CGUISysActionButton>(0);
  auto* two = Noted<CGUISysActionButton>(1);
  auto* three = Noted<CGUISysActionButton>(2);
  ASSERT_TRUE(one && two && three);
  EXPECT_STREQ("one", one->GetText());
  ASSERT_TRUE(GUITest::PumpUntil([&] { return one->IsCreated() && two->IsCreated(); }));
  EXPECT_TRUE(two->IsWindowDefault());
  EXPECT_FALSE(one->IsWindowDefault());
  // Outside a window the button has the default look of its own.
  EXPECT_TRUE(three->IsDefaultFlag());

  one->SetFocus(true);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return one->IsWindowDefault(); }));
  EXPECT_FALSE(two->IsWindowDefault());
  // Return clicks the default button: its action shows its box.
  one->Click();
  ASSERT_TRUE(GUITest::PumpUntil([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"one"}, boxes.shown);
}

TEST_F(SkinSystemElements, NativeElementsIgnoreTheWidgetAttributesAndKeepTheirOwnSize) {
  ASSERT_TRUE(Load("<SYSTEM_PARAM_CHECKBOX param_id=\"p\" visible=\"false\" width=\"-5\"/>"
                   "<SYSTEM_PARAM_DROPDOWN_LIST param_id=\"p\" height=\"30\"/>"
                   "<INVISIBLE_ACTION_BUTTON action_id=\"one\"><WIDGET width=\"70\" height=\"30\"/>"
                   "</INVISIBLE_ACTION_BUTTON>"))
      << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  auto* box = Noted<CGUISysParamCheckBox>(0);
  auto* list = Noted<CGUISysParamDropDownList>(1);
  ASSERT_TRUE(box && list);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return box->IsCreated() && list->IsCreated(); }));
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(0, box->GetSize().width);
  // The list's own width, the height given.
  EXPECT_EQ(80, list->GetSize().width);
  EXPECT_EQ(30, list->GetSize().height);
  EXPECT_EQ(3, list->GetItemCount());
  // Sizeless, the invisible button takes the size of what it holds.
  auto* invisible = Recorded<CGUIInvisibleActionButton>(0);
  ASSERT_NE(nullptr, invisible);
  EXPECT_EQ(70, invisible->GetSize().width);
  EXPECT_EQ(30, invisible->GetSize().height);
}

}  // namespace
