/*
 * Hosts one plug-in editor at a time in a native frame window. SetEditor stores the editor and
 * creates the window; the create event then makes the content view, opens the editor in its X
 * window, fits the sizes and starts the idle timer. Destruction closes the editor and stops the
 * timer, whichever way the window ends. Close and the destroy event can both close the same
 * editor, so an editor has to accept repeated Close calls.
 */
#include "Vexlo/Audio/PluginHost/GUI/PluginEditorWindow.h"

#include <cstdint>

#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::Audio::PluginHost {

namespace {

constexpr const char* kLoadingTitle = "Loading...";
constexpr const char* kDefaultSuffix = "Plug-In";
// Until the editor tells its size.
constexpr int kInitialWidth = 200;
constexpr int kInitialHeight = 100;

}  // namespace

CPluginEditorWindow::CPluginEditorWindow()
    : events_(*this, GUI::CWindow::GetEventsTarget()), content_(std::make_unique<GUI::CCustomWidget>()) {
  SetSize(Core::C2DSize(kInitialWidth, kInitialHeight));
}

// editor_ is cleared so that the destroy event does not touch it again. Destroy is called here
// because events_ and content_ are gone by the time the base destructor runs.
CPluginEditorWindow::~CPluginEditorWindow() {
  if (editor_ != nullptr) {
    editor_->GetSizeChangedEvent().RemoveListenerAll(&sizeCommand_);
    editor_->Close();
    editor_ = nullptr;
  }
  StopIdle();
  Destroy();
}

bool CPluginEditorWindow::SetEditor(Plugin::IPluginEditor* editor, const DSP::IConstFilterProductInfo* product,
                                    GUI::IWidget* owner) {
  if (editor_ != nullptr) {
    editor_->GetSizeChangedEvent().RemoveListenerAll(&sizeCommand_);
    editor_->Close();
    Close();
    editor_ = nullptr;
  }
  // Set before the window is created, since OnCreate opens whatever editor_ points to.
  editor_ = editor;
  if (editor_ == nullptr) return false;
  editor_->GetSizeChangedEvent().AddListener(&sizeCommand_);
  SetTitle(kLoadingTitle);
  if (owner != nullptr) SetOwnerXWindow(GUI::GetViewXWindow(owner->GetNativeView()));
  const bool created = CreateInNativeWindow(owner != nullptr ? owner->GetNativeWindow() : nullptr);
  const char* name = product != nullptr ? product->GetName() : nullptr;
  // A missing or empty product name gives "Plug-In", so a slot name of "Slot 1: " makes the title
  // "Slot 1: Plug-In".
  suffix_ = name != nullptr && *name != '\0' ? name : kDefaultSuffix;
  ApplyTitle();
  return created && IsCreated();
}

void CPluginEditorWindow::SetOwner(GUI::IWidget& owner) {
  SetOwnerXWindow(GUI::GetViewXWindow(owner.GetNativeView()));
}

// Null counts as empty text; an unchanged name leaves the title as it is.
void CPluginEditorWindow::SetPluginName(const char* name) {
  const char* text = name != nullptr ? name : "";
  if (pluginName_.IsEqualToText(text)) return;
  pluginName_ = text;
  ApplyTitle();
}

void CPluginEditorWindow::ApplyTitle() {
  Core::CCharString title(pluginName_);
  title.AppendText(suffix_.GetString());
  SetTitle(title.GetString());
}

void CPluginEditorWindow::Close() {
  if (editor_ != nullptr) editor_->Close();
  Destroy();
}

// The content area as large as the editor.
void CPluginEditorWindow::FitToEditor() {
  if (!IsCreated() || editor_ == nullptr) return;
  const Core::C2DSize size = editor_->GetSize();
  // An editor that has no size yet leaves the window at its present one.
  if (size.width <= 0 || size.height <= 0) return;
  content_->SetSize(size);
  SetSize(size);
}

void CPluginEditorWindow::OnIdle() {
  if (editor_ != nullptr) editor_->Idle();
}

void CPluginEditorWindow::StopIdle() {
  if (idle_ == nullptr) return;
  // The timer holds the command's address, so it is removed before the command is deleted.
  GetTimerProvider().RemoveTimer(idle_.get(), false);
  idle_.reset();
}

bool CPluginEditorWindow::CWindowEvents::OnCreate(const GUI::IWindowCreateEvent&) {
  CPluginEditorWindow& w = window_;
  // Stays false if the content view, its X window or the editor fails, and that result is returned
  // to the window creation.
  bool opened = false;
  GUI::IWidget* root = w.GetContent();
  if (w.editor_ != nullptr && root != nullptr) {
    w.content_->SetSize(w.GetSize());
    if (w.content_->CreateNative(*root)) {
      const unsigned long parent = GUI::GetViewEmbeddingXWindow(w.content_->GetNativeView());
      if (parent != 0) opened = w.editor_->Open(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
    }
  }
  if (opened) w.FitToEditor();
  // Also when the editor did not open: the destruction that follows stops
  // it again.
  w.StopIdle();
  w.idle_ = std::make_unique<Core::TCommand<CPluginEditorWindow>>(&w, &CPluginEditorWindow::OnIdle);
  w.GetTimerProvider().AddTimer(kIdlePeriodMs, w.idle_.get());
  return opened;
}

void CPluginEditorWindow::CWindowEvents::OnDestroy(const GUI::IEvent&) {
  CPluginEditorWindow& w = window_;
  if (w.editor_ != nullptr) w.editor_->Close();
  w.StopIdle();
}

}  // namespace Vexlo::Audio::PluginHost
