// Custom widget elements: the sizes they are laid out with, the events
// they take before the light widget's own handling, their model bindings
// in both passes, and the failures of their factory.

#include <cairo.h>

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/CustomWidget.h"
#include "Vexlo/AppEngine/CustomWidgetFactory.h"
#include "Vexlo/AppEngine/CustomWidgetWrapper.h"
#include "Vexlo/GUI/EventRecords.h"

using namespace SkinUITest;
using GUITest::PumpUntil;

namespace {

class CPointEvent : public GUI::IMouseEvent {
 public:
  const GUI::INativeEvent& GetNativeEvent() const override { return GUI::Private::GetEmptyNativeEvent(); }
  Core::C2DPoint GetPosition() const override { return {}; }
  bool IsModifierKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
};

// A filled rectangle of its own size that records what the engine tells it.
class CTestWidget : public ICustomWidget,
                    public ICustomGraphics,
                    public ICustomMouseTarget,
                    public ICustomKeyboardTarget {
 public:
  struct CTraits {
    int width = 120;
    int height = 40;
    bool graphics = true;
    bool mouse = true;
    bool handles = true;
    const char* required = nullptr;
    // Counts the detaches past the widget's life.
    int* detaches = nullptr;
  };
  explicit CTestWidget(const CTraits& traits) : m_traits(traits) {}

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
  }
  bool Attach(IAppGuiConnect& connect) override {
    notifier = connect.GetNotifier();
    if (!m_traits.required)
      return true;
    found = connect.GetObject(m_traits.required) != nullptr;
    if (!found && m_log)
      m_log->AddMessage(Core::IMessageLog::kError, "custom widget: no object", 0);
    return found;
  }
  void Detach() override {
    notifier = nullptr;
    if (m_traits.detaches)
      ++*m_traits.detaches;
  }
  ICustomGraphics* GetGraphics() override { return m_traits.graphics ? this : nullptr; }
  ICustomKeyboardTarget* GetKeyboardTarget() override { return this; }
  ICustomMouseTarget* GetMouseTarget() override { return m_traits.mouse ? this : nullptr; }

  int32_t GetWidth() override { return m_traits.width; }
  int32_t GetHeight() override { return m_traits.height; }
  void SetWidth(int32_t width) override { lastWidth = width; }
  void SetHeight(int32_t height) override { lastHeight = height; }
  void Draw(Graphics::NativeContext context) override {
    cairo_set_source_rgb(context, 192 / 255.0, 32 / 255.0, 32 / 255.0);
    cairo_rectangle(context, 0, 0, lastWidth, lastHeight);
    cairo_fill(context);
  }
  bool IsTransparent() override { return false; }
  bool HitTest(int32_t, int32_t) override { return true; }

  bool OnLeftButtonDown(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnLeftButtonUp(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnLeftClick(const GUI::IMouseEvent&) override {
    ++clicks;
    return m_traits.handles;
  }
  bool OnLeftDoubleClick(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnRightButtonDown(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnRightButtonUp(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnRightClick(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnRightDoubleClick(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnMouseEnter(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnMouseMove(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnMouseOver(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnMouseLeave(const GUI::IEvent&) override { return m_traits.handles; }
  bool OnMouseDrag(const GUI::IMouseEvent&) override { return m_traits.handles; }
  bool OnMouseWheel(const GUI::IMouseWheelEvent&) override { return m_traits.handles; }

  bool AcceptsKey(const GUI::IKeyEvent&) override { return true; }
  bool OnKeyDown(const GUI::IKeyEvent&) override { return m_traits.handles; }
  bool OnKeyUp(const GUI::IKeyEvent&) override { return m_traits.handles; }
  bool OnFocusGained(const GUI::IEvent&) override {
    ++focusGained;
    return true;
  }
  bool OnFocusLost(const GUI::IEvent&) override { return true; }

  IAppGuiNotifier* notifier = nullptr;
  bool found = false;
  int clicks = 0;
  int focusGained = 0;
  int lastWidth = -100;
  int lastHeight = -100;

 private:
  CTraits m_traits;
  Core::IMessageLog* m_log = nullptr;
};

// Makes widgets of one traits and keeps the last one made.
class CTestFactory : public ICustomWidgetFactory {
 public:
  explicit CTestFactory(const CTestWidget::CTraits& traits, bool makes = true) : m_traits(traits), m_makes(makes) {}
  ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes&) const override {
    if (!m_makes)
      return nullptr;
    last = new CTestWidget(m_traits);
    ++made;
    return last;
  }
  mutable CTestWidget* last = nullptr;
  mutable int made = 0;

 private:
  CTestWidget::CTraits m_traits;
  bool m_makes;
};

// The notifier a linked widget was given is its wrapper.
CCustomWidgetWrapper* WrapperOf(CTestWidget* widget) {
  return widget ? dynamic_cast<CCustomWidgetWrapper*>(widget->notifier) : nullptr;
}

// The size the element gives the widget, with and without its own size.
TEST(CustomWidgets, InitialSizesAndFreeDirections) {
  struct Case {
    const char* attributes;
    int graphicsWidth;
    int width;
    int height;
  };
  const Case cases[] = {
      {"", 120, 120, 40},
      {R"(width="200")", 120, 200, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    CLoadedSkin skin(300, 100);
    CTestWidget::CTraits traits;
    traits.width = c.graphicsWidth;
    CTestFactory factory(traits);
    skin.widget.GetFactory().AddCustomWidgetFactory("DIAL", &factory, false);
    ASSERT_TRUE(skin.LoadText(Skin(R"(width="300" height="100")", std::string("<DIAL ") + c.attributes + "/>")));
    CCustomWidgetWrapper* wrapper = WrapperOf(factory.last);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(c.width, wrapper->GetSize().width);
    EXPECT_EQ(c.height, wrapper->GetSize().height);
    EXPECT_EQ(c.width, factory.last->lastWidth);
    EXPECT_EQ(c.height, factory.last->lastHeight);
    // Drawn through its cairo context, centred in the skin.
    const int left = (300 - c.width) / 2;
    EXPECT_TRUE(PumpUntil([&] { return skin.host.GetPixel(left + 2, 50) == 0xC02020u; }));
    EXPECT_NE(0xC02020u, skin.host.GetPixel(left - 2, 50));
    skin.Shot(std::string("custom-widget-") + std::to_string(c.width));
  }

  // No size of its own: the layout decides that direction.
  CLoadedSkin skin(300, 100);
  CTestWidget::CTraits traits;
  traits.width = -1;
  CTestFactory factory(traits);
  skin.widget.GetFactory().AddCustomWidgetFactory("DIAL", &factory, false);
  ASSERT_TRUE(skin.LoadText(Skin(R"(width="300" height="100")", R"(<DIAL h_align="fill"/>)")));
  ASSERT_NE(nullptr, factory.last);
  EXPECT_GE(factory.last->lastWidth, 0);
  EXPECT_EQ(40, factory.last->lastHeight);
}

TEST(CustomWidgets, TheLayoutsSizeReachesTheGraphicsRaisedToZero) {
  CTestWidget widget(CTestWidget::CTraits{});
  CCustomWidgetGraphics graphics(widget);
  CCountCommand changes;
  graphics.GetSizeChangedEvent().AddListener(&changes);
  graphics.SetSize(Core::C2DSize(-5, 30));
  EXPECT_EQ(0, widget.lastWidth);
  EXPECT_EQ(30, widget.lastHeight);
  EXPECT_EQ(1, changes.count);
  // The same size again is told, not notified.
  widget.lastWidth = -100;
  graphics.SetSize(Core::C2DSize(0, 30));
  EXPECT_EQ(0, widget.lastWidth);
  EXPECT_EQ(1, changes.count);
}

// A target's true ends the event; false leaves it to the light widget's
// own handling. Focus always reaches it.
TEST(CustomWidgets, EventsGoToTheCustomTargetFirst) {
  struct CRecordingMouse : GUI::CMouseTarget {
    CRecordingMouse() : CMouseTarget(nullptr) {}
    void OnLeftClick(const GUI::IMouseEvent&) override { ++clicks; }
    int clicks = 0;
  };
  struct CRecordingKeys : GUI::CKeyboardTarget {
    CRecordingKeys() : CKeyboardTarget(nullptr) {}
    void OnFocusGained(const GUI::IEvent&) override { ++focus; }
    int focus = 0;
  };
  for (const bool handles : {true, false}) {
    SCOPED_TRACE(handles ? "handled" : "passed on");
    CTestWidget::CTraits traits;
    traits.handles = handles;
    CTestWidget widget(traits);
    CRecordingMouse own;
    CRecordingKeys keys;
    CCustomWidgetMouseHandler mouse(&own, widget);
    CCustomWidgetKeyboardHandler keyboard(&keys, widget);
    mouse.OnLeftClick(CPointEvent());
    keyboard.OnFocusGained(CPointEvent());
    EXPECT_EQ(1, widget.clicks);
    EXPECT_EQ(handles ? 0 : 1, own.clicks);
    EXPECT_EQ(1, widget.focusGained);
    EXPECT_EQ(1, keys.focus);
  }
  // Without a mouse target everything is the light widget's.
  CTestWidget::CTraits traits;
  traits.mouse = false;
  CTestWidget widget(traits);
  CRecordingMouse own;
  CCustomWidgetMouseHandler mouse(&own, widget);
  mouse.OnLeftClick(CPointEvent());
  EXPECT_EQ(1, own.clicks);
}

// The pre-parse requests what the widget asks for; the link attaches it
// with the model's log; a missing object fails the load; a factory that
// makes nothing fails it; a custom name replaces a built-in element.
TEST(CustomWidgets, BindingsFailuresAndReplacedNames) {
  {
    CLoadedSkin skin(300, 100);
    int detaches = 0;
    CTestWidget::CTraits traits;
    traits.required = "level";
    traits.detaches = &detaches;
    CTestFactory factory(traits);
    skin.widget.GetFactory().AddCustomWidgetFactory("TEXT", &factory, false);
    ASSERT_TRUE(skin.LoadText(Skin(R"(width="300" height="100")", R"(<PARAM id="level"/><TEXT/>)")));
    ASSERT_NE(nullptr, factory.last);
    EXPECT_TRUE(factory.last->found);
    // One widget for each pass: the built-in TEXT made none.
    EXPECT_EQ(2, factory.made);
    ASSERT_NE(nullptr, factory.last->notifier);
    factory.last->notifier->Invalidate(0, 0, 10, 10);
    // The pre-parse widget was detached once; the shown one is when the
    // skin closes.
    EXPECT_EQ(1, detaches);
    skin.widget.Destroy();
    EXPECT_EQ(2, detaches);
  }
  {
    CLoadedSkin skin(300, 100);
    CTestWidget::CTraits traits;
    traits.required = "missing";
    CTestFactory factory(traits);
    skin.widget.GetFactory().AddCustomWidgetFactory("DIAL", &factory, false);
    EXPECT_FALSE(skin.LoadText(Skin(R"(width="300" height="100")", R"(<DIAL/>)")));
  }
  {
    CLoadedSkin skin(300, 100);
    CTestFactory factory(CTestWidget::CTraits{}, false);
    skin.widget.GetFactory().AddCustomWidgetFactory("DIAL", &factory, false);
    EXPECT_FALSE(skin.LoadText(Skin(R"(width="300" height="100")", R"(<ROW><DIAL/><WIDGET/></ROW>)")));
  }
}

}  // namespace
