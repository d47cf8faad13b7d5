#pragma once
// A pane that shows one content widget through a clip view, scrolled by
// scroll bars drawn here and by the wheel. The content's top-left corner is
// the origin of what is shown, so content taller than the pane shows its
// top first. Scroll bars appear only while the content overflows.
//
// The pane's behaviour (scroll bars, wheel, thumb drags) is what the native
// view does by default: the pane's own mouse and keyboard targets forward
// every event there, so a derived pane may take single handlers and leave
// the rest to scrolling.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/GUI/Widget.h"

typedef struct _cairo cairo_t;

namespace Vexlo::GUI {

class CX11View;

namespace Widgets {

class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget {
public:
  CScrollablePane();
  ~CScrollablePane() override;

  bool CreateNative(IWidget& parent) override;
  // Create the content first (with the pane as its parent), then set it.
  void SetContent(IWidget* content, bool owned);
  IWidget* GetContent() const { return m_content.Get(); }
  void ShowVerticalScroller(bool show);
  void ShowHorizontalScroller(bool show);
  void SetVerticalLineScroll(int amount);
  void SetHorizontalLineScroll(int amount);

  // Where the content is scrolled to: the content point at the clip
  // view's top-left corner.
  Core::C2DPoint GetScrollOffset() const { return m_offset; }
  void ScrollTo(const Core::C2DPoint& offset);
  bool IsVerticalScrollerVisible() const { return m_verticalVisible; }
  bool IsHorizontalScrollerVisible() const { return m_horizontalVisible; }
  // The part of the pane the content shows through, in pane coordinates.
  Core::C2DRectangle GetClipRect() const;
  // The size for content laid out at `natural` that fills what the pane
  // shows: never smaller than it, and no wider or taller than the part
  // left beside the bars its own overflow brings, so that filling the pane
  // makes no bar appear.
  Core::C2DSize GetFillingSize(const Core::C2DSize& natural) const;

  IMouseTarget& GetMouseTarget() override { return *this; }
  IKeyboardTarget& GetKeyboardTarget() override { return *this; }
  void CallDefaultProc(const INativeEvent& event) override;
  void OnFrameChanged() override;
  void OnNativeDestroyed(const INativeEvent& event) override;

  static constexpr int kScrollerWidth = 12;

private:
  enum class EDrag { kNone, kVertical, kHorizontal };

  void Layout();
  void BarsFor(const Core::C2DSize& content, const Core::C2DSize& size, bool& vertical, bool& horizontal) const;
  void ConnectContent();
  void DisconnectContent();
  void OnContentSizeChanged() { Layout(); }
  void OnContentGone();
  void DrawScrollers(cairo_t* context);
  // Puts the content's view into the clip view; false without a clip view.
  bool PlaceContentInClip();
  bool OnPress(const Core::C2DPoint& point);
  void OnDrag(const Core::C2DPoint& point);
  void OnWheel(int steps, bool horizontal);
  // The thumb of a bar in pane coordinates; empty when the bar is hidden.
  Core::C2DRectangle VerticalTrack() const;
  Core::C2DRectangle HorizontalTrack() const;
  Core::C2DRectangle VerticalThumb() const;
  Core::C2DRectangle HorizontalThumb() const;
  Core::C2DSize ContentSize() const;
  Core::C2DPoint MaxOffset() const;
  CX11View* ClipView() const;

  int m_horizontalLineScroll = 1;
  int m_verticalLineScroll = 1;
  Core::TOwnership<IWidget> m_content;
  bool m_hasVertical = false;
  bool m_hasHorizontal = false;
  bool m_verticalVisible = false;
  bool m_horizontalVisible = false;
  Core::C2DPoint m_offset;
  CX11View* m_clip = nullptr;
  EDrag m_drag = EDrag::kNone;
  int m_dragGrab = 0;
  Core::TCommand<CScrollablePane> m_contentSizeCommand;
  Core::TCommand<CScrollablePane> m_contentGoneCommand;
  bool m_contentConnected = false;
};

}  // namespace Widgets
}  // namespace Vexlo::GUI
