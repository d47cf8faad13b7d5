/*
 * Keeps one root widget across the opening and closing of the host's window. Open creates the
 * root's view or moves the existing one, and Close detaches it under an extra reference, which the
 * next Open or the destructor gives back. Size and visibility are stored here too, so they can be
 * set before a root exists and are applied when its view is created.
 */
#include "Vexlo/Audio/Plugin/WidgetPluginGUI.h"

#include <cstdint>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::Audio::Plugin {

CWidgetPluginGUI::CWidgetPluginGUI(const Core::C2DSize& size) : size_(size) {}

CWidgetPluginGUI::~CWidgetPluginGUI() {
  // Destroy comes before the hold is released, so a detached view still has its reference while
  // the root takes it down.
  if (root_ != nullptr) root_->Destroy();
  ReleaseHold();
  root_.reset();
}

void CWidgetPluginGUI::SetConnections(const IPluginGUIConnections* connections) {
  connections_.CopyFrom(connections);
}

bool CWidgetPluginGUI::Open(NativeView parent) {
  if (parent == nullptr) return false;
  // Adopting the window checks that it exists.
  GUI::NativeView parentView =
      GUI::GetViewOfXWindow(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
  if (parentView == nullptr) return false;
  if (root_ == nullptr) {
    root_ = CreateRootWidget();
    if (root_ == nullptr) return false;
  }
  // True at the first Open, after a failed creation and when the view has been lost; the same root
  // widget is then used again.
  if (!root_->IsCreated()) {
    root_->SetSize(size_);
    root_->SetPosition(Core::C2DPoint());
    root_->Show(visible_);
    if (!root_->CreateInNativeView(parentView)) return false;
    OnRootCreated(*root_);
    return true;
  }
  // Reparenting must come before ReleaseHold: while detached, the view may have no reference but
  // the held one.
  GUI::ReparentView(root_->GetNativeView(), parentView);
  // The new parent holds the view now.
  ReleaseHold();
  root_->SetPosition(Core::C2DPoint());
  return true;
}

void CWidgetPluginGUI::Close() {
  // An already held view is left alone, since a second Retain would be matched by just one
  // Release.
  if (root_ == nullptr || !root_->IsCreated() || held_ != nullptr) return;
  GUI::CX11View* view = GUI::CX11View::FromHandle(root_->GetNativeView());
  if (view == nullptr) return;
  // Out of the host's window before the host destroys it: the view alone,
  // without an X window of its own, waits for the next Open.
  view->Retain();
  held_ = view;
  GUI::ReparentView(root_->GetNativeView(), nullptr);
}

void CWidgetPluginGUI::ReleaseHold() {
  GUI::CX11View* held = held_;
  held_ = nullptr;
  // A lost connection may have ended every view already.
  if (held != nullptr && GUI::CX11View::FromHandle(held) == held) held->Release();
}

void CWidgetPluginGUI::SetVisible(bool visible) {
  // The root is compared as well as the stored flag, because its own visibility may differ from
  // the last request.
  if (visible == visible_ && (root_ == nullptr || root_->IsVisible() == visible)) return;
  visible_ = visible;
  if (root_ != nullptr) root_->Show(visible);
}

// Takes edges, not a size: left 10 and right 410 give a width of 400.
void CWidgetPluginGUI::SetRect(int left, int top, int right, int bottom) {
  if (root_ != nullptr) root_->SetPosition(Core::C2DPoint(left, top));
  SetGUISize(Core::C2DSize(right - left, bottom - top));
}

void CWidgetPluginGUI::Redraw() {
  if (root_ != nullptr) root_->RequestRedraw();
}

IPluginGUI::NativeView CWidgetPluginGUI::GetNativeView() const {
  return root_ != nullptr ? root_->GetNativeView() : nullptr;
}

void CWidgetPluginGUI::SetGUISize(const Core::C2DSize& size) {
  // An unchanged size ends here without an event, so a listener that answers the event by setting
  // the same size does not start a loop. This needs size_ to be stored before Notify.
  if (!size.IsDifferentFrom(size_) || size.width < 0 || size.height < 0) return;
  size_ = size;
  if (root_ != nullptr) root_->SetSize(size);
  sizeChanged_.Notify();
}

}  // namespace Vexlo::Audio::Plugin
