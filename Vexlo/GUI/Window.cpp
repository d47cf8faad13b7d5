/*
 * Implements a toolkit window on top of a CX11Window it owns. Setters store a copy and pass it on
 * if a native window exists; CreateWithStyle builds that window from the copies, ties it to its
 * owner, places the content and asks the events target for consent. The native window reports back
 * through the observer methods, which refresh the copies and notify listeners. Destroy leads to
 * OnNativeEnded, which tells listeners before deleting the native window. Modal runs wait on
 * m_inModalRun, and m_self lets them notice that the window is gone.
 */
#include "Vexlo/GUI/Window.h"

#include <X11/keysym.h>

#include <cmath>

#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"
#include "Vexlo/GUI/WidgetRoot.h"
#include "Vexlo/GUI/X11/X11KeyViewLoop.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI {

CWindow::CWindow()
    : m_contentSizeCommand(this, &CWindow::OnContentSizeChanged),
      m_contentGoneCommand(this, &CWindow::OnContentGone),
      m_self(std::make_shared<CWindow*>(this)),
      m_eventsTarget(this),
      m_keyboardTarget(this) {
  LoadCocoa();
}

// The shared self pointer is cleared first, so a posted or running modal call sees that the window
// is gone. The observer is detached before the native window is deleted, so its end is not
// reported to an object being destroyed.
CWindow::~CWindow() {
  *m_self = nullptr;
  if (CX11Window* native = Native()) {
    // Gone with the object: no destroyed event, no OnDestroy.
    EndModal();
    m_modalRequested = false;
    native->SetObserver(nullptr);
    UnsubscribeContent();
    m_native = nullptr;
    delete native;
  }
  m_threadInvoker.SetRunLoop(nullptr);
  m_timerProvider.SetRunLoop(nullptr);
  m_defaultButtons.RemoveAllButtons();
  m_objectDestroyed.Notify();
  UnsubscribeContent();
  if (m_contentOwned && m_content != nullptr)
    delete m_content;
  m_content = nullptr;
}

void CWindow::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  m_enabledChanged.Notify();
}

NativeWindow CWindow::GetNativeWindow() {
  CX11Window* native = Native();
  return native != nullptr ? native->GetOwner() : nullptr;
}

void CWindow::Show(bool visible) {
  if (visible == m_visible)
    return;
  m_visible = visible;
  if (CX11Window* native = Native())
    native->Show(visible);
  m_visibilityChanged.Notify();
}

bool CWindow::IsShown() const {
  CX11Window* native = Native();
  return native != nullptr && native->IsVisible();
}

void CWindow::SetPosition(const Core::C2DPoint& position) {
  m_position = position;
  if (CX11Window* native = Native())
    if (GetPosition().IsDifferentFrom(position))
      native->SetFrame(Core::C2DRectangle(position, native->GetFrame().size));
}

void CWindow::Move(const Core::C2DPoint& offset) {
  Core::C2DPoint position = GetPosition();
  position.Offset(offset);
  if (CX11Window* native = Native())
    native->SetFrame(Core::C2DRectangle(position, native->GetFrame().size));
  m_position = position;
}

Core::C2DPoint CWindow::GetPosition() {
  if (CX11Window* native = Native())
    m_position = native->GetFrame().origin;
  return m_position;
}

void CWindow::BringToFront() {
  if (CX11Window* native = Native())
    native->Activate(false);
}

bool CWindow::IsTransparent() {
  CX11Window* native = Native();
  return native == nullptr || native->GetOpacity() != 1.0f;
}

void CWindow::SetFocus(bool focus) {
  // Giving the focus up is the window system's business, not ours.
  if (focus)
    MakeWindowKey(m_native);
}

bool CWindow::HasFocus() { return IsKeyWindow(m_native); }

void CWindow::SetOpacity(float opacity) {
  const float clamped = std::isnan(opacity) ? 0.0f : std::fmin(std::fmax(opacity, 0.0f), 1.0f);
  if (clamped == m_opacity)
    return;
  m_opacity = clamped;
  if (CX11Window* native = Native())
    native->SetOpacity(clamped);
  m_opacityChanged.Notify();
}

void CWindow::ShowOnTop() {
  if (CX11Window* native = Native())
    native->Activate(true);
}

void CWindow::SetTitle(const char* title) {
  m_title = title != nullptr ? title : "";
  if (CX11Window* native = Native())
    native->SetTitle(m_title.GetString());
}

const char* CWindow::GetTitle() { return m_title.GetString(); }

IWidget* CWindow::GetContent() {
  if (m_content != nullptr)
    return m_content;
  CX11Window* native = Native();
  return native != nullptr ? GetWidgetOfView(native->GetContentView()) : nullptr;
}

// Null is ignored, so a content cannot be cleared this way. The listeners come off before an owned
// old content is deleted; setting the same widget again keeps it and updates the ownership. The
// size listener is added after PlaceContent, which has already fitted the window.
void CWindow::SetContent(IWidget* widget, bool owned) {
  if (widget == nullptr)
    return;
  UnsubscribeContent();
  if (m_contentOwned && m_content != nullptr && m_content != widget)
    delete m_content;
  m_content = widget;
  m_contentOwned = owned;
  PlaceContent();
  widget->GetSizeChangedEvent().AddListener(m_contentSizeCommand);
  // The event belongs to CWidgetRoot, not to IWidget, hence the cast; a content of another kind
  // must stay alive while it is set.
  if (auto* root = dynamic_cast<CWidgetRoot*>(widget))
    root->GetObjectDestroyedEvent().AddListener(m_contentGoneCommand);
  m_contentSubscribed = true;
}

// Returns quietly until both the native window and the content's view exist; SetContent and
// CreateWithStyle both call it, so they can come in either order. The window takes the content's
// size: a 400 by 300 content shrinks a 640 by 480 window to 400 by 300.
void CWindow::PlaceContent() {
  CX11Window* native = Native();
  if (native == nullptr || m_content == nullptr || CX11View::FromHandle(m_content->GetNativeView()) == nullptr)
    return;
  CX11View* contentView = native->GetContentView();
  if (GetNativeParentView(m_content->GetNativeView()) != contentView)
    ReparentView(m_content->GetNativeView(), contentView);
  m_content->SetPosition(Core::C2DPoint());
  const Core::C2DSize size = m_content->GetSize();
  if (size.IsDifferentFrom(native->GetFrame().size))
    native->SetFrame(Core::C2DRectangle(native->GetFrame().origin, size));
}

void CWindow::UnsubscribeContent() {
  if (!m_contentSubscribed || m_content == nullptr)
    return;
  Core::ICommand* command = &m_contentSizeCommand;
  m_content->GetSizeChangedEvent().RemoveListener(command, false);
  if (auto* root = dynamic_cast<CWidgetRoot*>(m_content)) {
    Core::ICommand* gone = &m_contentGoneCommand;
    root->GetObjectDestroyedEvent().RemoveListener(gone, false);
  }
  m_contentSubscribed = false;
}

// Runs inside the content's destructor, so the pointer is dropped without calling the content.
// Clearing m_contentSubscribed makes a later UnsubscribeContent return at once.
void CWindow::OnContentGone() {
  m_content = nullptr;
  m_contentOwned = false;
  m_contentSubscribed = false;
}

// The window follows its content, keeping its top edge.
void CWindow::OnContentSizeChanged() {
  CX11Window* native = Native();
  if (native == nullptr || m_content == nullptr)
    return;
  const Core::C2DSize size = m_content->GetSize();
  if (size.IsDifferentFrom(native->GetFrame().size))
    native->SetFrame(Core::C2DRectangle(native->GetFrame().origin, size));
}

void CWindow::SetOwnerWindow(NativeWindow owner) {
  m_ownerWindow = CX11Window::FromHandle(owner);
  m_ownerXid = m_ownerWindow != nullptr ? m_ownerWindow->GetXWindow() : 0;
  ApplyOwner();
}

void CWindow::SetOwnerXWindow(unsigned long owner) {
  CX11Window* ours = CX11Window::FromXWindow(owner);
  m_ownerWindow = ours;
  m_ownerXid = owner;
  ApplyOwner();
}

void CWindow::ApplyOwner() {
  CX11Window* native = Native();
  if (native == nullptr)
    return;
  // The stored owner is looked up again before use; if it is not recognised, the X id is used,
  // which is 0 without an owner.
  if (m_ownerWindow != nullptr && CX11Window::FromHandle(m_ownerWindow) != nullptr)
    native->SetOwner(m_ownerWindow);
  else
    native->SetOwnerXWindow(m_ownerXid);
}

// A modal responder may answer in place of a run. Otherwise this blocks in a nested run loop until
// EndModal clears the flag or the window is destroyed; without a native window, or during a run
// already going on, it returns at once.
void CWindow::RunModal() {
  if (IModalResponder* responder = GetModalResponder()) {
    int answer = 0;
    if (responder->Answer(CModalRequest{EModalKind::kModalRun, this}, answer))
      return;
  }
  if (Native() == nullptr || m_inModalRun)
    return;
  m_inModalRun = true;
  std::shared_ptr<CWindow*> self = m_self;
  // The window may go while it runs: only the shared pointer is read after.
  CX11RunLoop::GetCurrent()->RunUntil([self] { return *self == nullptr || !(*self)->m_inModalRun; }, -1);
  if (*self != nullptr)
    m_inModalRun = false;
}

void CWindow::EndModal() { m_inModalRun = false; }

namespace {

class CPostedModalRun : public IX11PostedCall {
public:
  explicit CPostedModalRun(std::shared_ptr<CWindow*> window) : m_window(std::move(window)) {}
  void Run() override {
    if (CWindow* window = *m_window)
      window->RunModal();
  }

private:
  std::shared_ptr<CWindow*> m_window;
};

}  // namespace

// The run is posted, so the caller returns before the blocking loop begins. Repeating the current
// request does nothing, which keeps a second true from posting a second run.
void CWindow::SetModal(bool modal) {
  if (modal == m_modalRequested)
    return;
  m_modalRequested = modal;
  if (modal)
    CX11RunLoop::GetCurrent()->Post(std::make_shared<CPostedModalRun>(m_self), true);
  else
    EndModal();
}

void CWindow::SetSize(const Core::C2DSize& size) {
  m_size = size;
  if (CX11Window* native = Native())
    if (native->GetFrame().size.IsDifferentFrom(size))
      native->SetFrame(Core::C2DRectangle(native->GetFrame().origin, size));
}

Core::C2DSize CWindow::GetSize() const {
  if (CX11Window* native = Native())
    m_size = native->GetFrame().size;
  return m_size;
}

Core::C2DSize CWindow::GetClientSize() const {
  CX11Window* native = Native();
  return native != nullptr ? native->GetFrame().size : Core::C2DSize();
}

Core::C2DRectangle CWindow::GetClientRect() const {
  CX11Window* native = Native();
  return native != nullptr ? native->GetFrame() : Core::C2DRectangle();
}

// On a 1920 by 1080 screen a 400 by 300 window goes to (760, 390). A window wider than the screen
// gets a negative x.
void CWindow::Center() {
  CX11Window* native = Native();
  if (native == nullptr)
    return;
  const Core::C2DSize screen = GetScreenSize();
  const Core::C2DSize size = native->GetFrame().size;
  SetPosition(Core::C2DPoint((screen.width - size.width) / 2, (screen.height - size.height) / 2));
}

bool CWindow::CreateInLightWidget(ILightWidget& parent) { return CreateInNativeWindow(parent.GetNativeWindow()); }

bool CWindow::CreateNative(IObject& parent) { return CreateInNativeWindow(parent.GetNativeWindow()); }

bool CWindow::CreateInWindow(IWindow& parent) { return CreateInNativeWindow(parent.GetNativeHandle()); }

bool CWindow::CreateTitledWindow(NativeWindow parent) { return CreateWithStyle(parent, CX11WindowStyle{}); }

bool CWindow::CreateClosableUtilityPanel(NativeWindow parent) {
  return CreateWithStyle(parent, CX11WindowStyle{EX11WindowType::kUtility, true, true, false, false});
}

bool CWindow::CreateUtilityPanel(NativeWindow parent) {
  return CreateWithStyle(parent, CX11WindowStyle{EX11WindowType::kUtility, true, false, false, false});
}

// Either the maximize or the resize flag makes the window resizable; the borderless and system
// menu flags are not read. For example 0xA1 (resize, title bar, close) gives a normal, titled,
// closable, resizable window without minimizing.
bool CWindow::CreateWithStyleFlags(NativeWindow parent, int flags) {
  CX11WindowStyle style;
  style.type = (flags & kWindowStyleFloating) != 0 ? EX11WindowType::kUtility : EX11WindowType::kNormal;
  style.titled = (flags & kWindowStyleTitleBar) != 0;
  style.closable = (flags & kWindowStyleClose) != 0;
  style.minimizable = (flags & kWindowStyleMinimize) != 0;
  style.resizable = (flags & (kWindowStyleMaximize | kWindowStyleResize)) != 0;
  return CreateWithStyle(parent, style);
}

bool CWindow::CreateWithStyle(NativeWindow parent, const CX11WindowStyle& style) {
  if (m_native != nullptr)
    Destroy();
  const Core::C2DRectangle frame(m_position, m_size);
  CX11Window* native = CX11Window::Create(frame, false);
  if (native == nullptr)
    return false;
  m_native = native;
  native->SetObserver(this);
  native->SetObject(this);
  native->SetStyle(style);
  const std::shared_ptr<CX11RunLoop> loop = CX11RunLoop::GetCurrent();
  m_threadInvoker.SetRunLoop(loop);
  m_timerProvider.SetRunLoop(loop);
  // A null or foreign parent leaves an owner given earlier by SetOwnerWindow or SetOwnerXWindow in
  // force.
  if (CX11Window* owner = CX11Window::FromHandle(parent)) {
    m_ownerWindow = owner;
    m_ownerXid = owner->GetXWindow();
  }
  ApplyOwner();
  m_defaultButtons.SetDefaultButton(m_defaultButtons.GetDefaultButton());
  native->SetTitle(m_title.GetString());
  native->SetOpacity(m_opacity);
  PlaceContent();
  if (m_visible)
    native->Activate(false);
  const Private::CX11OpenEvent open(frame);
  // The events target may refuse, which undoes the creation through the ordinary Destroy path with
  // its events. It may also destroy the window itself, so the final answer is read from the
  // handle.
  if (!GetEventsTarget().OnCreate(open)) {
    Destroy();
    return false;
  }
  return m_native != nullptr;
}

// The target hears before the run loops are taken from the invoker and timers. An override must
// call this one, or they stay attached.
void CWindow::OnDestroy(const IEvent& event) {
  GetEventsTarget().OnDestroy(event);
  m_threadInvoker.SetRunLoop(nullptr);
  m_timerProvider.SetRunLoop(nullptr);
}

void CWindow::Destroy() {
  if (Native() == nullptr)
    return;
  OnWillClose();
  OnNativeEnded();
}

// Every end of the native window but the object's own destruction.
void CWindow::OnNativeEnded() {
  CX11Window* native = Native();
  if (native == nullptr)
    return;
  // Cleared before the event, so a listener that calls Destroy again does not report the close
  // twice.
  if (m_closingByUser) {
    m_closingByUser = false;
    m_closedByUser.Notify();
  }
  m_destroyed.Notify();
  // Both calls are needed: a run started by RunModal directly has no request set, so
  // SetModal(false) returns without ending it.
  EndModal();
  SetModal(false);
  const Private::CEvent event(Private::GetEmptyNativeEvent());
  OnDestroy(event);
  if (m_content != nullptr && m_contentOwned) {
    // An owned content goes with the window's views; the object stays.
  }
  m_input.Notify(event);
  native = Native();  // a listener may have destroyed it already
  if (native == nullptr)
    return;
  native->SetObserver(nullptr);
  native->SetObject(nullptr);
  m_native = nullptr;
  delete native;
}

// Hiding keeps the native window and raises no closed-by-user event, but still ends a modal run.
// Otherwise the flag is set before Destroy, so OnNativeEnded can tell this close from a programmed
// one.
void CWindow::OnCloseRequested() {
  if (m_hideOnClose) {
    Show(false);
    EndModal();
    SetModal(false);
    return;
  }
  m_closingByUser = true;
  Destroy();
}

void CWindow::OnUnhandledKey(const CX11NativeEvent& message) { HandleKey(message); }

void CWindow::HandleKey(const CX11NativeEvent& message) {
  const CX11InputEvent* input = message.GetRawInput();
  if (input == nullptr || input->type != kX11KeyDown)
    return;
  const Private::CX11KeyEvent key(message);
  const int code = key.GetKeyCode();
  if (code == kKeyEscape && m_closeOnEscape) {
    Destroy();
    return;
  }
  if (code == kKeyTab) {
    // Focus goes backwards with Shift held or for XK_ISO_Left_Tab, the key symbol X commonly sends
    // for Shift-Tab.
    if (CX11Window* native = Native())
      if (CX11View* content = native->GetContentView())
        MoveKeyViewFocus(*content, (input->modifierFlags & kX11ShiftFlag) == 0 && input->keysym != XK_ISO_Left_Tab);
    return;
  }
  if (code == kKeyReturn) {
    // The default button is found through the view the native window holds for it; a missing view,
    // or an object that is no IButton, makes Return do nothing.
    CX11Window* native = Native();
    CX11View* view = native != nullptr ? CX11View::FromHandle(native->GetDefaultButtonView()) : nullptr;
    IX11ViewObject* object = view != nullptr ? view->GetObject() : nullptr;
    if (auto* button = dynamic_cast<IButton*>(object))
      button->Click();
  }
}

// The copies are refreshed before the hooks run. A change of both place and size calls OnResized
// alone, then notifies the frame, size and input events; a pure move calls OnMoved and skips the
// size event.
void CWindow::OnConfigured(bool moved, bool resized) {
  GetSize();
  GetPosition();
  if (resized)
    OnResized();
  else if (moved)
    OnMoved();
  m_frameChanged.Notify();
  if (resized)
    m_sizeChanged.Notify();
  const Private::CEvent event(Private::GetEmptyNativeEvent());
  m_input.Notify(event);
}

}  // namespace Vexlo::GUI
