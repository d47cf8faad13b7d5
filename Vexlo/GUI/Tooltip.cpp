/*
 * Keeps one rectangle of an X11 view registered for a text tip, in step with its owner. A create
 * call drops the old owner, registers the new one's area and listens to its events; these run
 * UpdateArea, which registers again from the current geometry. When the tip is due,
 * StringForToolTip tests the point against the owner and reads the text. The tag is stored with
 * its view, so a registration can be taken back without touching the owner.
 */
#include "Vexlo/GUI/Tooltip.h"

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/Graphics/Font.h"

namespace Vexlo::GUI {

namespace {

// Works on edges, right and bottom exclusive, so rectangles that only touch give an empty result.
// For (0, 0, 100, 50) and (80, 10, 40, 20) the edges are 80, 10, 100 and 30, hence (80, 10, 20,
// 20).
Core::C2DRectangle Intersect(const Core::C2DRectangle& a, const Core::C2DRectangle& b) {
  const int left = std::max(a.origin.x, b.origin.x);
  const int top = std::max(a.origin.y, b.origin.y);
  const int right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const int bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  if (right <= left || bottom <= top)
    return Core::C2DRectangle();
  return Core::C2DRectangle(left, top, right - left, bottom - top);
}

bool IsUsable(const Core::C2DRectangle& r) { return r.size.width >= 1 && r.size.height >= 1; }

}  // namespace

Core::C2DRectangle GetLightWidgetHostRect(ILightWidget& widget) {
  if (!widget.IsShown())
    return Core::C2DRectangle();
  Core::C2DRectangle area(widget.GetAbsolutePosition(), widget.GetSize());
  for (ILightWidget* ancestor = widget.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (!ancestor->IsVisible())
      return Core::C2DRectangle();
    area = Intersect(area, Core::C2DRectangle(ancestor->GetAbsolutePosition(), ancestor->GetSize()));
    if (!IsUsable(area))
      return Core::C2DRectangle();
  }
  return area;
}

namespace Widgets {

CTooltipBase::CTooltipBase(const Core::TIConstValue<const char*>& text)
    : m_text(text),
      m_font(new Graphics::CFont(Graphics::NativeFont(nullptr))),
      m_textListener(this, &CTooltipBase::OnTextChanged),
      m_areaCommand(this, &CTooltipBase::UpdateArea),
      m_ownerGoneCommand(this, &CTooltipBase::OnOwnerGone) {
  m_text.GetValueChangedEvent().AddListener(m_textListener);
}

CTooltipBase::~CTooltipBase() {
  m_text.GetValueChangedEvent().RemoveListenerAll(&m_textListener);
  delete m_font;
  m_font = nullptr;
  Detach();
}

void CTooltipBase::SetFont(const Graphics::IFont& font) {
  delete m_font;
  m_font = font.Clone();
}

// Goes by the view stored at registration, since the owner may by now be gone or have another
// host. The tag of -1 makes a second call do nothing.
void CTooltipBase::Unregister() {
  if (m_tag == -1)
    return;
  RemoveToolTip(CX11View::FromHandle(m_registeredView), m_tag);
  m_tag = -1;
  m_registeredView = nullptr;
}

// Overwrites the tag without removing an earlier rectangle, so callers run Unregister or Detach
// first. Without a view or a usable area the tag stays -1: attached, but no tip.
void CTooltipBase::Register(const Core::C2DRectangle& rect) {
  IWidget* host = m_ownerWidget;
  CX11View* view = host != nullptr ? CX11View::FromHandle(host->GetNativeView()) : nullptr;
  if (view == nullptr || !IsUsable(rect))
    return;
  m_tag = AddToolTipRect(view, rect, this, this);
  m_registeredView = m_tag != -1 ? view : nullptr;
  m_rect = rect;
}

// Undoes ConnectOwnerEvents branch by branch, and needs both owner pointers still set to find the
// events. With a light widget the host is skipped, because nothing was added to it.
void CTooltipBase::Detach() {
  Unregister();
  if (m_ownerWidget != nullptr && m_ownerLightWidget == nullptr) {
    m_ownerWidget->GetSizeChangedEvent().RemoveListenerAll(&m_areaCommand);
    m_ownerWidget->GetAbsolutePositionChangedEvent().RemoveListenerAll(&m_areaCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(m_ownerWidget))
      root->GetObjectDestroyedEvent().RemoveListenerAll(&m_ownerGoneCommand);
  }
  if (m_ownerLightWidget != nullptr) {
    m_ownerLightWidget->GetSizeChangedEvent().RemoveListenerAll(&m_areaCommand);
    m_ownerLightWidget->GetAbsolutePositionChangedEvent().RemoveListenerAll(&m_areaCommand);
    m_ownerLightWidget->GetShownChangedEvent().RemoveListenerAll(&m_areaCommand);
    if (auto* light = dynamic_cast<CLightWidget*>(m_ownerLightWidget))
      light->GetObjectDestroyedEvent().RemoveListenerAll(&m_ownerGoneCommand);
  }
  m_ownerWidget = nullptr;
  m_ownerLightWidget = nullptr;
}

void CTooltipBase::ConnectOwnerEvents() {
  // A light widget's area follows the light widget; its host's events are
  // not followed.
  if (m_ownerLightWidget != nullptr) {
    m_ownerLightWidget->GetSizeChangedEvent().AddListener(m_areaCommand);
    m_ownerLightWidget->GetAbsolutePositionChangedEvent().AddListener(m_areaCommand);
    m_ownerLightWidget->GetShownChangedEvent().AddListener(m_areaCommand);
    // Only a CLightWidget reports its destruction here; another kind of light widget must outlive
    // the attachment or be detached first.
    if (auto* light = dynamic_cast<CLightWidget*>(m_ownerLightWidget))
      light->GetObjectDestroyedEvent().AddListener(m_ownerGoneCommand);
  } else if (m_ownerWidget != nullptr) {
    m_ownerWidget->GetSizeChangedEvent().AddListener(m_areaCommand);
    m_ownerWidget->GetAbsolutePositionChangedEvent().AddListener(m_areaCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(m_ownerWidget))
      root->GetObjectDestroyedEvent().AddListener(m_ownerGoneCommand);
  }
}

void CTooltipBase::OnOwnerGone() {
  Unregister();
  m_ownerWidget = nullptr;
  // The dying light widget's events go with it: nothing to unlisten.
  m_ownerLightWidget = nullptr;
}

bool CTooltipBase::CreateNative(IWidget& parent) {
  Detach();
  m_ownerWidget = &parent;
  Register(Core::C2DRectangle(Core::C2DPoint(), parent.GetSize()));
  ConnectOwnerEvents();
  return true;
}

// Without a host the answer is false, yet the light widget is remembered and listened to, so a
// later size, position or shown event can still register the area through UpdateArea.
bool CTooltipBase::CreateInLightWidget(ILightWidget& parent) {
  Detach();
  m_ownerLightWidget = &parent;
  m_ownerWidget = parent.GetHostWidget();
  if (m_ownerWidget != nullptr)
    Register(GetLightWidgetHostRect(parent));
  ConnectOwnerEvents();
  return m_ownerWidget != nullptr;
}

bool CTooltipBase::CreateInWindow(IWindow& parent) {
  IWidget* content = parent.GetContent();
  return content != nullptr && CreateNative(*content);
}

void CTooltipBase::UpdateArea() {
  Unregister();
  if (m_ownerLightWidget != nullptr) {
    // The host may have changed since the attach.
    m_ownerWidget = m_ownerLightWidget->GetHostWidget();
    if (m_ownerWidget != nullptr)
      Register(GetLightWidgetHostRect(*m_ownerLightWidget));
  } else if (m_ownerWidget != nullptr) {
    Register(Core::C2DRectangle(Core::C2DPoint(), m_ownerWidget->GetSize()));
  }
}

// The registered rectangle is only a first filter; the owner is asked again at this moment. A
// light widget gets the point relative to itself: with its origin at (40, 30), (45, 42) is tested
// as (5, 12). A null text still answers true, with an empty string.
bool CTooltipBase::StringForToolTip(CX11View&, int64_t, const Core::C2DPoint& point, void* userData,
                                    Core::CCharString& text) {
  if (userData == nullptr)
    return false;
  if (m_ownerLightWidget != nullptr) {
    const Core::C2DRectangle area(m_ownerLightWidget->GetAbsolutePosition(), m_ownerLightWidget->GetSize());
    if (!area.Contains(point) || !m_ownerLightWidget->IsShown())
      return false;
    if (!m_ownerLightWidget->HitTest(Core::C2DPoint(point.x - area.origin.x, point.y - area.origin.y)))
      return false;
  } else if (m_ownerWidget != nullptr) {
    if (!m_ownerWidget->HitTest(point) || !m_ownerWidget->IsShown())
      return false;
  } else {
    return false;
  }
  const char* value = m_text.GetValue();
  text = value != nullptr ? value : "";
  return true;
}

// The holder is the first base, so its text exists before CTooltipBase takes a reference to it and
// is still there when ~CTooltipBase removes its listener.
CTooltip::CTooltip() : THolder<DataModel::CCaptureText>(static_cast<const char*>(nullptr)), CTooltipBase(GetHeld()) {}

}  // namespace Widgets
}  // namespace Vexlo::GUI
