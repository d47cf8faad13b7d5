// State chunks: the whole plug-in as the compact XML text of a "Preset"
// document with its terminating zero, and the program names.

#include <cstring>

#include "Vexlo/Serialization/XMLDataObject.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTText.h"

namespace VexloExt::VSTPlugin {

namespace {

constexpr const char* kProgramName = "User Program";
constexpr const char* kRootName = "Preset";

}  // namespace

void CVSTPlug::getProgramName(char* name) { CopyVSTText(name, kProgramName, kParamTextBytes); }

bool CVSTPlug::getProgramNameIndexed(int32_t, int32_t, char* text) {
  CopyVSTText(text, kProgramName, kParamTextBytes);
  return true;
}

int32_t CVSTPlug::getChunk(void** data, bool) {
  chunk_.Clear(true);
  Vexlo::Serialization::CXmlDataObject document(kRootName);
  // A part that fails to write leaves the others: the host still gets what
  // was written rather than an empty state that would wipe the session.
  Serialize(document);
  char* text = nullptr;
  if (!document.Print(text) || text == nullptr) {
    delete[] text;
    *data = nullptr;
    return 0;
  }
  chunk_.Adopt(text);
  *data = chunk_.GetBuffer();
  return chunk_.GetLength() + 1;
}

int32_t CVSTPlug::setChunk(void* data, int32_t byteSize, bool) {
  if (data == nullptr || byteSize < 1) return 0;
  const char* text = static_cast<const char*>(data);
  // The chunk is a text with its zero; anything else is not ours.
  if (text[byteSize - 1] != '\0') return 0;
  Vexlo::Serialization::CXmlDataObject document(kRootName);
  if (!document.Parse(text, static_cast<size_t>(byteSize - 1))) return 0;
  return DeSerialize(document) ? 1 : 0;
}

bool CVSTPlug::Serialize(Vexlo::Serialization::IWriteDataStream& stream) const {
  return internals_.SerializeState(stream);
}

bool CVSTPlug::DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) {
  inputAdapters_->SetHostNotification(false);
  outputAdapters_->SetHostNotification(false);
  const bool loaded = internals_.DeSerializeState(stream);
  inputAdapters_->SetHostNotification(true);
  outputAdapters_->SetHostNotification(true);
  return loaded;
}

}  // namespace VexloExt::VSTPlugin
