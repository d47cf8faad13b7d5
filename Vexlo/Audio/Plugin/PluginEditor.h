#pragma once
// A skinned plug-in user interface seen as a plug-in editor: the generic
// editor of a hosted plug-in that has none of its own.

#include "Vexlo/Audio/Plugin/IPluginEditor.h"
#include "Vexlo/Audio/Plugin/PluginGUI.h"

namespace Vexlo::Audio::Plugin {

class CPluginEditor : public IPluginEditor {
 public:
  // The GUI is not owned and must outlive the editor.
  explicit CPluginEditor(IPluginGUI& gui) : gui_(gui) {}
  CPluginEditor(const CPluginEditor&) = delete;
  CPluginEditor& operator=(const CPluginEditor&) = delete;

  Core::C2DSize GetSize() const override { return gui_.GetSize(); }
  Core::IEventProvider& GetSizeChangedEvent() const override { return gui_.GetSizeChangedEvent(); }
  ~CPluginEditor() override = default;
  // Shown even when it did not open, so that a later opening is visible.
  bool Open(void* parentView) override {
    const bool opened = gui_.Open(parentView);
    gui_.SetVisible(true);
    return opened;
  }
  void Close() override { gui_.Close(); }
  // The GUI runs on its own timers.
  void Idle() override {}

 private:
  IPluginGUI& gui_;
};

}  // namespace Vexlo::Audio::Plugin
