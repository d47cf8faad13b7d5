#pragma once
// A plug-in user interface whose outermost widget lives in the window the
// host hands over (an X11 window id carried in the native-view pointer).
// The first Open builds the root widget inside that window; later ones
// move the existing root into the new window, so that what it shows
// survives the host closing and reopening its editor. Close takes the root
// out of the host's window, which the host may then destroy, and keeps it
// alive and detached until the next Open.
//
// GUI thread only. Derived interfaces give the root widget and may change
// their size by themselves (SetGUISize), which notifies the size event.

#include <memory>

#include "Vexlo/Audio/Plugin/CustomPluginGUI.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::GUI {
class CWidget;
class CX11View;
}  // namespace Vexlo::GUI

namespace Vexlo::Audio::Plugin {

class CWidgetPluginGUI : public ICustomPluginGUI {
 public:
  explicit CWidgetPluginGUI(const Core::C2DSize& size);
  ~CWidgetPluginGUI() override;
  CWidgetPluginGUI(const CWidgetPluginGUI&) = delete;
  CWidgetPluginGUI& operator=(const CWidgetPluginGUI&) = delete;

  // Its own part of the plug-in state: none.
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

  void SetConnections(const IPluginGUIConnections* connections) override;
  // False for a null window, one that does not exist (any more), or a root
  // that cannot be made.
  bool Open(NativeView parent) override;
  void Close() override;
  void SetVisible(bool visible) override;
  void SetRect(int left, int top, int right, int bottom) override;
  void Redraw() override;
  Core::C2DSize GetSize() const override { return size_; }
  const char* GetText() const override { return ""; }
  // The root widget's view, null before the first Open.
  NativeView GetNativeView() const override;
  Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged_; }
  Core::IEventProvider& GetStateChangedEvent() override { return stateChanged_; }
  double GetOpacity() const override { return 1.0; }
  Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged_; }
  void SuspendModel() override {}
  void ResumeModel() override {}

  const IPluginGUIConnections& GetConnections() const { return connections_; }
  // Null before the first Open.
  GUI::CWidget* GetRootWidget() const { return root_.get(); }
  bool IsDetached() const { return held_ != nullptr; }

 protected:
  // The outermost widget, made once, at the first Open.
  virtual std::unique_ptr<GUI::CWidget> CreateRootWidget() = 0;
  // Every time the root gets a view (again, after the host destroyed its
  // window under an open interface): children go with their views.
  virtual void OnRootCreated(GUI::CWidget&) {}
  // A change of size the interface makes by itself: the root follows and
  // the size event tells the editor, which tells the host.
  void SetGUISize(const Core::C2DSize& size);

 private:
  void ReleaseHold();

  Core::C2DSize size_;
  bool visible_ = true;
  CGUIConnections connections_;
  std::unique_ptr<GUI::CWidget> root_;
  // The reference that keeps the detached root's view alive.
  GUI::CX11View* held_ = nullptr;
  Core::CEventProvider sizeChanged_;
  Core::CEventProvider stateChanged_;
  Core::CEventProvider opacityChanged_;
};

}  // namespace Vexlo::Audio::Plugin
