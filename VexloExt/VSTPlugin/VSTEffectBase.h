#pragma once
// The plug-in side of the VST 2 interface: the effect record a host sees, the
// static entries it calls through, the dispatcher that turns operation codes
// into virtual calls, and the calls the plug-in makes into its host. A
// format wrapper derives from it and overrides what it implements; the rest
// answers as a plain effect does.

#include <atomic>
#include <cstdint>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"

namespace VexloExt::VSTPlugin {

namespace VST2 = Platform::VST2;

class CVSTEffectBase {
 public:
  // The interface version this side implements (effGetVstVersion).
  static constexpr int32_t kVSTVersion = 2400;

  CVSTEffectBase(VST2::HostCallbackFunction host, int32_t programs, int32_t params);
  CVSTEffectBase(const CVSTEffectBase&) = delete;
  CVSTEffectBase& operator=(const CVSTEffectBase&) = delete;
  virtual ~CVSTEffectBase();

  VST2::AEffect* getAeffect() { return &effect_; }

  // The host's dispatcher calls; effClose deletes the object.
  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float opt);

  // --- Life cycle ----------------------------------------------------------
  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  // Asks the host for MIDI.
  virtual void resume();
  virtual void setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
  virtual void setBlockSize(int32_t blockSize) { blockSize_ = blockSize; }

  // --- Processing and parameters -------------------------------------------
  virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;
  // The record's accumulating entry: adds to the outputs. Nothing by default.
  virtual void process(float**, float**, int32_t) {}
  virtual void setParameter(int32_t, float) {}
  virtual float getParameter(int32_t) { return 0.0f; }
  // setParameter, then the host's audioMasterAutomate.
  virtual void setParameterAutomated(int32_t index, float value);

  // --- Programs, names and state -------------------------------------------
  virtual void setProgram(int32_t program) { currentProgram_ = program; }
  virtual void setProgramName(char*) {}
  virtual void getProgramName(char* name);
  virtual void getParameterLabel(int32_t, char* label);
  virtual void getParameterDisplay(int32_t, char* text);
  virtual void getParameterName(int32_t, char* text);
  virtual int32_t getChunk(void** data, bool isPreset);
  virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset);
  virtual bool canParameterBeAutomated(int32_t) { return true; }
  virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);

  // --- Pins and channels ---------------------------------------------------
  virtual bool getInputProperties(int32_t, VST2::VstPinProperties*) { return false; }
  virtual bool getOutputProperties(int32_t, VST2::VstPinProperties*) { return false; }
  virtual bool setSpeakerArrangement(VST2::VstSpeakerArrangement*,
                                     VST2::VstSpeakerArrangement*) {
    return false;
  }
  virtual bool setBypass(bool) { return false; }
  virtual int32_t getNumMidiInputChannels() { return 0; }
  virtual int32_t getNumMidiOutputChannels() { return 0; }
  virtual int32_t processEvents(VST2::VstEvents*) { return 0; }

  // --- Queries -------------------------------------------------------------
  virtual int32_t getGetTailSize() { return 0; }
  virtual bool getEffectName(char*) { return false; }
  virtual bool getVendorString(char*) { return false; }
  virtual bool getProductString(char*) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual intptr_t canDo(const char*) { return 0; }
  virtual int32_t getPlugCategory() { return 0; }

  // --- Editor (none unless a derived class offers one) ----------------------
  virtual intptr_t editGetRect(VST2::ERect** rect);
  virtual intptr_t editOpen(void*) { return 0; }
  virtual void editClose() {}
  // effEditIdle, and effIdle of older hosts.
  virtual void editIdle() {}

  // --- Calls into the host -------------------------------------------------
  intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  // The host's raw answer to audioMasterCanDo.
  intptr_t canHostDo(const char* text);
  // Null when the host gives none.
  VST2::VstTimeInfo* getTimeInfo(int32_t filter);
  bool sendVstEventsToHost(VST2::VstEvents* events);
  bool ioChanged();
  // Asks the host to fit its editor window to the size.
  bool sizeWindow(int32_t width, int32_t height);
  bool beginEdit(int32_t index);
  bool endEdit(int32_t index);

  // --- The record ----------------------------------------------------------
  void setUniqueID(int32_t id) { effect_.uniqueID = id; }
  void setNumInputs(int32_t inputs) { effect_.numInputs = inputs; }
  void setNumOutputs(int32_t outputs) { effect_.numOutputs = outputs; }
  void setNumPrograms(int32_t programs) { effect_.numPrograms = programs; }
  void canProcessReplacing(bool state) { SetFlag(VST2::effFlagsCanReplacing, state); }
  void isSynth(bool state) { SetFlag(VST2::effFlagsIsSynth, state); }
  void programsAreChunks(bool state) { SetFlag(VST2::effFlagsProgramChunks, state); }
  void hasEditor(bool state) { SetFlag(VST2::effFlagsHasEditor, state); }
  // The host may read the delay while the audio thread changes it.
  void setInitialDelay(int32_t delay);
  int32_t getInitialDelay() const;

  float getSampleRate() const { return sampleRate_; }
  int32_t getBlockSize() const { return blockSize_; }
  int32_t getProgram() const { return currentProgram_; }

 protected:
  // Run before every dispatcher call but effClose, on the calling thread.
  virtual void BeforeDispatch(int32_t) {}
  // Run after every call of the host but effClose and getParameter, on the
  // calling thread (the audio thread's blocks included).
  virtual void AfterHostCall() {}

 private:
  static intptr_t DispatchEntry(VST2::AEffect* effect, int32_t opcode, int32_t index,
                                intptr_t value, void* ptr, float opt);
  static void ProcessEntry(VST2::AEffect* effect, float** inputs, float** outputs,
                           int32_t sampleFrames);
  static void AccumulateEntry(VST2::AEffect* effect, float** inputs, float** outputs,
                              int32_t sampleFrames);
  static void SetParameterEntry(VST2::AEffect* effect, int32_t index, float value);
  static float GetParameterEntry(VST2::AEffect* effect, int32_t index);
  static CVSTEffectBase* From(VST2::AEffect* effect);

  void SetFlag(int32_t flag, bool state);

  VST2::AEffect effect_;
  VST2::HostCallbackFunction host_;
  float sampleRate_ = 44100.0f;
  int32_t blockSize_ = 1024;
  int32_t currentProgram_ = 0;
};

}  // namespace VexloExt::VSTPlugin
