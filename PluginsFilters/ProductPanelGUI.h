#pragma once
// The editions' user interface until the skinned one exists: a plain panel
// that names the product and its version, so that a host opening the
// editor shows the plug-in's own window rather than none.

#include <memory>
#include <string>

#include "Vexlo/Audio/Plugin/WidgetPluginGUI.h"

namespace Vexlo::Audio::DSP {
class IConstFilterProductInfo;
}

namespace PluginsFilters {

class CProductPanelGUI : public Vexlo::Audio::Plugin::CWidgetPluginGUI {
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 160;
  // 0xRRGGBB of the panel and of its text.
  static constexpr uint32_t kBackground = 0x1E2A36;
  static constexpr uint32_t kText = 0xE8EEF4;

  explicit CProductPanelGUI(const Vexlo::Audio::DSP::IConstFilterProductInfo& product);

 protected:
  std::unique_ptr<Vexlo::GUI::CWidget> CreateRootWidget() override;

 private:
  std::string title_;
};

}  // namespace PluginsFilters
