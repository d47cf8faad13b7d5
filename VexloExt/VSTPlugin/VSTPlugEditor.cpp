/*
 * Keeps one user interface either in the host's window or in a hidden window made here, and
 * reports its size on request and on change. The flags open_ and parked_ say which window holds
 * it, and at most one of them is true. A size query may park the interface, open moves it to the
 * host's window, and close ends either state. The parking window outlasts these changes and goes
 * with the editor.
 */
#include "VexloExt/VSTPlugin/VSTPlugEditor.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Vexlo/Audio/Plugin/CustomPluginGUI.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"

namespace VexloExt::VSTPlugin {

namespace {

// Clamps before narrowing to 16 bits: 40000 becomes 32767 instead of wrapping to -25536, and -5
// becomes 0.
int16_t ToRectCoordinate(int value) {
  return static_cast<int16_t>(std::clamp<int>(value, 0, std::numeric_limits<int16_t>::max()));
}

void* AsNativeView(unsigned long window) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

}  // namespace

VSTPlugEditor::VSTPlugEditor(CVSTPlug* effect, Vexlo::Audio::Plugin::ICustomPluginGUI* gui)
    : CVSTEditorBase(effect), gui_(gui), plug_(effect) {
  Vexlo::GUI::LoadCocoa();
  if (gui_ != nullptr) {
    sizeListener_ = new Vexlo::Core::TCommand<VSTPlugEditor>(this, &VSTPlugEditor::OnGUIResized);
    gui_->GetSizeChangedEvent().AddListener(sizeListener_);
  }
}

VSTPlugEditor::~VSTPlugEditor() {
  // The interface leaves the host's window and ours before either goes;
  // the internals destroy it afterwards.
  if (gui_ != nullptr && (open_ || parked_)) gui_->Close();
  if (sizeListener_ != nullptr) {
    Vexlo::Core::ICommand* listener = sizeListener_;
    if (gui_ != nullptr) gui_->GetSizeChangedEvent().RemoveListener(listener, true);
    else delete sizeListener_;
    sizeListener_ = nullptr;
  }
  gui_ = nullptr;
  DestroyParkingWindow();
}

Vexlo::Core::C2DSize VSTPlugEditor::GetSize() const {
  return gui_ != nullptr ? gui_->GetSize() : Vexlo::Core::C2DSize(0, 0);
}

void VSTPlugEditor::TakeGUIThread() {
  if (loop_ == nullptr || !loop_->IsLoopThread()) loop_ = Vexlo::GUI::CX11RunLoop::GetCurrent();
}

bool VSTPlugEditor::getRect(Platform::VST2::ERect** rect) {
  // A repeated query finds parked_ set and only reads the size. If parking fails, the flag stays
  // false, so the next query tries again.
  if (!open_ && !parked_ && gui_ != nullptr) {
    TakeGUIThread();
    const unsigned long parking = MakeParkingWindow();
    parked_ = parking != 0 && gui_->Open(AsNativeView(parking));
  }
  const Vexlo::Core::C2DSize size = GetSize();
  rect_.top = 0;
  rect_.left = 0;
  rect_.bottom = ToRectCoordinate(size.height);
  rect_.right = ToRectCoordinate(size.width);
  *rect = &rect_;
  return true;
}

bool VSTPlugEditor::open(void* window) {
  if (window == nullptr || gui_ == nullptr) return false;
  TakeGUIThread();
  // Returns before any flag changes, so a parked interface stays marked as parked and a later
  // close still reaches it.
  if (!gui_->Open(window)) return false;
  gui_->SetVisible(true);
  systemWindow_ = window;
  open_ = true;
  parked_ = false;
  return true;
}

void VSTPlugEditor::close() {
  if (gui_ != nullptr && (open_ || parked_)) gui_->Close();
  open_ = false;
  parked_ = false;
}

void VSTPlugEditor::idle() {
  if (loop_ != nullptr && loop_->IsLoopThread()) loop_->Pump();
}

void VSTPlugEditor::OnGUIResized() {
  // While parked, a change is not forwarded; the host's next getRect reads the current size.
  if (!open_ || gui_ == nullptr) return;
  const Vexlo::Core::C2DSize size = GetSize();
  plug_->sizeWindow(size.width, size.height);
}

unsigned long VSTPlugEditor::MakeParkingWindow() {
  Vexlo::GUI::CX11Display& x = Vexlo::GUI::CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr) return 0;
  // A window id holds only on the connection that made it, so a new generation forces a new
  // window.
  if (parkingWindow_ != 0 && parkingGeneration_ == x.GetConnectionGeneration()) return parkingWindow_;
  // Never mapped: what is inside builds and paints, but never shows.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  parkingWindow_ = XCreateWindow(display, x.GetRootWindow(), 0, 0, 1, 1, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  parkingGeneration_ = x.GetConnectionGeneration();
  return parkingWindow_;
}

void VSTPlugEditor::DestroyParkingWindow() {
  if (parkingWindow_ == 0) return;
  Vexlo::GUI::CX11Display& x = Vexlo::GUI::CX11Display::Get();
  Display* display = x.IsOpen() ? x.GetDisplay() : nullptr;
  if (display != nullptr && parkingGeneration_ == x.GetConnectionGeneration()) {
    x.BeginErrorTrap();
    XDestroyWindow(display, parkingWindow_);
    // Xlib buffers requests; the sync makes the server handle the destruction while the trap can
    // still catch its error.
    XSync(display, False);
    x.EndErrorTrap();
  }
  parkingWindow_ = 0;
}

}  // namespace VexloExt::VSTPlugin
