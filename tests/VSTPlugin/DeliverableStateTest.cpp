// State chunks the built deliverables are given with a table that lacks its
// count: the MIDI routing table without "cCount", a parameter-mapping table
// without "mCount". Such a table is not read, and the property takes its
// default, both in what plays and in what is saved again.

#include <memory>
#include <string>

#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Serialization/Base64.h"
#include "VSTPlugin/DeliverableChunk.h"
#include "tools/VSTRender/RenderChunk.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

constexpr int kMappingTable = 64;
constexpr int kRoutingTable = 65;

// The chunk with the routing table's count attribute taken away.
std::string WithoutRoutingCount(const std::string& chunk) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* property = Parse(document, chunk) ? Property(document, kRoutingTable) : nullptr;
  tinyxml2::XMLElement* content = property != nullptr ? property->FirstChildElement() : nullptr;
  tinyxml2::XMLElement* table = content != nullptr ? content->FirstChildElement("connections") : nullptr;
  if (table == nullptr || table->FindAttribute("cCount") == nullptr) return std::string();
  table->DeleteAttribute("cCount");
  return Print(document);
}

// The chunk with a parameter-mapping table of one row in its property,
// stored with or without its count.
std::string WithMapping(const std::string& chunk, bool withCount) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* property = Parse(document, chunk) ? Property(document, kMappingTable) : nullptr;
  if (property == nullptr) return std::string();
  const std::string type = Vexlo::Audio::PluginHost::CParamsMappingTable::kClassId;
  const std::string contentName = "content" + type;
  const std::unique_ptr<char[]> content(Vexlo::Serialization::EncodeBase64(contentName.data(), contentName.size()));
  property->SetAttribute("type", type.c_str());
  property->DeleteChildren();
  tinyxml2::XMLElement* map = property->InsertNewChildElement(content.get())->InsertNewChildElement("map");
  if (withCount) map->SetAttribute("mCount", 1);
  tinyxml2::XMLElement* row = map->InsertNewChildElement("m0");
  row->SetAttribute("pluginPropIndex", 0);
  row->SetAttribute("paramIndex", 0);
  return Print(document);
}

// The first output channel of one block after a note-on at its start.
std::vector<float> PlayNote(VST2::AEffect* effect) {
  CHostEvents events(1);
  events.records[0].midiData[0] = static_cast<char>(0x90);
  events.records[0].midiData[1] = 60;
  events.records[0].midiData[2] = 100;
  Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
  CHostBuffers buffers(effect, 512);
  buffers.Process(effect, 512);
  return buffers.out[0];
}

double Energy(const std::vector<float>& samples) {
  double energy = 0.0;
  for (float sample : samples) energy += static_cast<double>(sample) * sample;
  return energy;
}

void CheckTablesWithoutCounts(const char* path) {
  SCOPED_TRACE(path);
  CTestHost host;
  CDeliverableModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  VST2::AEffect* fresh = module.Create();
  ASSERT_NE(fresh, nullptr);
  Start(fresh, 44100.0f, 512);
  // A synthesizer in slot 0, reached by the default routing from the host.
  const std::string withSynth = VSTRender::MakeChunkWithPlugin(fresh, "/usr/lib/vst/Kars-vst.so");
  ASSERT_FALSE(withSynth.empty());
  const std::string defaults = SavedState(fresh);

  {
    SCOPED_TRACE("tables that read");
    const std::string mapped = WithMapping(withSynth, true);
    VST2::AEffect* effect = Opened(module, mapped);
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(Energy(PlayNote(effect)), 1e-6);
    const std::string saved = SavedState(effect);
    EXPECT_EQ(PropertyText(saved, kMappingTable), PropertyText(mapped, kMappingTable));
    EXPECT_EQ(PropertyText(saved, kRoutingTable), PropertyText(defaults, kRoutingTable));
    module.CloseNow(effect);
  }
  const struct {
    const char* name;
    std::string chunk;
  } damaged[] = {
      {"routing without cCount", WithoutRoutingCount(withSynth)},
      {"mapping without mCount", WithMapping(withSynth, false)},
  };
  for (const auto& each : damaged) {
    SCOPED_TRACE(each.name);
    ASSERT_FALSE(each.chunk.empty());
    VST2::AEffect* effect = Opened(module, each.chunk);
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(Energy(PlayNote(effect)), 1e-6);
    const std::string saved = SavedState(effect);
    for (int index : {kMappingTable, kRoutingTable})
      EXPECT_EQ(PropertyText(saved, index), PropertyText(defaults, index)) << index;
    module.CloseNow(effect);
  }
}

TEST(DeliverableStateTest, InstrumentTablesWithoutCountsTakeTheirDefaults) {
  CheckTablesWithoutCounts(VEXLO_SYNTH_MODULE);
}

TEST(DeliverableStateTest, EffectTablesWithoutCountsTakeTheirDefaults) {
  CheckTablesWithoutCounts(VEXLO_EFFECT_MODULE);
}

}  // namespace
}  // namespace VSTPluginTesting
