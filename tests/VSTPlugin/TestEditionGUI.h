#pragma once
// The test edition's user interface: a panel of known colours that a
// screenshot can check, 320 x 200 to begin with. Its size is its part of
// the plug-in state ("testWidth", "testHeight"), so a host that loads a
// state with another size makes it change its size by itself.

#include <memory>

#include "Vexlo/Audio/Plugin/WidgetPluginGUI.h"

namespace VSTPluginTesting {

class CTestEditionGUI : public Vexlo::Audio::Plugin::CWidgetPluginGUI {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  // The panel's fill, and a square at (20, 20), 40 x 40: 0xRRGGBB.
  static constexpr uint32_t kFill = 0x3366CC;
  static constexpr uint32_t kMark = 0xFFCC00;

  CTestEditionGUI();

  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override;

 protected:
  std::unique_ptr<Vexlo::GUI::CWidget> CreateRootWidget() override;
};

}  // namespace VSTPluginTesting
