#pragma once
// The window that shows a hosted plug-in's editor (its own, or the generic
// skinned one) beside the skin: one editor at a time, opened inside the
// window's content, the content area kept as large as the editor, idle
// calls every 50 ms while the window is open, and a title made of the
// slot's name and the plug-in's product name. GUI thread only.

#include <memory>

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/WidgetRoot.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::Audio::PluginHost {

class CPluginEditorWindow : public GUI::CFrameWindow {
 public:
  static constexpr int kIdlePeriodMs = 50;

  CPluginEditorWindow();
  ~CPluginEditorWindow() override;

  // Closes the editor shown before, then shows this one (none: the window
  // stays closed) in a new native window that stays above the owner's
  // window and closes with it. True when the window exists with the
  // editor opened in it; the title is updated either way.
  bool SetEditor(Plugin::IPluginEditor* editor, const DSP::IConstFilterProductInfo* product,
                 GUI::IWidget* owner);
  Plugin::IPluginEditor* GetEditor() const { return editor_; }
  // The title's first part; the caller ends it with its own separator.
  void SetPluginName(const char* name);
  // Closes the editor, then the window; the object can show it again.
  void Close();
  // Makes the window follow another owner (the skin's view in a new host
  // window).
  void SetOwner(GUI::IWidget& owner);

  GUI::IWidgetEventsTarget& GetEventsTarget() override { return events_; }
  GUI::CWidget* GetContentWidget() { return IsCreated() ? content_.get() : nullptr; }

 private:
  class CWindowEvents : public GUI::CWidgetEventsTarget {
   public:
    CWindowEvents(CPluginEditorWindow& window, GUI::IWidgetEventsTarget& forward)
        : CWidgetEventsTarget(&forward), window_(window) {}
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

   private:
    CPluginEditorWindow& window_;
  };

  void ApplyTitle();
  void FitToEditor();
  void OnEditorSizeChanged() { FitToEditor(); }
  void OnIdle();
  void StopIdle();

  Plugin::IPluginEditor* editor_ = nullptr;
  Core::TCommand<CPluginEditorWindow> sizeCommand_{this, &CPluginEditorWindow::OnEditorSizeChanged};
  CWindowEvents events_;
  Core::CCharString pluginName_;
  Core::CCharString suffix_;
  std::unique_ptr<Core::TCommand<CPluginEditorWindow>> idle_;
  // The editor's parent: a view of ours inside the window, whose X window
  // the editor is opened in.
  std::unique_ptr<GUI::CCustomWidget> content_;
};

}  // namespace Vexlo::Audio::PluginHost
