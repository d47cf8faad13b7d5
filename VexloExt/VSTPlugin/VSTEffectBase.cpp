/*
 * Bridges the C function table of a VST 2 effect to the methods of a C++ object. The constructor
 * fills the AEffect record with static entry functions; each finds the object through the record
 * and forwards the call, and dispatcher turns opcodes into method calls with unpacked arguments.
 * Most entries finish with AfterHostCall. In the other direction, callHost is the one path to the
 * host, and the helpers near the end wrap it. The methods here with fixed answers are the fallback
 * behaviour.
 */
#include "VexloExt/VSTPlugin/VSTEffectBase.h"

#include <cstring>

#include "VexloExt/VSTPlugin/VSTText.h"

namespace VexloExt::VSTPlugin {

CVSTEffectBase::CVSTEffectBase(VST2::HostCallbackFunction host, int32_t programs,
                               int32_t params)
    : host_(host) {
  // Must come before the assignments below. Fields not set here, such as flags and initialDelay,
  // start at zero.
  std::memset(&effect_, 0, sizeof(effect_));
  effect_.magic = VST2::kEffectMagic;
  effect_.dispatcher = &CVSTEffectBase::DispatchEntry;
  effect_.process = &CVSTEffectBase::AccumulateEntry;
  effect_.setParameter = &CVSTEffectBase::SetParameterEntry;
  effect_.getParameter = &CVSTEffectBase::GetParameterEntry;
  effect_.processReplacing = &CVSTEffectBase::ProcessEntry;
  effect_.numPrograms = programs;
  effect_.numParams = params;
  effect_.numInputs = 1;
  effect_.numOutputs = 2;
  effect_.ioRatio = 1.0f;
  // Stored as a CVSTEffectBase pointer, the exact type From casts back to; a derived pointer
  // stored here could have a different address.
  effect_.object = this;
  effect_.version = 1;
}

CVSTEffectBase::~CVSTEffectBase() {
  // A host that calls in after effClose finds no object.
  effect_.object = nullptr;
}

// Null for a missing record or a cleared object field, so callers must test the result before
// using it.
CVSTEffectBase* CVSTEffectBase::From(VST2::AEffect* effect) {
  return effect != nullptr ? static_cast<CVSTEffectBase*>(effect->object) : nullptr;
}

intptr_t CVSTEffectBase::DispatchEntry(VST2::AEffect* effect, int32_t opcode, int32_t index,
                                       intptr_t value, void* ptr, float opt) {
  CVSTEffectBase* self = From(effect);
  if (self == nullptr) return 0;
  // Handled here and not in dispatcher because the object deletes itself: nothing may touch self
  // afterwards, so this path also skips BeforeDispatch and AfterHostCall.
  if (opcode == VST2::effClose) {
    self->close();
    delete self;
    return 1;
  }
  self->BeforeDispatch(opcode);
  const intptr_t result = self->dispatcher(opcode, index, value, ptr, opt);
  // The result is kept in a local so that this hook runs after the opcode's work but before the
  // host gets its answer.
  self->AfterHostCall();
  return result;
}

void CVSTEffectBase::ProcessEntry(VST2::AEffect* effect, float** inputs, float** outputs,
                                  int32_t sampleFrames) {
  if (CVSTEffectBase* self = From(effect)) {
    self->processReplacing(inputs, outputs, sampleFrames);
    self->AfterHostCall();
  }
}

// The older VST 2 audio call, in which process adds to what the output buffers hold, where
// processReplacing overwrites them.
void CVSTEffectBase::AccumulateEntry(VST2::AEffect* effect, float** inputs, float** outputs,
                                     int32_t sampleFrames) {
  if (CVSTEffectBase* self = From(effect)) {
    self->process(inputs, outputs, sampleFrames);
    self->AfterHostCall();
  }
}

void CVSTEffectBase::SetParameterEntry(VST2::AEffect* effect, int32_t index, float value) {
  if (CVSTEffectBase* self = From(effect)) {
    self->setParameter(index, value);
    self->AfterHostCall();
  }
}

// Unlike the setter, a read is not followed by AfterHostCall. Without an object the answer is 0.
float CVSTEffectBase::GetParameterEntry(VST2::AEffect* effect, int32_t index) {
  CVSTEffectBase* self = From(effect);
  return self != nullptr ? self->getParameter(index) : 0.0f;
}

// The meaning of index, value, ptr and opt changes with the opcode, so each case casts only what
// its opcode defines. Cases that write through ptr test it for null first. A result of 0 means
// either nothing to report or not supported.
intptr_t CVSTEffectBase::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case VST2::effOpen:
      open();
      return 0;
    case VST2::effSetProgram:
      setProgram(static_cast<int32_t>(value));
      return 0;
    case VST2::effGetProgram:
      return currentProgram_;
    case VST2::effSetProgramName:
      if (text != nullptr) setProgramName(text);
      return 0;
    case VST2::effGetProgramName:
      if (text != nullptr) getProgramName(text);
      return 0;
    case VST2::effGetParamLabel:
      if (text != nullptr) getParameterLabel(index, text);
      return 0;
    case VST2::effGetParamDisplay:
      if (text != nullptr) getParameterDisplay(index, text);
      return 0;
    case VST2::effGetParamName:
      if (text != nullptr) getParameterName(index, text);
      return 0;
    // The sample rate is the value that travels in the float argument; the block size below comes
    // in value.
    case VST2::effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case VST2::effSetBlockSize:
      setBlockSize(static_cast<int32_t>(value));
      return 0;
    // A nonzero value switches processing on, zero switches it off.
    case VST2::effMainsChanged:
      if (value != 0) resume();
      else suspend();
      return 0;
    case VST2::effEditGetRect:
      return ptr != nullptr ? editGetRect(static_cast<VST2::ERect**>(ptr)) : 0;
    case VST2::effEditOpen:
      return editOpen(ptr);
    case VST2::effEditClose:
      editClose();
      return 0;
    case VST2::effEditIdle:
    case VST2::effIdle:
      editIdle();
      return 0;
    // The method stores the address of its data through ptr and returns the size in bytes. A
    // nonzero index asks for the current program alone, zero for the whole bank.
    case VST2::effGetChunk:
      return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case VST2::effSetChunk:
      // Here value carries the byte count of the data at ptr, and index has the same meaning as
      // for effGetChunk.
      return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    case VST2::effProcessEvents:
      return ptr != nullptr ? processEvents(static_cast<VST2::VstEvents*>(ptr)) : 0;
    case VST2::effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    // In this opcode value is the category and index the program within it.
    case VST2::effGetProgramNameIndexed:
      return text != nullptr && getProgramNameIndexed(static_cast<int32_t>(value), index, text)
                 ? 1
                 : 0;
    case VST2::effGetInputProperties:
      return ptr != nullptr &&
                     getInputProperties(index, static_cast<VST2::VstPinProperties*>(ptr))
                 ? 1
                 : 0;
    case VST2::effGetOutputProperties:
      return ptr != nullptr &&
                     getOutputProperties(index, static_cast<VST2::VstPinProperties*>(ptr))
                 ? 1
                 : 0;
    case VST2::effGetPlugCategory:
      return getPlugCategory();
    case VST2::effSetSpeakerArrangement:
      // Two pointers are needed and ptr holds just one, so the input arrangement arrives as an
      // integer in value and the output arrangement in ptr. Both must be present.
      if (value == 0 || ptr == nullptr) return 0;
      return setSpeakerArrangement(reinterpret_cast<VST2::VstSpeakerArrangement*>(value),
                                   static_cast<VST2::VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case VST2::effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case VST2::effGetEffectName:
      return text != nullptr && getEffectName(text) ? 1 : 0;
    case VST2::effGetVendorString:
      return text != nullptr && getVendorString(text) ? 1 : 0;
    case VST2::effGetProductString:
      return text != nullptr && getProductString(text) ? 1 : 0;
    case VST2::effGetVendorVersion:
      return getVendorVersion();
    case VST2::effCanDo:
      return canDo(text);
    case VST2::effGetTailSize:
      return getGetTailSize();
    case VST2::effGetVstVersion:
      return kVSTVersion;
    case VST2::effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case VST2::effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    // Zero is how a VST 2 effect says that it does not know an opcode, so hosts may send newer
    // ones.
    default:
      return 0;
  }
}

// Runs at each effMainsChanged with a nonzero value, so the host is told again every time
// processing is switched on.
void CVSTEffectBase::resume() { callHost(VST2::audioMasterWantMidi, 0, 1); }

// For changes that start in the plug-in, such as a moved control. The value is set before the host
// is told, so a host that reads the parameter during the callback does not get the one from
// before.
void CVSTEffectBase::setParameterAutomated(int32_t index, float value) {
  setParameter(index, value);
  callHost(VST2::audioMasterAutomate, index, 0, nullptr, value);
}

// The host passes a buffer but no length, so kParamTextBytes bounds the copy here and in the three
// methods below.
void CVSTEffectBase::getProgramName(char* name) { CopyVSTText(name, "", kParamTextBytes); }

void CVSTEffectBase::getParameterLabel(int32_t, char* label) {
  CopyVSTText(label, "", kParamTextBytes);
}

void CVSTEffectBase::getParameterDisplay(int32_t, char* text) {
  CopyVSTText(text, "", kParamTextBytes);
}

void CVSTEffectBase::getParameterName(int32_t, char* text) {
  CopyVSTText(text, "", kParamTextBytes);
}

// A size of 0 means there is no data; the host's pointer is left unwritten.
int32_t CVSTEffectBase::getChunk(void**, bool) { return 0; }

int32_t CVSTEffectBase::setChunk(void*, int32_t, bool) { return 0; }

bool CVSTEffectBase::getProgramNameIndexed(int32_t, int32_t, char*) { return false; }

// Clears the host's pointer as well as answering 0, so a host that ignores the result does not
// follow a stale address. The caller has checked rect for null.
intptr_t CVSTEffectBase::editGetRect(VST2::ERect** rect) {
  *rect = nullptr;
  return 0;
}

// Passes the address of effect_, by which the host tells its instances apart. Without a callback
// it answers 0, which the wrappers below turn into false or a null pointer.
intptr_t CVSTEffectBase::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  return host_ != nullptr ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
}

// Returns the host's raw answer. By VST 2 convention a negative number is a definite no, so
// nonzero alone does not mean yes. The cast only fits the callback's non-const ptr.
intptr_t CVSTEffectBase::canHostDo(const char* text) {
  return callHost(VST2::audioMasterCanDo, 0, 0, const_cast<char*>(text));
}

// The filter, a mask of the wanted fields, goes in value, and the host returns an address as an
// integer. The record belongs to the host, and the result can be null.
VST2::VstTimeInfo* CVSTEffectBase::getTimeInfo(int32_t filter) {
  return reinterpret_cast<VST2::VstTimeInfo*>(callHost(VST2::audioMasterGetTime, 0, filter));
}

bool CVSTEffectBase::sendVstEventsToHost(VST2::VstEvents* events) {
  // Only an answer of exactly 1 counts as success, where the wrappers below accept any nonzero
  // value.
  return callHost(VST2::audioMasterProcessEvents, 0, 0, events) == 1;
}

bool CVSTEffectBase::sizeWindow(int32_t width, int32_t height) {
  return callHost(VST2::audioMasterSizeWindow, width, height) != 0;
}

bool CVSTEffectBase::ioChanged() { return callHost(VST2::audioMasterIOChanged) != 0; }

bool CVSTEffectBase::beginEdit(int32_t index) {
  return callHost(VST2::audioMasterBeginEdit, index) != 0;
}

bool CVSTEffectBase::endEdit(int32_t index) {
  return callHost(VST2::audioMasterEndEdit, index) != 0;
}

// The field stays a plain int32_t because the record's layout is fixed for the host; atomic_ref
// lets the plug-in's threads store and load it without a data race. Relaxed order suffices for the
// number alone and publishes no other data.
void CVSTEffectBase::setInitialDelay(int32_t delay) {
  std::atomic_ref<int32_t>(effect_.initialDelay).store(delay, std::memory_order_relaxed);
}

int32_t CVSTEffectBase::getInitialDelay() const {
  // The cast is there because atomic_ref is built on a non-const object; the load does not write.
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(effect_.initialDelay))
      .load(std::memory_order_relaxed);
}

// Changes only the bits in flag: clearing 4 in 5 leaves 1. This is a plain read, change and write,
// so calls must not overlap.
void CVSTEffectBase::SetFlag(int32_t flag, bool state) {
  if (state) effect_.flags |= flag;
  else effect_.flags &= ~flag;
}

}  // namespace VexloExt::VSTPlugin
