// The about box as a skin: the product's texts reach the skin, its title,
// the skin's close action, and the window following the skin's size.

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/GUISkinAboutDialog.h"
#include "Vexlo/DataModel/Objects/IAction.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

// Gives null when the dictionary has no object under the id. Otherwise the member is asked for by
// the type id of IConstAction, and the cast is right only because it names that same interface, so
// the two must change together.
DataModel::Objects::IConstAction* FindAction(CGUISkinWidget& widget, const char* id) {
  Runtime::IDynamicObject* object = widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject(id);
  return object ? static_cast<DataModel::Objects::IConstAction*>(
                      object->GetMember(Runtime::TTypeInfo<DataModel::Objects::IConstAction>::kTypeId))
                : nullptr;
}

// The defines are joined with bars so that one comparison of the comment checks all three at once.
// EXTRA is no product text: it has a value only where a test adds it with AddDefine. The 120 by 80
// size is what the window is expected to take.
const std::string kAboutSkin =
    Skin(R"(name="$SOFTWARE_NAME$ $SOFTWARE_VERSION$" comment="$SOFTWARE_COPYRIGHT$|$SOFTWARE_COMMENT$|$EXTRA$")"
         R"( background_color="#204060" width="120" height="80")",
         R"(<INVISIBLE_ACTION_BUTTON action_id="CloseWindow" width="40" height="20"/>)");

TEST(SkinAboutDialog, TheProductTextsReachTheSkinAndTheTitle) {
  TempFolder folder;
  const std::string path = folder.Write("about.xml", kAboutSkin);
  struct Case {
    const char* name;
    const char* title;
  };
  // The empty name checks that the fixed parts stay: the title keeps its trailing space as "About
  // ", and the skin's name becomes " 1.2".
  for (const Case& c : {Case{"Braid", "About Braid"}, Case{"", "About "}}) {
    CGUISkinAboutDialog dialog(path.c_str());
    dialog.GetSkinWidget().SetShowLoadReport(false);
    // Product info and defines are set before Create, which loads the skin that uses them.
    dialog.SetProductInfo(DataModel::Objects::CProductInfo("Maker", c.name, "1.2", "(c) Maker", "A comment"));
    dialog.AddDefine("EXTRA", "more");
    ASSERT_TRUE(dialog.Create());
    EXPECT_STREQ(c.title, dialog.GetTitle());
    EXPECT_EQ(std::string(c.name) + " 1.2", dialog.GetSkinWidget().GetName());
    EXPECT_STREQ("(c) Maker|A comment|more", dialog.GetSkinWidget().GetComment());
    EXPECT_EQ(120, dialog.GetSize().width);
    EXPECT_EQ(80, dialog.GetSize().height);
  }
}

// "CloseWindow" closes the window once the event that ran it is over, and
// so ends the modal run.
TEST(SkinAboutDialog, TheCloseActionEndsTheModalRun) {
  GUITest::CTestResponder responder(10000);
  TempFolder folder;
  CGUISkinAboutDialog dialog(folder.Write("about.xml", kAboutSkin).c_str());
  dialog.GetSkinWidget().SetShowLoadReport(false);
  ASSERT_TRUE(dialog.Create());
  dialog.Center();
  // Looked up after Create, since the model has the action only once the skin is loaded.
  DataModel::Objects::IConstAction* close = FindAction(dialog.GetSkinWidget(), "CloseWindow");
  ASSERT_NE(nullptr, close);
  const_cast<DataModel::Objects::IConstAction*>(close)->Execute();
  // Posted: the window is still there.
  EXPECT_TRUE(dialog.IsCreated());
  const auto start = std::chrono::steady_clock::now();
  dialog.ShowModal();
  // The close was posted before the modal run began, so the run has to pick it up and end soon
  // after starting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(dialog.IsCreated());
}

TEST(SkinAboutDialog, TheWindowFollowsTheSkinsSizeAndAFailedSkinFailsTheCreation) {
  TempFolder folder;
  CGUISkinAboutDialog dialog(folder.Write("about.xml", kAboutSkin).c_str());
  dialog.GetSkinWidget().SetShowLoadReport(false);
  ASSERT_TRUE(dialog.Create());
  // The skin widget is resized, not the dialog, and the new size is read straight back without
  // pumping events.
  dialog.GetSkinWidget().SetSize(Core::C2DSize(200, 90));
  EXPECT_EQ(200, dialog.GetSize().width);
  EXPECT_EQ(90, dialog.GetSize().height);

  // PARAM is never closed, so the document is not well-formed XML and Create has to report the
  // failure, leaving no window.
  CGUISkinAboutDialog broken(folder.Write("broken.xml", "<SKIN><PARAM id=\"p\"></SKIN>").c_str());
  broken.GetSkinWidget().SetShowLoadReport(false);
  EXPECT_FALSE(broken.Create());
  EXPECT_FALSE(broken.IsCreated());
}

}  // namespace
