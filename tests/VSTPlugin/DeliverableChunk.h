#pragma once
// The state chunks of the built deliverables as a host handles them: saved,
// given to a new instance as a song opens, and read as a document whose
// custom properties (the slots and tables) can be compared one by one.

#include <tinyxml2.h>

#include <string>

#include <gtest/gtest.h>

#include "VSTPlugin/DeliverableModule.h"

namespace VSTPluginTesting {

inline std::string SavedState(VST2::AEffect* effect) {
  void* data = nullptr;
  const intptr_t size = Dispatch(effect, VST2::effGetChunk, 0, 0, &data);
  return size > 0 && data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                                     : std::string();
}

// A stopped instance given the chunk, then started, as a host opens a song.
inline VST2::AEffect* Opened(CDeliverableModule& module, std::string chunk, int blockSize = 512) {
  VST2::AEffect* effect = module.Create();
  if (effect == nullptr) return nullptr;
  Dispatch(effect, VST2::effOpen);
  Dispatch(effect, VST2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  Dispatch(effect, VST2::effSetBlockSize, 0, blockSize);
  EXPECT_EQ(Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()), 1);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);
  return effect;
}

inline tinyxml2::XMLElement* Property(tinyxml2::XMLDocument& document, int index) {
  tinyxml2::XMLElement* root = document.RootElement();
  tinyxml2::XMLElement* properties = root != nullptr ? root->FirstChildElement("inputCustomProperties") : nullptr;
  return properties != nullptr ? properties->FirstChildElement(("obj" + std::to_string(index)).c_str()) : nullptr;
}

// The chunk (with its closing zero) as a document, and back.
inline bool Parse(tinyxml2::XMLDocument& document, const std::string& chunk) {
  return !chunk.empty() && document.Parse(chunk.data(), chunk.size() - 1) == tinyxml2::XML_SUCCESS;
}
inline std::string Print(const tinyxml2::XMLNode& node) {
  tinyxml2::XMLPrinter printer(nullptr, true);
  node.Accept(&printer);
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize()));
}

// The stored form of custom property index.
inline std::string PropertyText(const std::string& chunk, int index) {
  tinyxml2::XMLDocument document;
  const tinyxml2::XMLElement* property = Parse(document, chunk) ? Property(document, index) : nullptr;
  return property != nullptr ? Print(*property) : std::string();
}

}  // namespace VSTPluginTesting
