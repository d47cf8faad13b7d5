// A loaded skin's paste action against another X client's copies: its
// enabled state follows what the client copies, within a poll, and its
// paste reads the client's content.

#include "SkinUITestSupport.h"
#include "TestSupport/X11OtherClient.h"
#include "Vexlo/AppEngine/ObjectClipboardActions.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/System/Clipboard.h"

using namespace SkinUITest;
using GUITest::EAnswer;
using GUITest::PumpUntil;

namespace {

// The private type the actions copy an object of that kind under, without
// an applicative type.
std::string TypeOf(const char* kind) {
  const std::string type = std::string("{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}") + kind;
  return Core::CCharString(System::MakeClipboardTypeName(type.c_str(), nullptr), true).GetString();
}

TEST(PasteActionScreen, EnabledFollowsAnotherClientsCopiesWithinAPoll) {
  GUITest::COtherClient other;
  ASSERT_TRUE(other.IsValid());
  CLoadedSkin skin(60, 40);
  ASSERT_TRUE(skin.LoadText(Skin("", "<MODEL><STRING id=\"text\" default=\"ours\"/>"
                                     "<ACTION type=\"PasteObject\" id=\"paste1\" object_id=\"text\" "
                                     "exposed=\"true\"/></MODEL>")));
  ParamKind::W* enabled = FindParam(skin.widget, "paste1.enabled");
  ASSERT_NE(enabled, nullptr);

  const std::string content = std::string("<ClipboardData><Data content=\"theirs\"/></ClipboardData>") + '\0';
  const struct {
    const char* kind;
    double enabled;
  } copies[] = {{"IConstCaptureString", 1}, {"IConstCaptureCurve", 0}, {"IConstCaptureString", 1}};
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.kind);
    other.Own({{TypeOf(copy.kind), content}}, EAnswer::kWell);
    const int64_t start = Vexlo::GUI::CX11RunLoop::Now();
    ASSERT_TRUE(PumpUntil([&] { return enabled->GetValue() == copy.enabled; }, 2000));
    // One poll period, and the time a loaded machine takes to run it.
    EXPECT_LT((Vexlo::GUI::CX11RunLoop::Now() - start) / 1000000, CObjectPasteAction::kPollPeriodMs + 250);
  }

  Runtime::IDynamicObject* paste = skin.widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject("paste1");
  ASSERT_NE(paste, nullptr);
  static_cast<DataModel::Objects::IConstAction*>(
      paste->GetMember(Runtime::TTypeInfo<DataModel::Objects::IConstAction>::kTypeId))
      ->Execute();
  Runtime::IDynamicObject* text = skin.widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject("text");
  EXPECT_STREQ(static_cast<StringKind::R*>(text->GetMember(Runtime::TTypeInfo<StringKind::R>::kTypeId))->GetValue(),
               "theirs");
}

}  // namespace
