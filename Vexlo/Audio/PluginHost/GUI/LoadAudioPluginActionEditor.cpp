// The slot's editor window: shown and hidden after the show-editor
// parameter, placed after the two position parameters, given the hosted
// plug-in's own editor or a generic skinned one.

#include <cmath>

#include "Vexlo/AppEngine/CustomActionSupport.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/PluginEditor.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"
#include "Vexlo/Audio/PluginHost/GUI/PluginEditorWindow.h"

namespace Vexlo::Audio::PluginHost {

bool CLoadAudioPluginAction::IsEditorWindowOpen() const {
  return editorWindow_ != nullptr && editorWindow_->IsCreated();
}

// A slot without an alive parameter counts as alive.
bool CLoadAudioPluginAction::IsAlive() const { return alive_ == nullptr || alive_->GetValue() != 0.0; }

// Writes the parameter with reactToShowEditor_ off, so that OnShowEditorChanged does not open or
// close the window again for our own write. The earlier flag value is put back instead of true,
// which keeps an outer caller's muting in force. With skinGesture the write is enclosed in a
// capture of the skin, as for a window closed by the user.
void CLoadAudioPluginAction::WriteShowEditor(double value, bool skinGesture) {
  if (showEditorParam_ == nullptr) return;
  const bool react = reactToShowEditor_;
  reactToShowEditor_ = false;
  if (skinGesture && skinUI_ != nullptr) skinUI_->BeginCapture();
  AppEngine::SetAsGesture(*showEditorParam_, value);
  if (skinGesture && skinUI_ != nullptr) skinUI_->EndCapture();
  reactToShowEditor_ = react;
}

// With no plug-in loaded the window is left alone and the parameter is written as 0, even when
// show is true.
void CLoadAudioPluginAction::SetEditorVisible(bool show, bool updateParameter) {
  const bool loaded = GetLoadedPlugin() != nullptr;
  if (loaded) {
    if (show && widget_ != nullptr)
      OpenEditor(widget_);
    else if (editorWindow_ != nullptr)
      editorWindow_->Close();
  }
  if (updateParameter) WriteShowEditor(show && loaded ? 1.0 : 0.0, false);
}

// The window object is made on the first call and reused later, but the editor is opened afresh
// each time, since SetEditor closes the one shown before.
void CLoadAudioPluginAction::OpenEditor(GUI::IWidget* owner) {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  if (editorWindow_ == nullptr) {
    editorWindow_ = std::make_unique<CPluginEditorWindow>();
    editorWindow_->GetClosedByUserEvent().AddListener(&windowClosedCommand_);
    editorWindow_->GetFrameChangedEvent().AddListener(&windowMovedCommand_);
    editorWindow_->SetPluginName(attributes_.displayPrefix.c_str());
  }
  CPluginEditorWindow& window = *editorWindow_;
  // Hidden until it has its place, so that it does not appear in one spot and jump to another.
  window.Show(false);
  // Creating the window can change its frame; with the listener still on, OnEditorWindowMoved
  // would overwrite the stored position before PositionEditor has read it.
  window.GetFrameChangedEvent().RemoveListenerAll(&windowMovedCommand_);
  window.SetEditor(GetGenericEditor(*plugin), &plugin->GetProductInfo(), owner);
  window.GetFrameChangedEvent().AddListener(&windowMovedCommand_);
  PositionEditor();
  window.SetPluginName(WindowNamePrefix().c_str());
  // In a slot that is not alive the window stays hidden until OnAliveChanged shows it.
  window.Show(IsAlive());
}

// The listeners go first, so that nothing raised by the closing can reach the handlers and write
// the parameters.
void CLoadAudioPluginAction::DeleteEditorWindow() {
  if (editorWindow_ == nullptr) return;
  editorWindow_->GetClosedByUserEvent().RemoveListenerAll(&windowClosedCommand_);
  editorWindow_->GetFrameChangedEvent().RemoveListenerAll(&windowMovedCommand_);
  editorWindow_->Close();
  editorWindow_.reset();
}

// Moves the window to the stored position. A missing parameter keeps the current coordinate of its
// axis.
void CLoadAudioPluginAction::PositionEditor() {
  if (editorWindow_ == nullptr || !followPositions_ || !IsAlive()) return;
  const Core::C2DPoint current = editorWindow_->GetPosition();
  Core::C2DPoint target = current;
  auto read = [](const ParamW* param, int fallback) {
    if (param == nullptr) return fallback;
    // Truncation is toward zero, so -10.6 reads as -10. The negated comparison below also catches
    // NaN, which must not reach the cast to int.
    const double value = std::trunc(param->GetValue());
    // Beyond any screen: taken as no place stored.
    if (!(std::fabs(value) < kNoPosition)) return static_cast<int>(kNoPosition);
    return static_cast<int>(value);
  };
  target.x = read(hPositionParam_, current.x);
  target.y = read(vPositionParam_, current.y);
  if (!target.IsDifferentFrom(current)) return;
  editorWindow_->GetFrameChangedEvent().RemoveListenerAll(&windowMovedCommand_);
  // One axis without a stored place is enough to centre the window on both.
  if (target.x == static_cast<int>(kNoPosition) || target.y == static_cast<int>(kNoPosition))
    editorWindow_->Center();
  else
    editorWindow_->SetPosition(target);
  editorWindow_->GetFrameChangedEvent().AddListener(&windowMovedCommand_);
}

// Only changes from outside get here: WriteShowEditor clears the flag around its own writes.
void CLoadAudioPluginAction::OnShowEditorChanged() {
  if (showEditorParam_ == nullptr || !reactToShowEditor_ || GetLoadedPlugin() == nullptr) return;
  if (showEditorParam_->GetValue() != 0.0 && widget_ != nullptr)
    OpenEditor(widget_);
  else if (editorWindow_ != nullptr)
    editorWindow_->Close();
}

// PositionEditor does nothing while the slot is not alive, so the place is caught up here before
// the window is shown.
void CLoadAudioPluginAction::OnAliveChanged() {
  if (alive_ == nullptr || editorWindow_ == nullptr || alive_->GetValue() == 0.0) return;
  PositionEditor();
  // A window the user closed meanwhile stays closed.
  if (editorWindow_->IsCreated()) editorWindow_->Show(true);
}

// Stores the new place with followPositions_ off, so that PositionEditor ignores these two writes.
// Otherwise, on a move from (10, 20) to (50, 60), a reaction to the first write would pair the new
// x with the old y and send the window to (50, 20).
void CLoadAudioPluginAction::OnEditorWindowMoved() {
  if (editorWindow_ == nullptr || !editorWindow_->IsCreated()) return;
  const Core::C2DPoint place = editorWindow_->GetPosition();
  followPositions_ = false;
  if (hPositionParam_ != nullptr) AppEngine::SetAsGesture(*hPositionParam_, place.x);
  if (vPositionParam_ != nullptr) AppEngine::SetAsGesture(*vPositionParam_, place.y);
  followPositions_ = true;
}

void CLoadAudioPluginAction::OnEditorWindowClosed() { WriteShowEditor(0.0, true); }

void CLoadAudioPluginAction::OnWidgetMovedToWindow() {
  if (editorWindow_ == nullptr || !editorWindow_->IsCreated() || widget_ == nullptr ||
      widget_->GetNativeView() == nullptr)
    return;
  editorWindow_->SetOwner(*widget_);
  editorWindow_->BringToFront();
}

// The plug-in's own editor has precedence; null means that it has none and no skin is set for a
// generic one.
Plugin::IPluginEditor* CLoadAudioPluginAction::GetGenericEditor(Plugin::IAudioPlugin& plugin) {
  if (Plugin::IPluginEditor* own = plugin.GetEditor()) return own;
  if (attributes_.genericEditorSkinPath.empty()) return nullptr;
  // Built once and kept. It stays connected to the plug-in it was built for, so
  // ReleaseGenericEditor must run before another plug-in uses it.
  if (genericEditor_ == nullptr) {
    genericGUI_ = std::make_unique<Plugin::CAudioPluginSkinGUI>();
    genericGUI_->SetPollingMode(true);
    Plugin::CGUIConnections connections;
    connections.productInfo = &plugin.GetProductInfo();
    connections.processInfo = &plugin.GetProcessor().GetProcessInfo();
    connections.inputParams = &plugin.GetProcessor().GetParameters();
    genericGUI_->SetConnections(&connections);
    genericGUI_->SetSkinFile(attributes_.genericEditorSkinPath.c_str());
    genericEditor_ = std::make_unique<Plugin::CPluginEditor>(*genericGUI_);
  }
  return genericEditor_.get();
}

// The editor was built on a reference to the GUI, so it has to go first.
void CLoadAudioPluginAction::ReleaseGenericEditor() {
  genericEditor_.reset();
  genericGUI_.reset();
}

}  // namespace Vexlo::Audio::PluginHost
