/*
 * Keeps a tree of windowless widgets in step with its host: calls for state, place, visibility and
 * repaint run down or up the tree, and input comes in through the light targets. Repaint requests
 * climb from a widget to the root, shifted into each parent's space, clipped and cut by opaque
 * siblings on the way, until the root hands them to the host. Host and input manager are stored at
 * the root and looked up through the parents. Parent and child links are changed from both sides
 * by calls that re-enter each other, so the order of steps in those methods matters.
 */
#include "Vexlo/GUI/LightWidget.h"

#include <memory>

#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// Zero and negative extents both count as empty, so callers need not tell the two apart.
bool IsEmpty(const C2DRectangle& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Whether two rectangles share a pixel; inline, for the walks over many
// siblings.
bool Overlap(const C2DRectangle& a, const C2DRectangle& b) {
  // Sums are widened to 64 bits so that an origin near the integer limit plus a size cannot wrap.
  // Edges are half-open: a spanning x 0 to 10 and b starting at x 10 share nothing, as 10 < 0 + 10
  // is false.
  return !IsEmpty(a) && !IsEmpty(b) && int64_t{a.origin.x} < int64_t{b.origin.x} + b.size.width &&
         int64_t{b.origin.x} < int64_t{a.origin.x} + a.size.width &&
         int64_t{a.origin.y} < int64_t{b.origin.y} + b.size.height &&
         int64_t{b.origin.y} < int64_t{a.origin.y} + a.size.height;
}

C2DPoint Negated(const C2DPoint& p) { return C2DPoint(-p.x, -p.y); }

}  // namespace

// Visits the widget first, then its children, depth first. It must run while the widget can still
// reach its manager, so callers use it before they change parent or host.
void ForgetLightWidgetTree(IInputManager& manager, ILightWidget& widget) {
  manager.ForgetWidget(&widget);
  std::unique_ptr<LightWidgetIterator> children(widget.GetChildren());
  for (children->First(); !children->IsDone(); children->Next())
    ForgetLightWidgetTree(manager, children->GetCurrent());
}

bool IsInKeyWindow(IObject& object) {
  // A light widget has no window of its own, so the question passes to its host, and one without a
  // host answers false. Other widgets are judged by their native view, remaining objects by their
  // native window.
  if (auto* light = dynamic_cast<ILightWidget*>(&object)) {
    IWidget* host = light->GetHostWidget();
    return host != nullptr && IsInKeyWindow(*host);
  }
  if (auto* widget = dynamic_cast<IWidget*>(&object))
    return IsViewInKeyTopLevel(widget->GetNativeView());
  return IsKeyWindow(object.GetNativeWindow());
}

CLightWidget::CLightWidget() { m_cursor = CCursor::CreateStandard(kCursorNormal); }

CLightWidget::~CLightWidget() {
  // From here on IsShown answers false, so the InvalidateRect calls made through RemoveAllChildren
  // return at once. They must not go further: GetGraphics is pure virtual here and the derived
  // part is already destroyed.
  m_destroying = true;
  m_objectDestroyed.Notify();
  // The manager is looked up through m_parent, so this has to happen before that pointer is
  // cleared.
  if (IInputManager* manager = GetInputManager())
    ForgetLightWidgetTree(*manager, *this);
  if (ILightWidget* parent = m_parent) {
    m_parent = nullptr;
    // The parent gets the area from the stored position and last drawable size, because it can no
    // longer ask this widget for its drawable.
    if (auto* lightParent = dynamic_cast<CLightWidget*>(parent))
      lightParent->UnlinkDestroyedChild(this, C2DRectangle(m_position, m_lastDrawableSize));
  }
  RemoveAllChildren();
  delete m_cursor;
  m_cursor = nullptr;
}

void CLightWidget::UnlinkDestroyedChild(ILightWidget* child, const C2DRectangle& area) {
  auto it = FindChild(child);
  if (it == m_children.end())
    return;
  ChildRecord* record = *it;
  // Ownership is dropped before the record is deleted, since the child is already in its own
  // destructor and must not be deleted again.
  record->Set(child, 0);
  m_childIndex.erase(child);
  m_children.erase(it);
  delete record;
  InvalidateRect(area);
}

// State, enabling, visibility.

void CLightWidget::ApplyStateRule() {
  // The first match wins: disabled, then hover, then focused. An enabled widget that has the focus
  // and the pointer over it therefore shows as hover.
  EWidgetState state = kWidgetStateNormal;
  if (!IsEnabled())
    state = kWidgetStateDisabled;
  else if (IsMouseOver())
    state = kWidgetStateHover;
  else if (HasFocus())
    state = kWidgetStateFocused;
  m_state.SetValue(state);
}

void CLightWidget::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  // The state is updated before the event, so listeners to the enabled change already read the new
  // state.
  ApplyStateRule();
  m_enabledChanged.Notify();
}

NativeWindow CLightWidget::GetNativeWindow() {
  IWidget* host = GetHostWidget();
  return host != nullptr ? host->GetNativeWindow() : nullptr;
}

void CLightWidget::Show(bool visible) {
  if (visible == m_visible)
    return;
  // InvalidateRect ignores a widget that is not shown, so hiding has to ask for the repaint before
  // the flag changes and showing after it.
  if (m_visible)
    RequestRedraw();  // while it still shows
  m_visible = visible;
  if (visible)
    RequestRedraw();
  m_visibilityChanged.Notify();
  OnShownChanged();
}

// Needs every ancestor visible as well as a shown host at the root; a tree without a host is never
// shown.
bool CLightWidget::IsShown() const {
  if (!m_visible || m_destroying)
    return false;
  if (m_parent != nullptr)
    return m_parent->IsShown();
  return m_host != nullptr && m_host->IsShown();
}

void CLightWidget::OnShownChanged() {
  m_shownChanged.Notify();
  for (ChildRecord* record : m_children)
    record->Get()->OnShownChanged();
}

void CLightWidget::OnAbsolutePositionChanged() {
  m_absolutePositionChanged.Notify();
  for (ChildRecord* record : m_children)
    record->Get()->OnAbsolutePositionChanged();
}

// Position and size.

void CLightWidget::SetPosition(const C2DPoint& position) {
  if (!position.IsDifferentFrom(m_position))
    return;
  // RequestRedraw maps through m_position, so it is called once for the old place and once for the
  // new. A widget 20 wide moved from x 0 to x 50 repaints 0 to 20 and 50 to 70 of its parent.
  if (IsShown()) {
    RequestRedraw();
    m_position = position;
    RequestRedraw();
  } else {
    m_position = position;
  }
  OnAbsolutePositionChanged();
}

void CLightWidget::Move(const C2DPoint& offset) {
  if (offset.x == 0 && offset.y == 0)
    return;
  C2DPoint position = m_position;
  position.Offset(offset);
  SetPosition(position);
}

// Adds up the positions as far as the root, the root's own included: a widget at (5, 5) in a root
// at (10, 20) gives (15, 25).
C2DPoint CLightWidget::GetAbsolutePosition() {
  C2DPoint position = m_position;
  for (ILightWidget* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->GetParent())
    position.Offset(ancestor->GetPosition());
  return position;
}

C2DPoint CLightWidget::GetScreenPosition() {
  IWidget* host = GetHostWidget();
  if (host == nullptr)
    return C2DPoint();
  C2DPoint position = GetAbsolutePosition();
  WidgetToScreen(*host, position);
  return position;
}

void CLightWidget::SetSize(const C2DSize& size) { GetGraphics()->SetSize(size); }

C2DSize CLightWidget::GetSize() const { return GetGraphics()->GetSize(); }

void CLightWidget::BringToFront() {
  if (m_parent == nullptr)
    return;
  // Reordered in place: taking the widget out and back in would make the
  // input manager forget it, and a widget raised on a press would lose the
  // capture of the drag it starts.
  if (auto* lightParent = dynamic_cast<CLightWidget*>(m_parent)) {
    // The end of the list is the front, as InvalidateRect treats later siblings as lying above.
    // Splicing keeps list iterators valid, so the entry in m_childIndex needs no update.
    auto it = lightParent->FindChild(this);
    if (it != lightParent->m_children.end())
      lightParent->m_children.splice(lightParent->m_children.end(), lightParent->m_children, it);
  } else {
    // The parent is held in a local because the removal may clear m_parent. The ownership that
    // RemoveChild answers is handed back unchanged.
    ILightWidget* parent = m_parent;
    const bool owned = parent->RemoveChild(this);
    parent->AddChild(this, owned);
  }
  if (IsShown())
    RequestRedraw();
}

// Focus, opacity, hit test and cursor.

void CLightWidget::SetFocus(bool focus) {
  IInputManager* manager = GetInputManager();
  if (manager == nullptr)
    return;
  // Giving up the focus acts only if this widget has it, so it cannot take the focus from another
  // one.
  if (focus)
    manager->SetFocus(this);
  else if (manager->GetFocus() == this)
    manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus() {
  IInputManager* manager = GetInputManager();
  return manager != nullptr && manager->GetFocus() == this;
}

void CLightWidget::SetFocusOnMouseEnter(bool focus) {
  if (focus == m_lightMouseTarget.m_focusOnMouseEnter)
    return;
  m_lightMouseTarget.m_focusOnMouseEnter = focus;
  if (focus && IsMouseOver())
    SetFocus(true);
}

void CLightWidget::SetOpacity(float opacity) {
  // Both comparisons are false for a NaN too, so a NaN counts as no change and is ignored.
  if (!(opacity < m_opacity) && !(opacity > m_opacity))
    return;
  m_opacity = opacity;
  if (IsShown())
    RequestRedraw();
  m_opacityChanged.Notify();
}

// A widget drawn with opacity below 1 lets what lies beneath show through, so ExcludeSibling must
// not treat it as cover even if its drawable is opaque.
bool CLightWidget::IsTransparent() { return GetGraphics()->IsTransparent() || !(m_opacity >= 1.0f); }

bool CLightWidget::HitTest(const C2DPoint& point) { return GetGraphics()->HitTest(point); }

void CLightWidget::SetCursor(const CCursor* cursor) {
  delete m_cursor;
  m_cursor = cursor != nullptr ? cursor->Clone() : nullptr;
}

// Repainting.

C2DRectangle CLightWidget::AreaOf(const ChildRecord& record) {
  if (const CLightWidget* light = record.light; light != nullptr && light->m_graphicsConnected)
    return C2DRectangle(light->m_position, light->m_lastDrawableSize);
  return C2DRectangle(record.Get()->GetPosition(), record.Get()->GetGraphics()->GetSize());
}

void CLightWidget::ExcludeSibling(C2DRectangle& r, ILightWidget& sibling, C2DRectangle clip) {
  ExcludeSibling(r, sibling, C2DRectangle(sibling.GetPosition(), sibling.GetGraphics()->GetSize()), clip);
}

void CLightWidget::ExcludeSibling(C2DRectangle& r, ILightWidget& sibling, const C2DRectangle& area,
                                  C2DRectangle clip) {
  // A sibling apart from r cuts nothing, opaque or not (Exclude leaves r
  // as it is): most siblings of a large tree end here.
  if (!Overlap(area, r) || !sibling.IsVisible())
    return;
  // The clip limits a nested child to what its ancestors let show. With a sibling at x 10, 50
  // wide, covered becomes 0 to 50 in its space, so its child at x 40, 30 wide, hides only 40 to
  // 50.
  C2DRectangle covered = area.GetIntersection(clip);
  if (IsEmpty(covered))
    return;
  if (!sibling.IsTransparent()) {
    r.Exclude(covered);
    return;
  }
  // The overlap test above used the whole area; after clipping, the shared part may be gone.
  if (IsEmpty(r.GetIntersection(covered)))
    return;
  // Look into a transparent sibling: its opaque children may still hide r.
  const C2DPoint position = sibling.GetPosition();
  // Child positions are in the sibling's space, so r and the clip move there for the walk. r
  // belongs to the caller and is moved back afterwards.
  r.Offset(Negated(position));
  covered.Offset(Negated(position));
  std::unique_ptr<LightWidgetIterator> children(sibling.GetChildren());
  for (children->First(); !children->IsDone() && !IsEmpty(r); children->Next())
    ExcludeSibling(r, children->GetCurrent(), covered);
  r.Offset(position);
}

// Takes a rectangle in this widget's own space. A hidden widget or an empty rectangle ends here
// without any notification.
void CLightWidget::InvalidateRect(const C2DRectangle& rectangle) {
  if (IsEmpty(rectangle) || !IsShown())
    return;
  if (m_parent != nullptr) {
    const C2DRectangle parentArea(C2DPoint(), m_parent->GetGraphics()->GetSize());
    C2DRectangle inParent = rectangle;
    inParent.Offset(m_position);
    // What sticks out of the parent is never painted: a 20 wide rectangle at x 90 of a parent 100
    // wide is cut to 90 to 100.
    inParent = inParent.GetIntersection(parentArea);
    const ILightWidget* self = this;
    // Until its host has a view (a skin being built, before its views
    // open) nothing of the tree is on screen and the view's first paint
    // draws all of it: the walk over the later siblings, at every level
    // up, would cost each placed widget for nothing. The buffers up the
    // tree still go stale.
    if (const IWidget* host = GetHostWidget(); host != nullptr && host->IsCreated()) {
      if (auto* lightParent = dynamic_cast<CLightWidget*>(m_parent)) {
        // The list itself, without an iterator object on the way.
        auto it = lightParent->FindChild(self);
        if (it != lightParent->m_children.end())
          for (++it; it != lightParent->m_children.end() && !IsEmpty(inParent); ++it)
            ExcludeSibling(inParent, *(*it)->Get(), AreaOf(**it), parentArea);
      } else {
        std::unique_ptr<LightWidgetIterator> siblings(m_parent->GetChildren());
        // Siblings up to and including this widget lie below it and hide nothing, so cutting
        // starts only after the walk has passed it.
        bool above = false;
        for (siblings->First(); !siblings->IsDone() && !IsEmpty(inParent); siblings->Next()) {
          ILightWidget& sibling = siblings->GetCurrent();
          if (above)
            ExcludeSibling(inParent, sibling, parentArea);
          else if (&sibling == self)
            above = true;
        }
      }
    }
    if (!IsEmpty(inParent))
      m_parent->InvalidateRect(inParent);
  } else if (m_host != nullptr) {
    m_host->InvalidateRect(rectangle);
  }
  // Listeners get the full rectangle, even if siblings hide all of it and nothing went up to the
  // parent.
  m_invalidateRect.Notify(rectangle);
  m_invalidated.Notify();
}

void CLightWidget::RequestRedraw() { InvalidateRect(C2DRectangle(C2DPoint(), GetGraphics()->GetSize())); }

void CLightWidget::SetAlwaysBuffered(bool buffered) {
  if (buffered == m_recursiveGraphics.m_alwaysBuffered)
    return;
  m_recursiveGraphics.m_alwaysBuffered = buffered;
  if (!buffered)
    m_recursiveGraphics.DeleteBuffer();
}

// The tree.

IWidget* CLightWidget::GetHostWidget() { return m_parent != nullptr ? m_parent->GetHostWidget() : m_host; }

IInputManager* CLightWidget::GetInputManager() {
  return m_parent != nullptr ? m_parent->GetInputManager() : m_inputManager;
}

void CLightWidget::SetHost(IWidget* host, IInputManager* inputManager) {
  if (IInputManager* manager = GetInputManager())
    ForgetLightWidgetTree(*manager, *this);
  if (ILightWidget* parent = m_parent) {
    parent->RemoveChild(this);
    m_parent = nullptr;
  }
  // Set last, because RemoveChild comes back through SetParent, which clears both fields.
  m_host = host;
  m_inputManager = inputManager;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned) {
  // The whole subtree leaves the manager: focus or capture below this
  // widget would otherwise point into a tree the manager no longer serves.
  if (IInputManager* manager = GetInputManager())
    ForgetLightWidgetTree(*manager, *this);
  if (parent != m_parent) {
    // The old parent calls SetParent(nullptr) from here while m_parent still points to it. That
    // inner call asks for the removal again, finds no record left and so ends the recursion.
    if (m_parent != nullptr)
      m_parent->RemoveChild(this);
    // Must be set before AddChild, which calls SetParent with this same parent: finding it equal
    // is what stops the two from calling each other forever.
    m_parent = parent;
    if (parent != nullptr)
      parent->AddChild(this, owned);
  }
  // Only a root keeps its own host and manager; a child reaches them through its parent, and a
  // widget with no parent is left detached.
  m_host = nullptr;
  m_inputManager = nullptr;
}

// Answers m_children.end() for an unknown child, which callers must test before using the
// iterator.
CLightWidget::ChildList::iterator CLightWidget::FindChild(const ILightWidget* child) {
  auto found = m_childIndex.find(child);
  return found != m_childIndex.end() ? found->second : m_children.end();
}

C2DRectangle CLightWidget::GetChildRectangle(ILightWidget& child) {
  return C2DRectangle(child.GetPosition(), child.GetGraphics()->GetSize());
}

void CLightWidget::AddChild(ILightWidget* child, bool owned) {
  if (child == nullptr || child == static_cast<ILightWidget*>(this))
    return;
  // SetParent comes back here once; whichever call comes second finds the
  // record made and only updates its ownership.
  child->SetParent(this, owned);
  auto it = FindChild(child);
  if (it != m_children.end()) {
    (*it)->Set(child, owned ? 1 : 0);
    return;
  }
  m_children.push_back(new ChildRecord(child, owned ? 1 : 0));
  // List iterators survive insertions, splices and the removal of other entries, so the stored one
  // stays good until this child's own record is erased.
  m_childIndex.emplace(child, std::prev(m_children.end()));
  InvalidateRect(GetChildRectangle(*child));
}

bool CLightWidget::RemoveChild(ILightWidget* child) {
  auto it = FindChild(child);
  if (it == m_children.end())
    return false;
  ChildRecord* record = *it;
  const bool owned = record->IsOwned();
  // The record gives up ownership and leaves the list and index before SetParent is called, so the
  // RemoveChild that comes back from the child finds nothing. The answer tells the caller whether
  // the child is now theirs to delete.
  record->Set(child, 0);
  m_childIndex.erase(child);
  m_children.erase(it);
  const C2DRectangle area = GetChildRectangle(*child);
  child->SetParent(nullptr, true);
  InvalidateRect(area);
  delete record;
  return owned;
}

void CLightWidget::RemoveAllChildren() {
  IInputManager* manager = GetInputManager();
  while (!m_children.empty()) {
    ChildRecord* record = m_children.front();
    ILightWidget* child = record->Get();
    InvalidateRect(GetChildRectangle(*child));
    if (manager != nullptr)
      ForgetLightWidgetTree(*manager, *child);
    // The index entry goes before the record is deleted: an owned child still points to this
    // parent when its destructor runs, and UnlinkDestroyedChild must then find nothing to remove.
    m_childIndex.erase(child);
    m_children.pop_front();
    // A child that stays alive must not point to a parent that no longer
    // lists it (and may be about to go).
    if (!record->IsOwned())
      child->SetParent(nullptr, true);
    delete record;
  }
}

LightWidgetIterator* CLightWidget::GetChildren() {
  return new Containers::TStd2WaysIterator<ChildList, CRecordToWidget, ILightWidget>(m_children);
}

// The drawable.

void CLightWidget::ConnectGraphics() {
  Graphics::I2DGraphics* graphics = GetGraphics();
  graphics->GetInvalidateEvent().AddListener(&m_repaintCommand);
  graphics->GetSizeChangedEvent().AddListener(&m_resizeCommand);
  m_lastDrawableSize = graphics->GetSize();
  m_graphicsConnected = true;
}

// m_lastDrawableSize keeps its value here, as the destructor of this class still needs it to tell
// the parent which area to repaint.
void CLightWidget::DisconnectGraphics() {
  m_graphicsConnected = false;
  Graphics::I2DGraphics* graphics = GetGraphics();
  graphics->GetInvalidateEvent().RemoveListenerAll(&m_repaintCommand);
  graphics->GetSizeChangedEvent().RemoveListenerAll(&m_resizeCommand);
}

void CLightWidget::OnGraphicsSizeChanged() {
  const C2DSize old = m_lastDrawableSize;
  m_lastDrawableSize = GetGraphics()->GetSize();
  // The old extent is repainted too, so that shrinking from 100 to 60 wide uncovers what lies
  // behind 60 to 100.
  InvalidateRect(C2DRectangle(C2DPoint(), old));
  RequestRedraw();
}

// The light targets, through which the adapter feeds the widget.

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& e) {
  // A press implies that the pointer is over the widget, even if no enter event came first. The
  // widget's own handler runs before the input listeners, and the focus is asked for last.
  m_mouseOver = true;
  m_widget.ApplyStateRule();
  m_widget.GetMouseTarget()->OnLeftButtonDown(e);
  m_widget.m_input.Notify(e);
  m_widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& e) {
  m_mouseOver = true;
  m_widget.ApplyStateRule();
  m_widget.GetMouseTarget()->OnRightButtonDown(e);
  m_widget.m_input.Notify(e);
  m_widget.SetFocus(true);
}

// For events that change neither the hover flag nor the state: the widget's own target handles
// them first, then the input listeners are told.
#define VEXLO_LIGHT_PASS_ON(Operation, EventType)                         \
  void CLightWidget::CLightMouseTarget::Operation(const EventType& e) {   \
    m_widget.GetMouseTarget()->Operation(e);                              \
    m_widget.m_input.Notify(e);                                           \
  }
VEXLO_LIGHT_PASS_ON(OnLeftButtonUp, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnLeftClick, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnLeftDoubleClick, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnRightButtonUp, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnRightClick, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnRightDoubleClick, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnMouseMove, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnMouseDrag, IMouseEvent)
VEXLO_LIGHT_PASS_ON(OnMouseWheel, IMouseWheelEvent)
#undef VEXLO_LIGHT_PASS_ON

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& e) {
  m_mouseOver = true;
  m_widget.ApplyStateRule();
  m_widget.GetMouseTarget()->OnMouseEnter(e);
  m_widget.m_input.Notify(e);
  m_widget.m_mouseOverChanged.Notify();
  if (!m_focusOnMouseEnter)
    return;
  IWidget* host = m_widget.GetHostWidget();
  // Focus follows the pointer only in the window that holds the keyboard input, so passing over a
  // window in the background does not move it.
  if (host != nullptr && IsInKeyWindow(*host))
    m_widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseOver(const IMouseEvent& e) {
  m_mouseOver = true;
  m_widget.ApplyStateRule();
  m_widget.GetMouseTarget()->OnMouseOver(e);
  m_widget.m_input.Notify(e);
  const C2DPoint position = e.GetPosition();
  m_widget.m_mousePosition.Notify(position);
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& e) {
  // Cleared before ApplyStateRule, which reads it through IsMouseOver to fall back from hover to
  // focused or normal.
  m_mouseOver = false;
  m_widget.ApplyStateRule();
  m_widget.GetMouseTarget()->OnMouseLeave(e);
  m_widget.m_input.Notify(e);
  m_widget.m_mouseOverChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& e) {
  m_widget.GetKeyboardTarget()->OnKeyDown(e);
  m_widget.m_input.Notify(e);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& e) {
  m_widget.GetKeyboardTarget()->OnKeyUp(e);
  m_widget.m_input.Notify(e);
}

void CLightWidget::CLightKeyboardTarget::OnOtherKeyEvent(const IKeyEvent& e) {
  m_widget.GetKeyboardTarget()->OnOtherKeyEvent(e);
  m_widget.m_input.Notify(e);
}

// Asking whether a key is accepted also notifies the input listeners, but the answer is fixed
// before they run.
bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& e) {
  const bool accepts = m_widget.GetKeyboardTarget()->AcceptsKey(e);
  m_widget.m_input.Notify(e);
  return accepts;
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& e) {
  // The rule reads the focus from the input manager, so the manager has to record the change
  // before it reports it here. With the pointer over the widget the state stays hover.
  m_widget.ApplyStateRule();
  m_widget.GetKeyboardTarget()->OnFocusGained(e);
  m_widget.m_input.Notify(e);
  m_widget.m_focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& e) {
  m_widget.ApplyStateRule();
  m_widget.GetKeyboardTarget()->OnFocusLost(e);
  m_widget.m_input.Notify(e);
  m_widget.m_focusChanged.Notify();
}

}  // namespace Vexlo::GUI
