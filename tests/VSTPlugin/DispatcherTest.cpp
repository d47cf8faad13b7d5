// The host's queries through the dispatcher and the answers behind them.

#include <cstring>
#include <string>

#include "Plugin/TestPropertyValues.h"
#include "VSTPlugin/VSTPluginTestSupport.h"
#include "VexloExt/VSTPlugin/VSTHostQueries.h"
#include "VexloExt/VSTPlugin/VSTText.h"

namespace VSTPluginTesting {
namespace {

using namespace VexloExt::VSTPlugin;

// The expected values are the digits with the dots dropped, filled up with zeros to four places:
// "1.74" and "1.7.4" both give 1740, and "2" gives 2000. An empty or null text gives 0.
TEST(VSTHostQueriesTest, VendorVersionFromVersionText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"1.74", 1740}, {"1.7.4", 1740}, {"1.05", 1050}, {"2", 2000}, {"", 0}, {nullptr, 0}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ComputeVendorVersion(text), expected) << (text != nullptr ? text : "null");
}

// The position is the edition's own category and the value is the VST2 one. Later tests lean on
// two entries: 10 gives 2, the synth category, and 14, the last, gives 0.
TEST(VSTHostQueriesTest, PlugCategoryTable) {
  const int32_t expected[] = {3, 4, 1, 4, 1, 1, 6, 6, 1, 0, 2, 11, 0, 0, 0};
  // The bound is the table's length, so a new category needs both changed, and the out-of-range
  // check for 15 below moves with them.
  for (int32_t category = 0; category < 15; ++category)
    EXPECT_EQ(MapPlugCategory(category), expected[category]) << category;
  EXPECT_EQ(MapPlugCategory(15), 0);
  EXPECT_EQ(MapPlugCategory(-1), 0);
}

// In VST2 an answer of 0 means that the tail is not told and 1 means no tail. A length of 0 must
// therefore become 1, while -1 becomes 0. Other lengths pass through as samples.
TEST(VSTHostQueriesTest, TailAsTheHostReadsIt) {
  EXPECT_EQ(TranslateTailSize(0), 1);
  EXPECT_EQ(TranslateTailSize(-1), 0);
  EXPECT_EQ(TranslateTailSize(4410), 4410);
}

// The match is exact and case matters: "bypass" is answered with 1, "Bypass" with 0. The second
// argument changes the answer for "hasCockosViewAsConfig".
TEST(VSTHostQueriesTest, CanDoAnswersExactlyTheEffectsCapabilities) {
  for (const char* text : {"sizeWindow", "conformsToWindowRules", "sendVstEvents",
                           "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
                           "receiveVstTimeInfo", "bypass"})
    EXPECT_EQ(AnswerCanDo(text, false), 1) << text;
  EXPECT_EQ(AnswerCanDo("hasCockosViewAsConfig", false), 0);
  // The unsigned literal keeps the value positive when widened to a 64-bit intptr_t. A signed
  // 32-bit step would fill the upper half with ones.
  EXPECT_EQ(AnswerCanDo("hasCockosViewAsConfig", true), static_cast<intptr_t>(0xbeef0000u));
  EXPECT_EQ(AnswerCanDo("offline", false), 0);
  EXPECT_EQ(AnswerCanDo("Bypass", false), 0);
  EXPECT_EQ(AnswerCanDo(nullptr, false), 0);
}

TEST(VSTTextTest, CutsAtCharacterBoundariesAndKeepsTheZero) {
  struct {
    const char* text;
    // The size of the destination including the closing zero: 24 leaves 23 bytes of text. So 21
    // letters and a two-byte character fit, while 22 letters and the same character lose it.
    int bytes;
    const char* expected;
  } cases[] = {
      {"Control 01", 24, "Control 01"},
      {"abcdefghijklmnopqrstuvwxyz", 24, "abcdefghijklmnopqrstuvw"},
      // "é" is two bytes: cut before it, not through it.
      {"abcdefghijklmnopqrstuv\xc3\xa9", 24, "abcdefghijklmnopqrstuv"},
      {"abcdefghijklmnopqrstu\xc3\xa9", 24, "abcdefghijklmnopqrstu\xc3\xa9"},
      // A three-byte character straddling the limit goes whole.
      {"abcdefghijklmnopqrstu\xe2\x82\xac", 24, "abcdefghijklmnopqrstu"},
      {nullptr, 24, ""},
      {"x", 1, ""},
  };
  for (const auto& c : cases) {
    char buffer[64];
    // Filled with a letter rather than zeros, so that a copy that forgets its closing zero fails
    // the comparison.
    std::memset(buffer, 'z', sizeof(buffer));
    CopyVSTText(buffer, c.text, c.bytes);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_LT(std::strlen(buffer), static_cast<size_t>(c.bytes));
  }
}

TEST_F(VSTPluginTest, NamesVersionCategoryAndPrograms) {
  EditionConfig().shortName = "A short name of forty characters, exactly";
  EditionConfig().productName =
      "A product name that is much longer than sixty-three characters, so it is cut";
  // The last entry of the category table, which maps to 0 as checked below.
  EditionConfig().category = 14;
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  // The limits of 32 and 64 bytes include the zero, leaving 31 and 63 characters. Both names are
  // plain ASCII, so cutting by bytes with substr agrees with cutting at character boundaries.
  EXPECT_EQ(DispatchText(effect, VST2::effGetEffectName),
            std::string(EditionConfig().shortName).substr(0, 31));
  EXPECT_EQ(DispatchText(effect, VST2::effGetProductString),
            std::string(EditionConfig().productName).substr(0, 63));
  EXPECT_EQ(DispatchText(effect, VST2::effGetVendorString), "Test Vendor");
  EXPECT_EQ(Dispatch(effect, VST2::effGetVendorVersion), 1740);
  EXPECT_EQ(Dispatch(effect, VST2::effGetPlugCategory), 0);
  EXPECT_EQ(DispatchText(effect, VST2::effGetProgramName), "User Program");
  char name[64] = {};
  // Index 3 gets the same name as the current program.
  EXPECT_EQ(Dispatch(effect, VST2::effGetProgramNameIndexed, 3, 1, name), 1);
  EXPECT_STREQ(name, "User Program");
  EXPECT_EQ(Dispatch(effect, VST2::effGetVstVersion), 2400);
}

TEST_F(VSTPluginTest, InstrumentCategoryIsSynth) {
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(Dispatch(effect, VST2::effGetPlugCategory), 2);
}

TEST_F(VSTPluginTest, TailMidiChannelsEventsAndCanDo) {
  // Set before the effect is created; the host then reads 0, as in the tail translation test.
  EditionConfig().tail = -1;
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(Dispatch(effect, VST2::effGetTailSize), 0);
  EXPECT_EQ(Dispatch(effect, VST2::effGetNumMidiInputChannels), 16);
  EXPECT_EQ(Dispatch(effect, VST2::effGetNumMidiOutputChannels), 16);
  CHostEvents events(1);
  EXPECT_EQ(Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List()), 1);
  // Writable arrays, because the dispatcher's pointer argument is a plain void* and a string
  // literal would not convert to it.
  char bypass[] = "bypass";
  char cockos[] = "hasCockosViewAsConfig";
  EXPECT_EQ(Dispatch(effect, VST2::effCanDo, 0, 0, bypass), 1);
  EXPECT_EQ(Dispatch(effect, VST2::effCanDo, 0, 0, cockos), 0);
  EXPECT_EQ(Dispatch(effect, VST2::effCanDo, 0, 0, nullptr), 0);
}

TEST_F(VSTPluginTest, BypassSetsParameterZeroWithoutAutomation) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  // Drops the calls made while starting, so that the count of automation calls below covers the
  // bypass alone.
  host.ClearCalls();
  EXPECT_EQ(Dispatch(effect, VST2::effSetBypass, 0, 1), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 1.0f);
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamDisplay, 0), "On");
  EXPECT_EQ(host.Count(VST2::audioMasterAutomate), 0);
  Dispatch(effect, VST2::effSetBypass, 0, 0);
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamDisplay, 0), "Off");
}

TEST_F(VSTPluginTest, ResumeAsksForMidi) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  // Exactly one request for a single start.
  EXPECT_EQ(host.Count(VST2::audioMasterWantMidi), 1);
}

// The two counters are loaded one after the other, so the difference is exact only while no other
// thread makes or destroys values.
int AliveValues() {
  using PluginTesting::CValueTracker;
  return CValueTracker::created.load() - CValueTracker::destroyed.load();
}

TEST_F(VSTPluginTest, DispatcherCallsFreeRetiredValuesOnTheCreatingThread) {
  EditionConfig().options.releaseCustomPropertiesOnGUIThread = true;
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  auto& properties = Plug(effect).GetInternals().GetInputCustomProperties();
  CHostBuffers buffers(effect, 64);
  buffers.in[0][0] = 0.5f;
  // Taken after the start, so that values the effect already holds are part of the baseline.
  const int alive = AliveValues();
  for (int i = 0; i < 4; ++i) {
    // The temporary is gone at the end of this statement, so it does not add to the counts
    // compared below. A block runs after each new value, so that the processing side meets every
    // one of them.
    properties.GetFactory(0).SetValue(PluginTesting::CTestPropertyValue(i));
    buffers.Process(effect, 64);
  }
  // More than one value above the baseline means that replaced ones are still waiting, and the
  // blocks have not freed them all.
  EXPECT_GT(AliveValues(), alive + 1);
  // Without a user interface, the host's idle call is where they go.
  Dispatch(effect, VST2::effEditIdle);
  // The idle call leaves a single value above the baseline, however many were set.
  EXPECT_EQ(AliveValues(), alive + 1);
}

}  // namespace
}  // namespace VSTPluginTesting
