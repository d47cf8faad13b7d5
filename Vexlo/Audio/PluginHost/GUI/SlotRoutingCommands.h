#pragma once
// The commands that route a grid slot: which MIDI ports of the product feed
// it and which it feeds, edited on a copy of the product's routing table
// that is set back in one gesture only when something changed; and the
// audio I/O window of its hosted plug-in.

#include "Vexlo/Audio/PluginHost/GUI/SlotObjects.h"

namespace Vexlo::Core {
class ICapture;
}

namespace Vexlo::Audio::DSP {
class CProcessorIOMap;
}

namespace Vexlo::Audio::Plugin {
class IAudioProcessor;
}

namespace Vexlo::Audio::PluginHost {

class CMIDIRoutingTable;

// The modal editor of a hosted plug-in's I/O map: edits the map in place
// and answers whether the user confirmed.
class IAudioIOEditor {
 public:
  virtual bool Edit(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor, int inputChoices,
                    int outputChoices, const char* title, GUI::IWidget* owner) = 0;
  virtual ~IAudioIOEditor() = default;
};

class CSlotRoutingCommands {
 public:
  explicit CSlotRoutingCommands(const CSlotObjects& objects) : objects_(objects) {}

  // port -1 stands for every port of the slot's lists, channel 0 for all
  // channels.
  void RemoveMIDIInput(int port, int channel);
  void AddMIDIInput(int port, int channel);
  void RemoveMIDIOutput(int port);
  void AddMIDIOutput(int port);

  // Lets the user edit the loaded plug-in's audio inputs and outputs; a
  // changed map is applied by installing a reloaded copy of the plug-in
  // that carries it, in one gesture. A copy that does not load is not
  // installed: the working plug-in stays and the user is told.
  void EditAudioIO(IAudioIOEditor& editor);

  // The skin's edit gesture around each change, so that the skin's undo
  // history takes it as one step; may be null.
  void SetSkinGesture(Core::ICapture* gesture) { skinGesture_ = gesture; }

 private:
  void SetInGesture(ICaptureCustomProperty& property, const DataModel::Objects::IDynamicPropertyValue& value);
  template <class TEdit>
  void EditRouting(TEdit edit);

  const CSlotObjects& objects_;
  Core::ICapture* skinGesture_ = nullptr;
};

}  // namespace Vexlo::Audio::PluginHost
