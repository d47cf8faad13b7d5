// State chunks: the framing of the "Preset" text and what a load changes.

#include <cstring>
#include <string>

#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

// Copies the bytes, closing zero included, out of the effect's buffer. A result of zero or less,
// or a null pointer, gives an empty string, while size still receives the raw return value.
std::string GetChunk(VST2::AEffect* effect, bool preset, intptr_t* size = nullptr) {
  void* data = nullptr;
  const intptr_t bytes = Dispatch(effect, VST2::effGetChunk, preset ? 1 : 0, 0, &data);
  if (size != nullptr) *size = bytes;
  if (bytes <= 0 || data == nullptr) return std::string();
  return std::string(static_cast<const char*>(data), static_cast<size_t>(bytes));
}

// Takes the string by value because the dispatcher needs a writable pointer. The length passed
// includes a closing zero only if the string holds one.
intptr_t SetChunk(VST2::AEffect* effect, std::string bytes) {
  return Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(bytes.size()), bytes.data());
}

TEST_F(VSTPluginTest, ChunkIsCompactPresetTextWithItsZero) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  intptr_t size = 0;
  const std::string chunk = GetChunk(effect, false, &size);
  ASSERT_GT(size, 1);
  EXPECT_EQ(chunk.back(), '\0');
  // Equality with strlen plus one also shows that no zero sits inside the text.
  EXPECT_EQ(static_cast<size_t>(size), std::strlen(chunk.c_str()) + 1);
  EXPECT_EQ(chunk.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Preset", 0), 0u) << chunk;
  EXPECT_EQ(chunk.find('\n'), std::string::npos);
  EXPECT_EQ(GetChunk(effect, true), chunk);
}

TEST_F(VSTPluginTest, ChunkRestoresAFreshInstanceWithoutAutomation) {
  VST2::AEffect* source = CreateStarted();
  ASSERT_NE(source, nullptr);
  source->setParameter(source, 1, 0.3f);
  source->setParameter(source, 0, 1.0f);
  const std::string chunk = GetChunk(source, false);

  VST2::AEffect* target = CreateStarted();
  ASSERT_NE(target, nullptr);
  // Cleared after creation, so the count below covers only the load and the reads that follow it.
  host.ClearCalls();
  EXPECT_EQ(SetChunk(target, chunk), 1);
  EXPECT_FLOAT_EQ(target->getParameter(target, 1), 0.3f);
  EXPECT_FLOAT_EQ(target->getParameter(target, 0), 1.0f);
  EXPECT_EQ(DispatchText(target, VST2::effGetParamDisplay, 0), "On");
  EXPECT_EQ(host.Count(VST2::audioMasterAutomate), 0);
  EXPECT_EQ(GetChunk(target, false), chunk);
}

TEST_F(VSTPluginTest, ForeignRootWithStateIsAccepted) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  effect->setParameter(effect, 1, 0.8f);
  std::string chunk = GetChunk(effect, false);
  // Moves the value away from the saved 0.8, so that only the load can bring it back.
  effect->setParameter(effect, 1, 0.2f);
  const size_t open = chunk.find("<Preset");
  chunk.replace(open, 7, "<Other");
  const size_t close = chunk.rfind("</Preset>");
  // A self-closing root has no end tag, hence the check before replacing.
  if (close != std::string::npos) chunk.replace(close, 9, "</Other>");
  EXPECT_EQ(SetChunk(effect, chunk), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.8f);
}

TEST_F(VSTPluginTest, BadChunksAnswerZeroAndChangeNothing) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  const std::string good = GetChunk(effect, false);
  // Set after the good chunk was taken, so wrongly accepting the copy without its zero would put
  // the earlier value back and show.
  effect->setParameter(effect, 1, 0.9f);
  const std::string withoutZero = good.substr(0, good.size() - 1);
  // The explicit lengths take in the literal's own terminator, 7 characters plus 1 in the third
  // case, so those texts fail for their content and not for a missing zero.
  const std::string cases[] = {
      std::string(),                                   // size 0
      withoutZero,                                     // the zero missing
      std::string("<Preset", 8),                       // not well-formed
      std::string("<Preset/>", 10),                    // no state in it
      std::string("<?xml version=\"1.0\"?><x><y/></x>", 33),  // a foreign document
      std::string("\0", 1),
  };
  for (const std::string& chunk : cases) {
    EXPECT_EQ(SetChunk(effect, chunk), 0) << chunk;
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.9f) << chunk;
  }
  // A null pointer must be refused even though the size claims 10 bytes.
  EXPECT_EQ(Dispatch(effect, VST2::effSetChunk, 0, 10, nullptr), 0);
}

TEST_F(VSTPluginTest, ResumeReleasesTheLastChunk) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  const std::string before = GetChunk(effect, false);
  // Switches the effect off and on again; the chunk asked for afterwards must be built anew with
  // the same bytes.
  Dispatch(effect, VST2::effMainsChanged, 0, 0);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);
  EXPECT_EQ(GetChunk(effect, false), before);
}

}  // namespace
}  // namespace VSTPluginTesting
