#pragma once
// What the OpenGL suites share: a host window with our root widget, a 3D
// view in it that counts its frames, and the pixels of the server, read
// where the view's frame was drawn.

#include <functional>

#include "TestSupport/GUITestSupport.h"
#include "TestWidgets.h"
#include "Vexlo/GUI/OpenGL/OpenGLWidget.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace GUITest {

// Where the 3D view sits in the root, and its size.
constexpr int kViewX = 20, kViewY = 10, kViewWidth = 320, kViewHeight = 240;

template <class View>
class TCountingView : public View {
public:
  using View::View;
  void RenderGL() override {
    ++frames;
    View::RenderGL();
  }
  int frames = 0;
};

template <class View>
class TOpenGLFixtureBase : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    root.SetSize(Vexlo::Core::C2DSize(400, 300));
    ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
  }

  void CreateView(View& view) {
    view.SetPosition(Vexlo::Core::C2DPoint(kViewX, kViewY));
    view.SetSize(Vexlo::Core::C2DSize(kViewWidth, kViewHeight));
    ASSERT_TRUE(view.Create(static_cast<Vexlo::GUI::IWidget&>(root)));
  }

  // Asks for a frame and waits until it is on the server.
  void DrawFrame(View& view) {
    const int before = view.frames;
    view.RequestRedraw();
    ASSERT_TRUE(PumpUntil([&] { return view.frames > before; }));
    Settle();
  }

  // The server's pixel at a point of the view, 0xRRGGBB.
  uint32_t Pixel(int x, int y) { return host.GetPixel(kViewX + x, kViewY + y); }

  CHostWindow host{400, 300};
  CColorWidget root{0x202020};
};

inline bool Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return false;
  }
  return true;
}

}  // namespace GUITest
