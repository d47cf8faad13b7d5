// Bad input: the X server goes away under a live user interface. Our GUI
// ends (every view goes, as if its window had been destroyed); the process,
// which is the host's, goes on.

#include "TestSupport/GUITestSupport.h"

#include <memory>
#include "TestSupport/XvfbServer.h"
#include "TestWidgets.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Display.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;

using GUITest::CCount;

namespace {

// The suite's own server again afterwards, whatever happened.
class CRestoreSharedDisplay {
public:
  CRestoreSharedDisplay() : m_shared(std::getenv("DISPLAY")) {}
  ~CRestoreSharedDisplay() { Restore(); }
  void Restore() {
    CX11Display::Get().Close();
    setenv("DISPLAY", m_shared.c_str(), 1);
  }

private:
  std::string m_shared;
};

}  // namespace

TEST(X11ConnectionTest, ALostConnectionEndsOurGUIAndTheProcessGoesOn) {
  CRestoreSharedDisplay restore;
  auto own = std::make_unique<CXvfbServer>();
  ASSERT_TRUE(own->Start());
  CX11Display::Get().Close();  // the next connection goes to our own server
  CColorWidget widget(0x00FF00);
  CCount destroyed;
  widget.GetDestroyedEvent().AddListener(destroyed);
  {
    CHostWindow host(200, 100);
    widget.SetSize(Vexlo::Core::C2DSize(200, 100));
    ASSERT_TRUE(widget.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
    ASSERT_TRUE(PumpUntil([&] { return widget.TopLevel() != nullptr && widget.TopLevel()->GetPaintCount() > 0; }));

    own->Stop();
    EXPECT_TRUE(PumpUntil([&] { return destroyed.count > 0; }));
    EXPECT_TRUE(CX11Display::Get().IsLost());
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_FALSE(widget.IsCreated());
    // Everything keeps answering, on the stored copies.
    widget.InvalidateRect(widget.GetClientRect());
    EXPECT_EQ(GetViewOfXWindow(host.GetWindow()), nullptr);
    EXPECT_EQ(GetStandardCursor(1), 0u);
    host.Abandon();
  }
  own.reset();
  restore.Restore();
  // A new connection serves again.
  CHostWindow host(100, 100);
  EXPECT_TRUE(widget.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
  EXPECT_NE(GetStandardCursor(1), 0u);
  widget.GetDestroyedEvent().RemoveListenerAll(&destroyed);
}
