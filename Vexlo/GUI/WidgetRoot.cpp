/*
 * Keeps a widget's properties in step with its native view. Setters store a copy and pass the
 * value to the view when one exists; the position and size getters read the view first and refresh
 * the copy, so the values last read or set survive Destroy. Enabled, visibility and opacity
 * changes notify their event after the new value is in place. The iterator steps through the
 * view's subviews by index, counting them afresh at each step.
 */
#include "Vexlo/GUI/WidgetRoot.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"

namespace Vexlo::GUI {

// Listeners hear first, while the view handle and cursor are still set; CWindow uses this event to
// forget its content. The view itself is not removed here.
CWidgetRoot::~CWidgetRoot() {
  m_objectDestroyed.Notify();
  m_view = nullptr;
  delete m_cursor;
  m_cursor = nullptr;
}

void CWidgetRoot::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  EnableView(m_view, enable);
  // Controls draw greyed while disabled: the look changes with the state.
  RequestRedraw();
  m_enabledChanged.Notify();
}

NativeWindow CWidgetRoot::GetNativeWindow() { return GetViewWindow(m_view); }

void CWidgetRoot::Show(bool visible) {
  if (visible == m_visible)
    return;
  m_visible = visible;
  ShowView(m_view, visible);
  m_visibilityChanged.Notify();
}

bool CWidgetRoot::IsShown() const { return m_view == nullptr || IsViewShown(m_view); }

// GetPosition overwrites m_position with the view's, so the requested value is stored again at the
// end. The view is moved only if it stands elsewhere.
void CWidgetRoot::SetPosition(const Core::C2DPoint& position) {
  m_position = position;
  const Core::C2DPoint current = GetPosition();
  if (current.IsDifferentFrom(position) && m_view != nullptr)
    SetViewPosition(m_view, position);
  m_position = position;
}

void CWidgetRoot::Move(const Core::C2DPoint& offset) {
  if (m_view != nullptr)
    MoveViewBy(m_view, offset);
  else
    m_position.Offset(offset);
}

Core::C2DPoint CWidgetRoot::GetPosition() {
  if (m_view != nullptr)
    m_position = GetViewPosition(m_view);
  return m_position;
}

void CWidgetRoot::BringToFront() { BringViewToFront(m_view); }

bool CWidgetRoot::IsTransparent() { return m_view == nullptr || !IsViewOpaque(m_view); }

void CWidgetRoot::SetFocus(bool focus) {
  if (focus)
    FocusView(m_view);
  else if (HasFocus())
    GiveUpViewFocus(m_view);
}

bool CWidgetRoot::HasFocus() { return ViewHasFocus(m_view); }

// NaN would pass through std::clamp and never equal the stored value, so it becomes 0. An opacity
// of 1.5 becomes 1.0; if that is already set, there is no redraw and no event.
void CWidgetRoot::SetOpacity(float opacity) {
  const float clamped = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
  if (clamped == m_opacity)
    return;
  m_opacity = clamped;
  RequestRedraw();
  m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point) { return ViewHitTest(m_view, point); }

// IsShown answers true without a view, hence the separate null test.
void CWidgetRoot::RequestRedraw() {
  if (m_view != nullptr && IsShown())
    InvalidateRect(GetClientRect());
}

void CWidgetRoot::SetCursor(const CCursor* cursor) {
  delete m_cursor;
  m_cursor = cursor != nullptr ? cursor->Clone() : nullptr;
}

IWidget* CWidgetRoot::GetParent() { return GetWidgetOfView(GetNativeParentView(m_view)); }

void CWidgetRoot::SetParent(IWidget& parent) {
  if (m_view != nullptr)
    ReparentView(m_view, parent.GetNativeView());
}

CWidgetIterator* CWidgetRoot::GetChildren() { return new CWidgetIterator(*this); }

void CWidgetRoot::PlaceAbove(IWidget& sibling) { PlaceViewAbove(m_view, sibling.GetNativeView()); }

bool CWidgetRoot::AcceptsFocus() { return ViewAcceptsFocus(m_view); }

Core::C2DPoint CWidgetRoot::GetParentPosition() {
  return m_view != nullptr ? GetViewPosition(m_view) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() {
  return m_view != nullptr ? GetViewScreenPosition(m_view) : m_position;
}

void CWidgetRoot::Destroy() {
  RemoveView(m_view);
  m_view = nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DSize& size) {
  m_size = size;
  if (m_view != nullptr && GetViewSize(m_view).IsDifferentFrom(size))
    SetViewSize(m_view, size);
}

Core::C2DSize CWidgetRoot::GetSize() const {
  if (m_view != nullptr)
    m_size = GetViewSize(m_view);
  return m_size;
}

Core::C2DSize CWidgetRoot::GetClientSize() const { return m_view != nullptr ? GetViewSize(m_view) : m_size; }

Core::C2DRectangle CWidgetRoot::GetClientRect() const { return Core::C2DRectangle(Core::C2DPoint(), GetClientSize()); }

int CWidgetIterator::CountChildren() const { return CountSubviews(m_widget->GetNativeView()); }

IWidget* CWidgetIterator::ChildAt(int index) const {
  return GetWidgetOfView(GetSubviewAt(m_widget->GetNativeView(), index));
}

void CWidgetIterator::First() {
  m_index = 0;
  m_current = CountChildren() > 0 ? ChildAt(0) : nullptr;
}

// Steps from -1 to 0, so Next on a new iterator gives the first child. With three children, Next
// at index 2 leaves index 3 and no current child, and Previous then returns to child 2.
void CWidgetIterator::Next() {
  const int previous = m_index++;
  m_current = previous >= -1 && m_index < CountChildren() ? ChildAt(m_index) : nullptr;
}

void CWidgetIterator::Last() {
  m_index = CountChildren() - 1;
  m_current = m_index >= 0 ? ChildAt(m_index) : nullptr;
}

void CWidgetIterator::Previous() {
  const int previous = m_index--;
  m_current = previous > 0 && m_index < CountChildren() ? ChildAt(m_index) : nullptr;
}

}  // namespace Vexlo::GUI
