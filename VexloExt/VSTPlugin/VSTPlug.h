#pragma once
// The VST 2 effect a host sees: it owns the plug-in internals (which own the
// product's DSP object) and turns every host call into operations on them.
// Construction, life cycle, I/O configuration and host queries live in
// VSTPlug.cpp and VSTPlugIO.cpp; the block path in VSTPlugProcessing.cpp;
// host parameters in VSTPlugParameters.cpp; MIDI in VSTPlugMIDI.cpp; state
// chunks in VSTPlugChunks.cpp.
//
// Threads: construction, destruction, the life cycle, state and queries on
// the host's main thread; processReplacing and processEvents on its audio
// thread; the 100 ms timer and the processing-changed command on the
// internals' message loop. The I/O-changed flag, the tail, the bypass flag
// and the initial delay are the only values crossing threads outside the
// internals' locks, and all are atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternals.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Serialization/Serializable.h"
#include "VexloExt/VSTPlugin/VSTEffectBase.h"
#include "VexloExt/VSTPlugin/VSTMIDI.h"
#include "VexloExt/VSTPlugin/VSTParamAdapter.h"

namespace VexloExt::VSTPlugin {

class CVSTTransportInfo;
class VSTPlugEditor;

using CPluginDescription = Vexlo::Audio::Plugin::CPluginDescription;

class CVSTPlug : public CVSTEffectBase, public virtual Vexlo::Serialization::ISerializable {
 public:
  static constexpr int kTimerPeriodMs = 100;
  static constexpr int kMIDIChannels = 16;

  // Takes the description's DSP object and user interface over; the DSP
  // object has been initialised once already.
  CVSTPlug(VST2::HostCallbackFunction host, const CPluginDescription& description);
  ~CVSTPlug() override;

  // --- Life cycle (VSTPlug.cpp) ---------------------------------------------
  void open() override;
  void suspend() override;
  void resume() override;

  // --- Processing (VSTPlugProcessing.cpp) ------------------------------------
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
  // The record's accumulating entry: ProcessAccumulating.
  void process(float** inputs, float** outputs, int32_t sampleFrames) override;
  bool setBypass(bool bypass) override;

  // --- Parameters (VSTPlugParameters.cpp) ------------------------------------
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void setParameterAutomated(int32_t index, float value) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  bool canParameterBeAutomated(int32_t) override { return true; }

  // --- Programs and chunks (VSTPlugChunks.cpp) --------------------------------
  void setProgram(int32_t) override {}
  void setProgramName(char*) override {}
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // --- Pins and channels (VSTPlugIO.cpp) --------------------------------------
  bool getInputProperties(int32_t index, VST2::VstPinProperties* properties) override;
  bool getOutputProperties(int32_t index, VST2::VstPinProperties* properties) override;
  bool setSpeakerArrangement(VST2::VstSpeakerArrangement* input,
                             VST2::VstSpeakerArrangement* output) override;

  // --- MIDI (VSTPlugMIDI.cpp) -------------------------------------------------
  int32_t getNumMidiInputChannels() override { return kMIDIChannels; }
  int32_t getNumMidiOutputChannels() override { return kMIDIChannels; }
  int32_t processEvents(VST2::VstEvents* events) override;

  // --- Queries (VSTPlug.cpp) ---------------------------------------------------
  int32_t getGetTailSize() override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  intptr_t canDo(const char* text) override;
  int32_t getPlugCategory() override;

  // --- Editor (VSTPlug.cpp), only with a user interface -----------------------
  intptr_t editGetRect(VST2::ERect** rect) override;
  intptr_t editOpen(void* window) override;
  void editClose() override;
  void editIdle() override;
  // Null without a user interface.
  VSTPlugEditor* GetEditor() { return editor_.get(); }

  // --- Own operations ---------------------------------------------------------
  // Adds the processed signal to the outputs.
  virtual void ProcessAccumulating(float** inputs, float** outputs, int32_t sampleFrames);
  // The pass-through of a configuration without outputs.
  virtual void CopyInputsToOutputs(float** inputs, float** outputs, int32_t sampleFrames);
  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override;
  // Loads with every adapter's host notification off: no automation.
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override;
  // Added to the DSP object's latency wherever the initial delay is set.
  virtual int32_t GetExtraLatency() const { return 0; }

  // The I/O configuration that covers the negotiated channel counts with the
  // smallest surplus, or -1.
  int SelectIOConfiguration() const;
  // Refreshes the output parameters when due, sends their controller
  // messages to the host and publishes the output objects.
  void UpdateOutputs();
  // The internals' idle refresh and the 100 ms timer (message loop).
  void OnProcessingChanged();
  void OnTimer();

  Vexlo::Audio::Plugin::CAudioPluginInternals& GetInternals() { return internals_; }
  CVSTParamsAdapter& GetInputAdapters() { return *inputAdapters_; }
  CConstVSTParamsAdapter& GetOutputAdapters() { return *outputAdapters_; }
  int GetNegotiatedInputs() const { return inputCount_; }
  int GetNegotiatedOutputs() const { return outputCount_; }

 protected:
  // Runs the internals' main-thread service on the creating thread.
  void BeforeDispatch(int32_t opcode) override;
  void AfterHostCall() override;

 private:
  using MIDIEvents = Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent>;

  // Construction and set-up.
  void AllocateStreams();
  void SetUpProcessing(bool resetToDefaults, int32_t maxBlockSize, int inputs, int outputs);
  // Off the audio thread: the scratch buffers for the prepared block size.
  void PrepareScratch();
  int32_t CurrentLatency() const;
  void ReportLatency(int32_t latency);

  // sampleFrames of a host call, from sample start of it on: its MIDI is
  // the queue's window there (the call's first part also takes the events
  // before it, its last part the later ones, and empties the queue); the
  // events and transport are timed from the host call's start.
  void ProcessReplacingPart(float** inputs, float** outputs, int32_t sampleFrames, int32_t start,
                            bool firstPart, bool lastPart);
  // One part of a host block, at most the prepared size.
  void RunBlock(float** inputs, float** outputs, int32_t sampleFrames, int32_t offset,
                const MIDIEvents& midi, CVSTTransportInfo& transport);
  // The output refresh of one part; controller messages join the output
  // block, timed from the host block's start.
  void RefreshOutputs(int32_t offset);
  void AppendControllerMessage(const Vexlo::Audio::MIDI::CMIDIEvent& event, int32_t offset);
  void SendMIDIOutput();

  // Parameters.
  int InputParamCount() const;
  int OutputParamCount() const;
  CVSTParamAdapter* AdapterAt(int32_t index);
  bool IsOutputAutomated(int outputIndex) const;

  bool GetPinProperties(int32_t index, bool input, VST2::VstPinProperties& properties) const;

  Vexlo::Audio::Plugin::CAudioPluginInternals internals_;
  // Goes before the internals, which own the user interface it shows.
  std::unique_ptr<VSTPlugEditor> editor_;
  std::atomic<bool> bypass_{false};
  std::vector<Vexlo::Audio::DSP::CAudioStream> inputStreams_;
  std::vector<Vexlo::Audio::DSP::CAudioStream> outputStreams_;
  std::vector<Vexlo::Audio::DSP::CDynamicAudioStream> scratchStreams_;
  std::vector<float*> scratchPointers_;
  // Views of the caller's outputs while accumulating.
  std::vector<Vexlo::Audio::DSP::CAudioStream> accumulateStreams_;
  // The host's channel pointers moved to a part of a long block.
  std::vector<float*> partInputs_;
  std::vector<float*> partOutputs_;
  std::unique_ptr<CVSTParamsAdapter> inputAdapters_;
  std::unique_ptr<CConstVSTParamsAdapter> outputAdapters_;
  int inputCount_ = 0;
  int outputCount_ = 0;
  int inputArrangement_ = -1;
  int outputArrangement_ = -1;
  std::atomic<int32_t> ioChanged_{0};
  std::atomic<int32_t> tail_{0};
  int32_t preparedBlockSize_ = 0;
  CVSTMIDIOutputBlock midiOutput_;
  CVSTMIDIInput midiInput_;
  Vexlo::Audio::MIDI::CMIDIEvent inputEvent_;
  Vexlo::Audio::MIDI::CMIDIEvent outputEvent_;
  // The controller record of one batch of host events; a member, so that
  // the audio thread makes none.
  Vexlo::Audio::Plugin::CMIDICCMessage ccMessage_;
  Vexlo::Core::CCharString chunk_;
  Vexlo::Core::TCommand<CVSTPlug> processingChanged_;
  Vexlo::Core::TCommand<CVSTPlug> timer_;
  bool hostSendsTime_ = false;
  std::thread::id creatingThread_;
  bool inMainThreadService_ = false;
};

}  // namespace VexloExt::VSTPlugin
