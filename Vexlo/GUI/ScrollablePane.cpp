/*
 * Shows a content widget through a clip view and scrolls it by moving the content's view to the
 * negative of m_offset. Input, content changes and frame changes all end in Layout, which decides
 * the bars, sizes the clip view, clamps the offset and places the content. The bars are no widgets
 * of their own: CallDefaultProc draws them on the pane's view and turns presses, drags and wheel
 * steps there into ScrollTo calls. The content and its listeners can be set before the pane has a
 * view; placing it waits until CreateNative has made the clip view.
 */
#include "Vexlo/GUI/ScrollablePane.h"

#include <cairo.h>

#include <algorithm>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI::Widgets {

namespace {

constexpr int kMinThumb = 16;
// 0xRRGGBB.
constexpr uint32_t kTrack = 0xE4E4E4;
constexpr uint32_t kThumb = 0x9A9A9A;

void FillRect(cairo_t* context, const Core::C2DRectangle& r) {
  cairo_rectangle(context, r.origin.x, r.origin.y, r.size.width, r.size.height);
  cairo_fill(context);
}

// A thumb along a track of the given length: its start and length.
void ThumbSpan(int track, int visible, int content, int offset, int maxOffset, int& start, int& length) {
  // With a track and visible part of 200, content 800 and offset 300 of 600, the length is 200 *
  // 200 / 800 = 50 and the start (200 - 50) * 300 / 600 = 75. Content of 4000 would give 10, which
  // kMinThumb raises to 16.
  length = content > 0 ? std::max(kMinThumb, track * visible / content) : track;
  // A track shorter than kMinThumb gets a thumb that fills it, so the free room is never negative.
  length = std::min(length, track);
  start = maxOffset > 0 ? (track - length) * offset / maxOffset : 0;
}

}  // namespace

CScrollablePane::CScrollablePane()
    : CMouseTarget(&CWidget::GetMouseTarget()),
      CKeyboardTarget(&CWidget::GetKeyboardTarget()),
      m_contentSizeCommand(this, &CScrollablePane::OnContentSizeChanged),
      m_contentGoneCommand(this, &CScrollablePane::OnContentGone) {}

CScrollablePane::~CScrollablePane() {
  // The listeners are members of the pane, and a borrowed content may outlive it, so they are
  // removed while m_content still names the content.
  DisconnectContent();
  m_content.Set(nullptr, 0);  // destroys an owned content
  Destroy();
}

bool CScrollablePane::CreateNative(IWidget& parent) {
  // Reset before the view is made: a derived pane's OnCreate, which runs
  // meanwhile, may set its content and ask for its bars.
  m_offset = Core::C2DPoint();
  m_hasVertical = m_hasHorizontal = false;
  if (!CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView()))
    return false;
  CX11View* view = GetX11View();
  // The clip view stands between the pane and its document: the document
  // is moved inside it, and the clip view cuts it to the visible part.
  auto* clip = new CX11View(CX11NativeClass::PlainView(), view->GetBounds());
  view->AddSubview(*clip);
  // Gives up the creating reference once the clip view is in the pane's view. m_clip is a plain
  // pointer, hence the check in ClipView.
  clip->Release();
  m_clip = clip;
  // A content set by OnCreate had no clip view to go into yet.
  PlaceContentInClip();
  Layout();
  return m_view != nullptr;
}

CX11View* CScrollablePane::ClipView() const {
  // Null before the view is made and after it is destroyed; callers take that as nothing to place
  // or lay out.
  return m_view != nullptr && CX11View::FromHandle(m_clip) != nullptr ? m_clip : nullptr;
}

void CScrollablePane::SetContent(IWidget* content, bool owned) {
  IWidget* previous = m_content.Get();
  // Setting the same content again changes only its ownership: listeners and scroll position stay.
  // For a new one the old listeners go first, as DisconnectContent reads m_content and Set may
  // destroy what it names.
  if (previous != content)
    DisconnectContent();
  // The holder destroys an owned previous content that is not the new one.
  m_content.Set(content, owned ? 1 : 0);
  if (previous != content)
    ConnectContent();
  if (!PlaceContentInClip())
    return;
  if (previous != content)
    m_offset = Core::C2DPoint();
  Layout();
}

bool CScrollablePane::PlaceContentInClip() {
  CX11View* clip = ClipView();
  if (clip == nullptr)
    return false;
  // The document view is replaced: whatever else the clip view shows goes.
  IWidget* content = m_content.Get();
  CX11View* document = content != nullptr ? CX11View::FromHandle(content->GetNativeView()) : nullptr;
  // A copy, because removing a view from the clip view changes the list being walked.
  const std::vector<CX11View*> shown = clip->GetSubviews();
  for (CX11View* old : shown)
    if (old != document)
      old->RemoveFromSuperview();
  if (document != nullptr && document->GetSuperview() != clip)
    ReparentView(document, clip);
  // True means that a clip view exists, even with no content to show in it; SetContent then goes
  // on to Layout.
  return true;
}

void CScrollablePane::ConnectContent() {
  IWidget* content = m_content.Get();
  if (content == nullptr)
    return;
  content->GetSizeChangedEvent().AddListener(m_contentSizeCommand);
  // A borrowed content may be deleted before the pane: the pane then lets
  // go of it instead of touching it again.
  if (auto* root = dynamic_cast<CWidgetRoot*>(content))
    root->GetObjectDestroyedEvent().AddListener(m_contentGoneCommand);
  m_contentConnected = true;
}

void CScrollablePane::DisconnectContent() {
  IWidget* content = m_content.Get();
  if (content == nullptr || !m_contentConnected)
    return;
  content->GetSizeChangedEvent().RemoveListenerAll(&m_contentSizeCommand);
  if (auto* root = dynamic_cast<CWidgetRoot*>(content))
    root->GetObjectDestroyedEvent().RemoveListenerAll(&m_contentGoneCommand);
  // Makes a second call harmless, such as the one from the destructor after the content has gone.
  m_contentConnected = false;
}

void CScrollablePane::OnContentGone() {
  DisconnectContent();
  // Forgotten without destroying: it is being destroyed already.
  m_content.Set(m_content.Get(), 0);
  // The call above only drops the ownership; this one lets go of the pointer, which the holder
  // would otherwise answer by destroying the content a second time.
  m_content.Set(nullptr, 0);
}

void CScrollablePane::ShowVerticalScroller(bool show) {
  if (m_view == nullptr)
    return;
  // Only permits the bar; BarsFor shows it when the content overflows. A call without a view is
  // ignored, and CreateNative clears the permission, so it has to be given again for each new
  // view.
  m_hasVertical = show;
  Layout();
}

void CScrollablePane::ShowHorizontalScroller(bool show) {
  if (m_view == nullptr)
    return;
  m_hasHorizontal = show;
  Layout();
}

void CScrollablePane::SetVerticalLineScroll(int amount) { m_verticalLineScroll = amount; }
void CScrollablePane::SetHorizontalLineScroll(int amount) { m_horizontalLineScroll = amount; }

Core::C2DSize CScrollablePane::ContentSize() const {
  IWidget* content = m_content.Get();
  // Content without a native view counts as empty, so it brings up no bars and allows no
  // scrolling.
  if (content == nullptr || content->GetNativeView() == nullptr)
    return Core::C2DSize();
  return content->GetSize();
}

Core::C2DRectangle CScrollablePane::GetClipRect() const {
  const Core::C2DSize size = m_view != nullptr ? GetViewSize(m_view) : GetSize();
  // Uses the visible flags as Layout last stored them. A pane thinner than a bar gives an empty
  // rectangle, not a negative size.
  return Core::C2DRectangle(0, 0, std::max(0, size.width - (m_verticalVisible ? kScrollerWidth : 0)),
                            std::max(0, size.height - (m_horizontalVisible ? kScrollerWidth : 0)));
}

Core::C2DPoint CScrollablePane::MaxOffset() const {
  const Core::C2DSize content = ContentSize();
  const Core::C2DRectangle clip = GetClipRect();
  // Zero in a direction where the content fits. The permissions for the bars play no part, so
  // content can be scrolled in a direction that has no bar.
  return Core::C2DPoint(std::max(0, content.width - clip.size.width), std::max(0, content.height - clip.size.height));
}

// A bar shows only while the content overflows; one bar takes room from
// the other direction, which may then need its own.
void CScrollablePane::BarsFor(const Core::C2DSize& content, const Core::C2DSize& size, bool& vertical,
                              bool& horizontal) const {
  vertical = m_hasVertical && content.height > size.height;
  horizontal = m_hasHorizontal && content.width > size.width - (vertical ? kScrollerWidth : 0);
  // If bars were 15 thick, content of 210 x 90 in a pane of 200 x 100 would first need only the
  // horizontal bar; that leaves a height of 85, less than 90, so the vertical one appears too.
  if (horizontal && !vertical)
    vertical = m_hasVertical && content.height > size.height - kScrollerWidth;
}

Core::C2DSize CScrollablePane::GetFillingSize(const Core::C2DSize& natural) const {
  const Core::C2DSize size = m_view != nullptr ? GetViewSize(m_view) : GetSize();
  bool vertical = false, horizontal = false;
  // Works from the natural size passed in, not from the bars now shown, so the answer does not
  // depend on the last layout. Natural 100 x 50 in a pane of 200 x 100 gives 200 x 100; a natural
  // height of 300 stays 300, and a permitted vertical bar then comes off the width.
  BarsFor(natural, size, vertical, horizontal);
  return Core::C2DSize(std::max(natural.width, size.width - (vertical ? kScrollerWidth : 0)),
                       std::max(natural.height, size.height - (horizontal ? kScrollerWidth : 0)));
}

void CScrollablePane::Layout() {
  CX11View* clip = ClipView();
  if (clip == nullptr)
    return;
  const Core::C2DSize size = GetViewSize(m_view);
  bool vertical = false, horizontal = false;
  BarsFor(ContentSize(), size, vertical, horizontal);
  const bool barsChanged = vertical != m_verticalVisible || horizontal != m_horizontalVisible;
  // Stored before GetClipRect and MaxOffset are called, since both depend on these flags.
  m_verticalVisible = vertical;
  m_horizontalVisible = horizontal;
  const Core::C2DRectangle clipRect = GetClipRect();
  if (clip->GetFrame().origin.IsDifferentFrom(clipRect.origin) || clip->GetFrame().size.IsDifferentFrom(clipRect.size))
    clip->SetFrame(clipRect);
  const Core::C2DPoint most = MaxOffset();
  // Pulls the offset back when the content shrinks or the pane grows: with content 500 high, an
  // offset of 300 becomes 150 once the clip is 350 high.
  m_offset = Core::C2DPoint(std::clamp(m_offset.x, 0, most.x), std::clamp(m_offset.y, 0, most.y));
  if (IWidget* widget = m_content.Get())
    if (CX11View* document = CX11View::FromHandle(widget->GetNativeView()))
      if (document->GetSuperview() == clip)
        document->SetFrameOrigin(Core::C2DPoint(-m_offset.x, -m_offset.y));
  // The bars are painted by the pane's own view, so it is redrawn while one shows and also when
  // the last one has just gone.
  if (barsChanged || vertical || horizontal)
    GetX11View()->SetNeedsDisplay();
}

void CScrollablePane::ScrollTo(const Core::C2DPoint& offset) {
  const Core::C2DPoint before = m_offset;
  // May lie outside the range; Layout clamps it, so callers need no checks of their own.
  m_offset = offset;
  Layout();
  // Compared after clamping. Layout asks for no redraw when no bar is shown, yet the offset can
  // still have moved.
  if (m_offset.IsDifferentFrom(before) && m_view != nullptr)
    GetX11View()->SetNeedsDisplay();
}

void CScrollablePane::OnFrameChanged() {
  CWidget::OnFrameChanged();
  Layout();
}

void CScrollablePane::OnNativeDestroyed(const INativeEvent& event) {
  // The clip view goes with the pane's view.
  m_clip = nullptr;
  m_verticalVisible = m_horizontalVisible = false;
  m_drag = EDrag::kNone;
  CWidget::OnNativeDestroyed(event);
}

Core::C2DRectangle CScrollablePane::VerticalTrack() const {
  // An empty rectangle for a hidden bar contains no point, so OnPress needs no separate test for
  // visibility.
  if (!m_verticalVisible)
    return Core::C2DRectangle();
  const Core::C2DRectangle clip = GetClipRect();
  return Core::C2DRectangle(clip.size.width, 0, kScrollerWidth, clip.size.height);
}

Core::C2DRectangle CScrollablePane::HorizontalTrack() const {
  if (!m_horizontalVisible)
    return Core::C2DRectangle();
  const Core::C2DRectangle clip = GetClipRect();
  return Core::C2DRectangle(0, clip.size.height, clip.size.width, kScrollerWidth);
}

Core::C2DRectangle CScrollablePane::VerticalThumb() const {
  const Core::C2DRectangle track = VerticalTrack();
  if (track.size.height <= 0)
    return Core::C2DRectangle();
  int start = 0, length = 0;
  ThumbSpan(track.size.height, GetClipRect().size.height, ContentSize().height, m_offset.y, MaxOffset().y, start,
            length);
  // Inset by 2 on either side across the track, while the span along it stays exact.
  return Core::C2DRectangle(track.origin.x + 2, track.origin.y + start, kScrollerWidth - 4, length);
}

Core::C2DRectangle CScrollablePane::HorizontalThumb() const {
  const Core::C2DRectangle track = HorizontalTrack();
  if (track.size.width <= 0)
    return Core::C2DRectangle();
  int start = 0, length = 0;
  ThumbSpan(track.size.width, GetClipRect().size.width, ContentSize().width, m_offset.x, MaxOffset().x, start,
            length);
  return Core::C2DRectangle(track.origin.x + start, track.origin.y + 2, length, kScrollerWidth - 4);
}

void CScrollablePane::DrawScrollers(cairo_t* context) {
  cairo_save(context);
  // System colours are 0xBBGGRR.
  const uint32_t packed = GetSystemColorValue(kSystemColorWindowBackground);
  cairo_set_source_rgb(context, (packed & 0xff) / 255.0, ((packed >> 8) & 0xff) / 255.0,
                       ((packed >> 16) & 0xff) / 255.0);
  cairo_paint(context);
  SetCairoSourceRgb(context, kTrack);
  if (m_verticalVisible)
    FillRect(context, VerticalTrack());
  if (m_horizontalVisible)
    FillRect(context, HorizontalTrack());
  // Each track ends at the clip's edge, which leaves a square corner uncovered when both bars
  // show.
  if (m_verticalVisible && m_horizontalVisible) {
    const Core::C2DRectangle clip = GetClipRect();
    FillRect(context, Core::C2DRectangle(clip.size.width, clip.size.height, kScrollerWidth, kScrollerWidth));
  }
  SetCairoSourceRgb(context, kThumb);
  if (m_verticalVisible)
    FillRect(context, VerticalThumb());
  if (m_horizontalVisible)
    FillRect(context, HorizontalThumb());
  cairo_restore(context);
}

bool CScrollablePane::OnPress(const Core::C2DPoint& point) {
  const Core::C2DRectangle clip = GetClipRect();
  if (VerticalTrack().Contains(point)) {
    const Core::C2DRectangle thumb = VerticalThumb();
    // The second test looks only along the track, so a press in the margin beside the thumb grabs
    // it as well.
    if (thumb.Contains(point) || (point.y >= thumb.origin.y && point.y < thumb.origin.y + thumb.size.height)) {
      m_drag = EDrag::kVertical;
      // Where on the thumb it was grabbed; OnDrag subtracts this so that the thumb does not jump
      // to the pointer.
      m_dragGrab = point.y - thumb.origin.y;
    } else {
      // A press in the track pages toward it.
      const int page = std::max(1, clip.size.height);
      // Paging starts no drag. With a clip height of 200 and an offset of 300, a press above the
      // thumb scrolls to 100.
      ScrollTo(Core::C2DPoint(m_offset.x, m_offset.y + (point.y < thumb.origin.y ? -page : page)));
    }
    return true;
  }
  if (HorizontalTrack().Contains(point)) {
    const Core::C2DRectangle thumb = HorizontalThumb();
    if (point.x >= thumb.origin.x && point.x < thumb.origin.x + thumb.size.width) {
      m_drag = EDrag::kHorizontal;
      m_dragGrab = point.x - thumb.origin.x;
    } else {
      const int page = std::max(1, clip.size.width);
      ScrollTo(Core::C2DPoint(m_offset.x + (point.x < thumb.origin.x ? -page : page), m_offset.y));
    }
    return true;
  }
  return false;
}

void CScrollablePane::OnDrag(const Core::C2DPoint& point) {
  const Core::C2DPoint most = MaxOffset();
  if (m_drag == EDrag::kVertical) {
    const Core::C2DRectangle track = VerticalTrack();
    const int room = track.size.height - VerticalThumb().size.height;
    // The inverse of ThumbSpan: with a track of 200, a thumb of 50, a largest offset of 600 and a
    // grab at 10, the pointer at 85 gives (85 - 10) * 600 / 150 = 300. No room means that the
    // thumb fills the track, and the division is skipped.
    if (room > 0)
      ScrollTo(Core::C2DPoint(m_offset.x, (point.y - m_dragGrab - track.origin.y) * most.y / room));
  } else if (m_drag == EDrag::kHorizontal) {
    const Core::C2DRectangle track = HorizontalTrack();
    const int room = track.size.width - HorizontalThumb().size.width;
    if (room > 0)
      ScrollTo(Core::C2DPoint((point.x - m_dragGrab - track.origin.x) * most.x / room, m_offset.y));
  }
}

void CScrollablePane::OnWheel(int steps, bool horizontal) {
  // A wheel step up (+1) shows what lies above: the offset shrinks.
  const Core::C2DPoint most = MaxOffset();
  // Content that cannot move vertically is scrolled sideways by the plain wheel too.
  if (horizontal || most.y == 0)
    ScrollTo(Core::C2DPoint(m_offset.x - steps * m_horizontalLineScroll, m_offset.y));
  else
    ScrollTo(Core::C2DPoint(m_offset.x, m_offset.y - steps * m_verticalLineScroll));
}

void CScrollablePane::CallDefaultProc(const INativeEvent& event) {
  const auto& message = static_cast<const CX11NativeEvent&>(event);
  CX11View* view = GetX11View();
  const CX11InputEvent* input = message.GetRawInput();
  if (view != nullptr) {
    switch (message.GetSelectorKind()) {
      case EX11Selector::kDrawRect:
        if (message.context != nullptr)
          DrawScrollers(message.context);
        // Drawing ends here even without a context; a case that breaks instead passes its event on
        // to CWidget.
        return;
      case EX11Selector::kScrollWheel:
        if (input != nullptr && input->deltaY != 0.0) {
          // Shift turns the wheel sideways.
          OnWheel(static_cast<int>(input->deltaY), (input->modifierFlags & kX11ShiftFlag) != 0);
          return;
        }
        break;
      case EX11Selector::kMouseDown:
        // OnPress refuses points outside the bars, and such presses go on to the default handling.
        if (input != nullptr && OnPress(view->ConvertFromTopLevel(input->locationInTopLevel)))
          return;
        break;
      case EX11Selector::kMouseDragged:
        if (m_drag != EDrag::kNone && input != nullptr) {
          OnDrag(view->ConvertFromTopLevel(input->locationInTopLevel));
          return;
        }
        break;
      case EX11Selector::kMouseUp:
        // Only the release that ends a thumb drag is consumed; one that follows paging goes on to
        // CWidget.
        if (m_drag != EDrag::kNone) {
          m_drag = EDrag::kNone;
          return;
        }
        break;
      default:
        break;
    }
  }
  CWidget::CallDefaultProc(event);
}

}  // namespace Vexlo::GUI::Widgets
