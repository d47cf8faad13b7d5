// The skin widget's saved state, its undo snapshots and edited events, and
// its window opacity.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "SkinUITestSupport.h"
#include "TestSupport/PrintedXml.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

// The parameter is marked persistent because these tests follow it through the saved state. The
// values they set, up to 7, stay below its max of 10.
const std::string kSkin = Skin(R"(width="20" height="20")", R"(<PARAM id="p" max="10" persistent="true"/>)");

TEST(SkinState, StoredAsVersionThenStateAndRestoredOnTheNextLoad) {
  // The document lives outside the inner block, so it outlasts the widget that writes it.
  Serialization::CXmlDataObject document("Root");
  {
    // This skin is gone before the second one is made, so the restored value can only travel
    // through the document.
    CLoadedSkin skin(50, 50);
    ASSERT_TRUE(skin.LoadText(kSkin));
    ParamKind::W* p = FindParam(skin.widget, "p");
    ASSERT_NE(nullptr, p);
    p->SetValue(7.0);
    ASSERT_TRUE(skin.widget.Save(document));
  }
  const std::string text = TestSupport::PrintedXml(document);
  const size_t version = text.find("version=\"2\"");
  ASSERT_NE(std::string::npos, version) << text;
  EXPECT_LT(version, text.find("state")) << text;

  // Given before the load, the state waits for it.
  CLoadedSkin skin(50, 50);
  ASSERT_TRUE(skin.widget.Load(document));
  ASSERT_TRUE(skin.LoadText(kSkin));
  EXPECT_DOUBLE_EQ(7.0, FindParam(skin.widget, "p")->GetValue());

  // The widget's own values survive a close and a new load.
  FindParam(skin.widget, "p")->SetValue(3.0);
  // The document still holds 7, so finding 3 after the reload shows that the widget carried over
  // its latest value and did not apply the old state again.
  skin.widget.Destroy();
  // LoadText left skin.xml in the skin's folder, so the same skin can be loaded again by path.
  ASSERT_TRUE(skin.Load(skin.folder.Path() + "/skin.xml"));
  EXPECT_DOUBLE_EQ(3.0, FindParam(skin.widget, "p")->GetValue());
}

TEST(SkinState, AFailedLoadKeepsTheStateItCouldNotApply) {
  CLoadedSkin skin(50, 50);
  Serialization::CXmlDataObject document("Root");
  {
    // A separate widget writes the state. The one under test has never held 6 itself and knows it
    // only from the document.
    CLoadedSkin first(50, 50);
    ASSERT_TRUE(first.LoadText(kSkin));
    FindParam(first.widget, "p")->SetValue(6.0);
    ASSERT_TRUE(first.widget.Save(document));
  }
  ASSERT_TRUE(skin.widget.Load(document));
  // PARAM is never closed, so the XML is malformed and the load fails before the state can be
  // applied. The state must then still be waiting for the good load that follows.
  EXPECT_FALSE(skin.LoadText("<SKIN><PARAM id=\"p\"></SKIN>"));
  ASSERT_TRUE(skin.LoadText(kSkin));
  EXPECT_DOUBLE_EQ(6.0, FindParam(skin.widget, "p")->GetValue());
}

TEST(SkinState, OneGestureGivesOneSnapshotAndOneEditedEvent) {
  CLoadedSkin skin(50, 50);
  Serialization::CIncrementalHistoryManager history(&skin.widget);
  CCountCommand snapshots, edited;
  history.GetStateSavedEvent().AddListener(&snapshots);
  skin.widget.GetStateEditedEvent().AddListener(&edited);
  skin.widget.SetUndoHistory(&history);
  ASSERT_TRUE(skin.LoadText(kSkin));
  ParamKind::W* p = FindParam(skin.widget, "p");
  ISkinUI& gestures = skin.widget.GetSkinUI();

  gestures.BeginCapture();
  // Five changes inside one capture count as a single edit; the snapshot and the event belong to
  // the gesture, not to SetValue.
  for (int i = 1; i <= 5; ++i) p->SetValue(i);
  gestures.EndCapture();
  EXPECT_EQ(1, snapshots.count);
  EXPECT_EQ(1, edited.count);

  // A gesture that changes nothing.
  gestures.BeginCapture();
  gestures.EndCapture();
  EXPECT_EQ(1, snapshots.count);
  EXPECT_EQ(1, edited.count);

  // A state applied during a gesture is no edit of the user's.
  CModelState state = skin.widget.GetModelState();
  gestures.BeginCapture();
  skin.widget.ApplyState(state, false);
  gestures.EndCapture();
  EXPECT_EQ(1, snapshots.count);
  EXPECT_EQ(1, edited.count);
  // The history is declared after the skin and so is destroyed first. Detaching it here keeps the
  // widget from holding a pointer to a dead object.
  skin.widget.SetUndoHistory(nullptr);
}

// The top-level X window that holds a view.
Window TopLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
      return 0;
    // Xlib allocates the list of children even though only the parent is wanted, so it has to be
    // freed on each step. It is null for a window without children.
    if (children)
      XFree(children);
    if (parent == root)
      return window;
    window = parent;
  }
}

TEST(SkinState, ZeroOpacityLeavesAFaintWindow) {
  GUITest::CHostWindow host(10, 10);
  ASSERT_TRUE(host.IsValid());
  GUI::CFrameWindow window;
  window.SetSize(Core::C2DSize(60, 60));
  ASSERT_TRUE(window.Create());
  ASSERT_NE(nullptr, window.GetContent());
  GUI::IWidget& container = *window.GetContent();
  TempFolder folder;
  CGUISkinWidget widget;
  widget.SetShowLoadReport(false);
  ASSERT_TRUE(widget.SetSkinFilePath(container, folder.Write("skin.xml", kSkin).c_str(), true));
  const Window top = TopLevelOf(host.GetDisplay(), GUI::GetViewXWindow(container.GetNativeView()));
  ASSERT_NE(0u, top);
  // Reads the property afresh at each call. A missing property leaves the value at 0, so waiting
  // for full opacity also waits for the property to be set.
  const auto opacityProperty = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0, value = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(host.GetDisplay(), top, XInternAtom(host.GetDisplay(), "_NET_WM_WINDOW_OPACITY", False), 0,
                       1, False, XA_CARDINAL, &type, &format, &items, &left, &data);
    if (data) {
      if (items == 1)
        value = *reinterpret_cast<unsigned long*>(data) & 0xffffffffu;  // Xlib widens to long
      XFree(data);
    }
    return value;
  };
  // Opaque, then as faint as a skin goes.
  EXPECT_TRUE(PumpUntil([&] { return opacityProperty() == 0xffffffffu; })) << opacityProperty();
  widget.SetWindowOpacity(0.0);
  // The floor is 35.5 of 255. Scaled to the property's 32-bit range, where one step of 255 is
  // 16843009, that is about 597926819.
  const auto faint = static_cast<unsigned long>(35.5 / 255.0 * 0xffffffffu);
  // The margin of 300 allows for rounding. It is added on the left, not subtracted from faint's
  // side of an unsigned difference, so a property of 0 cannot wrap around and pass.
  EXPECT_TRUE(PumpUntil([&] { return opacityProperty() + 300 > faint && opacityProperty() < faint + 300; }))
      << opacityProperty();
  // The getter returns the opacity asked for; the floor affects only what the window is given.
  EXPECT_DOUBLE_EQ(0.0, widget.GetWindowOpacity());
  // The widget sits in the window's content, so it is taken down before the window.
  widget.Destroy();
  window.Destroy();
}

}  // namespace
