/*
 * Writes values and nested objects through a data stream that keeps them in an INI document, then
 * checks the held document, the saved file or what is read back. An object becomes a section named
 * by the path of object names joined with slashes, and plain values become keys in the section of
 * their object. The tests describe objects as pairs of write and read functions, which the stream
 * calls with a stream for that object. A number that cannot be read leaves the caller's variable
 * alone, and texts and blocks handed out by a read belong to the caller, who must free them with
 * delete[].
 */
#include "Vexlo/Serialization/IniDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "TestSupport/FnSerializable.h"
#include "TestSupport/ScopedLocale.h"
#include "TestSupport/TempFolder.h"

namespace {

using Vexlo::Serialization::CIniBaseDataObject;
using Vexlo::Serialization::CIniDataObject;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::IWriteDataStream;

std::string ReadText(const IReadDataStream& stream, const char* name) {
  char* text = nullptr;
  // The two markers tell a text that is simply missing from a failed read that still set the
  // pointer, which the caller would not know to free.
  if (!stream.ReadString(name, text)) return text ? "<handed out on failure>" : "<absent>";
  std::string result(text);
  delete[] text;
  return result;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Asks the document itself and not the stream, because HasValue also reports an object that exists
// only through its nested sections.
bool HasSection(const CIniDataObject& ini, const char* section) {
  return ini.GetHeld().GetSection(section) != nullptr;
}

// The layout of the example: Settings with count, Settings/audio with gain,
// Settings/audio/meter with on.
void WriteSettings(CIniDataObject& ini) {
  const FnSerializable meter([](IWriteDataStream& s) { return s.WriteBool("on", true); });
  // The nested object is captured by reference, which is enough because WriteObject calls the
  // function before it returns. The && passes a failed inner write on as the result of the outer
  // one.
  const FnSerializable audio([&meter](IWriteDataStream& s) {
    return s.WriteDouble("gain", 0.5) && s.WriteObject("meter", meter);
  });
  EXPECT_TRUE(ini.WriteInt("count", 4));
  EXPECT_TRUE(ini.WriteObject("audio", audio));
}

TEST(IniDataObject, NestedObjectsBecomeSectionsThatSurviveAFile) {
  TempFolder folder;
  const std::string path = folder / "settings.ini";
  {
    CIniDataObject ini("Settings");
    WriteSettings(ini);
    ASSERT_TRUE(ini.SaveFile(path.c_str()));
  }
  const std::string text = FileText(path);
  EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Settings/audio]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Settings/audio/meter]"), std::string::npos) << text;

  // Section and key names are found whatever the case of their letters.
  CIniDataObject loaded("SETTINGS");
  ASSERT_TRUE(loaded.LoadFile(path.c_str()));
  int32_t count = 0;
  EXPECT_TRUE(loaded.ReadInt("Count", count));
  EXPECT_EQ(count, 4);
  double gain = 0;
  bool on = false;
  // The objects used for loading have no write function; only their read side is called.
  FnSerializable meter(nullptr, [&on](const IReadDataStream& s) { return s.ReadBool("ON", on); });
  FnSerializable audio(nullptr, [&](const IReadDataStream& s) {
    return s.ReadDouble("gain", gain) && s.ReadObject("Meter", meter);
  });
  EXPECT_TRUE(loaded.ReadObject("AUDIO", audio));
  EXPECT_EQ(gain, 0.5);
  EXPECT_TRUE(on);
}

TEST(IniDataObject, TextsAreStoredWithCharacterReferencesAndReadBackExactly) {
  struct Case {
    const char* text;
    const char* stored;
    const char* readBack;
  };
  // Line breaks, tabs and markup characters are stored as references. A space becomes one only at
  // the ends of the text: "  padded " gets two in front and one behind, while the space in "in
  // side" stays as it is.
  const Case cases[] = {
      {"two\nlines", "two&#x0A;lines", "two\nlines"},
      {"tab\tand <&>\"'", "tab&#x09;and &lt;&amp;&gt;&quot;&apos;", "tab\tand <&>\"'"},
      // A reference already in the text is kept, so it reads back decoded.
      {"&#x41;", "&#x41;", "A"},
      // The document trims values when loading: outer spaces are references.
      {"  padded ", "&#x20;&#x20;padded&#x20;", "  padded "},
      {"   ", "&#x20;&#x20;&#x20;", "   "},
      {"in side", "in side", "in side"},
      {"", "", ""},
  };
  TempFolder folder;
  const std::string path = folder / "texts.ini";
  CIniDataObject ini("Root");
  for (const Case& c : cases) {
    ASSERT_TRUE(ini.WriteString("text", c.text));
    // The references are already in the held document before anything is saved, so the conversion
    // belongs to WriteString and not to SaveFile.
    EXPECT_STREQ(ini.GetHeld().GetValue("Root", "text"), c.stored) << c.text;
    ASSERT_TRUE(ini.SaveFile(path.c_str()));
    // A fresh object is loaded, so the text really comes from the file and not from what ini still
    // holds.
    CIniDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(ReadText(loaded, "text"), c.readBack) << c.text;
  }
  // A null text is stored as an empty one: reading it succeeds and gives "", not the marker for an
  // absent value.
  EXPECT_TRUE(ini.WriteString("null", nullptr));
  EXPECT_EQ(ReadText(ini, "null"), "");
}

TEST(IniDataObject, NumbersRoundTripExactlyInAnyLocale) {
  // This locale writes a decimal comma, so number formatting or parsing that followed it would
  // produce or expect 0,5 where the file needs 0.5.
  ScopedLocale commaDecimal("de_DE.UTF-8");
  TempFolder folder;
  const std::string path = folder / "numbers.ini";
  // The smallest positive double; it would come back as 0 if the text or the parser lost it.
  const double tiny = std::numeric_limits<double>::denorm_min();
  {
    CIniDataObject ini("Numbers");
    ini.WriteDouble("third", 1.0 / 3.0);
    ini.WriteDouble("tiny", tiny);
    ini.WriteFloat("ratio", 0.1f);
    ini.WriteInt("min", std::numeric_limits<int32_t>::min());
    ini.WriteInt64("big", std::numeric_limits<int64_t>::max());
    ini.WriteBool("flag", false);
    // 0.1f is really 0.100000001490116..., stored here with 11 significant digits. Nine are enough
    // to identify a float, so it reads back unchanged.
    EXPECT_STREQ(ini.GetHeld().GetValue("Numbers", "ratio"), "0.10000000149");
    ASSERT_TRUE(ini.SaveFile(path.c_str()));
  }
  CIniDataObject ini("Numbers");
  ASSERT_TRUE(ini.LoadFile(path.c_str()));
  double third = 0, tinyRead = 0;
  float ratio = 0;
  int32_t minimum = 0;
  int64_t big = 0;
  // Starts as the opposite of the stored value, so a read that changed nothing would be noticed.
  bool flag = true;
  EXPECT_TRUE(ini.ReadDouble("third", third) && ini.ReadDouble("tiny", tinyRead) &&
              ini.ReadFloat("ratio", ratio) && ini.ReadInt("min", minimum) &&
              ini.ReadInt64("big", big) && ini.ReadBool("flag", flag));
  EXPECT_EQ(third, 1.0 / 3.0);
  EXPECT_EQ(tinyRead, tiny);
  EXPECT_EQ(ratio, 0.1f);
  EXPECT_EQ(minimum, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(flag);
}

TEST(IniDataObject, MissingOrDamagedNumbersFailAndKeepTheVariable) {
  CIniDataObject ini("Root");
  ini.WriteString("word", "true");
  ini.WriteString("huge", "99999999999");
  ini.WriteString("prefix", "12px");
  int32_t value = 7;
  bool flag = false;
  // Four ways to fail: no such key, the word true where a bool is expected, 99999999999, which is
  // above the int32 maximum of 2147483647, and a text without digits. Neither variable may change,
  // so value is still 7 afterwards.
  EXPECT_FALSE(ini.ReadInt("absent", value));
  EXPECT_FALSE(ini.ReadBool("word", flag));
  EXPECT_FALSE(ini.ReadInt("huge", value));
  EXPECT_FALSE(ini.ReadInt("word", value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(flag);
  // Leading digits are enough, and what follows them is ignored: "12px" reads as 12.
  EXPECT_TRUE(ini.ReadInt("prefix", value));
  EXPECT_EQ(value, 12);
  // A missing text hands out no pointer at all.
  EXPECT_EQ(ReadText(ini, "absent"), "<absent>");
}

TEST(IniDataObject, ByteBlocksAreBase64) {
  const unsigned char block[] = {0, 1, 2, 250, 255};
  CIniDataObject ini("Root");
  ASSERT_TRUE(ini.WriteData("block", block, sizeof block));
  // Five bytes make one full group of three and a rest of two, so eight characters with one = as
  // padding.
  EXPECT_STREQ(ini.GetHeld().GetValue("Root", "block"), "AAEC+v8=");

  void* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ini.ReadData("block", data, size));
  ASSERT_EQ(size, sizeof block);
  EXPECT_EQ(std::memcmp(data, block, size), 0);
  // ReadData allocates the block and the caller frees it. The cast back is needed because deleting
  // through a void pointer is undefined.
  delete[] static_cast<unsigned char*>(data);

  unsigned char buffer[8] = {};
  size = 0;
  // A null buffer turns the call into a size query: it succeeds and sets size to the 5 bytes
  // needed.
  EXPECT_TRUE(ini.ReadDataInto("block", nullptr, size));
  EXPECT_EQ(size, sizeof block);
  size = 2;
  // Two bytes are too few, so the call fails but still reports the 5 that are needed, and the
  // caller can retry with a larger buffer.
  EXPECT_FALSE(ini.ReadDataInto("block", buffer, size));
  EXPECT_EQ(size, sizeof block);
  // On entry size is the capacity, 8, and on return the length of the block, 5.
  size = sizeof buffer;
  EXPECT_TRUE(ini.ReadDataInto("block", buffer, size));
  EXPECT_EQ(size, sizeof block);
  EXPECT_EQ(std::memcmp(buffer, block, size), 0);

  // A text of the wrong length is no block.
  ini.WriteString("broken", "abc");
  data = nullptr;
  // The size may also be an int. It starts at -1, so the 0 expected for the empty block below must
  // have been written by the read.
  int intSize = -1;
  EXPECT_FALSE(ini.ReadData("broken", data, intSize));
  EXPECT_EQ(data, nullptr);
  size = sizeof buffer;
  EXPECT_FALSE(ini.ReadDataInto("broken", buffer, size));

  // An empty block is a stored value: reading it succeeds with size 0, unlike reading a missing or
  // broken one.
  ASSERT_TRUE(ini.WriteData("empty", nullptr, 0));
  EXPECT_TRUE(ini.ReadData("empty", data, intSize));
  EXPECT_EQ(intSize, 0);
  // Correct whether the empty block gave a pointer or null, since delete[] on null does nothing.
  delete[] static_cast<unsigned char*>(data);
}

TEST(IniDataObject, ObjectsAndPlainValuesReplaceEachOther) {
  CIniDataObject ini("Root");
  const FnSerializable child([](IWriteDataStream& s) { return s.WriteInt("x", 1); });

  ini.WriteString("item", "plain");
  // A name stands for either a value or an object. Writing the object removes the key from Root
  // and creates the section Root/item; the plain text written later removes that section again.
  ASSERT_TRUE(ini.WriteObject("item", child));
  EXPECT_EQ(ini.GetHeld().GetValue("Root", "item"), nullptr);
  EXPECT_TRUE(HasSection(ini, "Root/item"));
  EXPECT_TRUE(ini.HasValue("item"));

  ini.WriteString("item", "plain again");
  EXPECT_FALSE(HasSection(ini, "Root/item"));
  EXPECT_EQ(ReadText(ini, "item"), "plain again");

  EXPECT_TRUE(ini.RemoveValue("item"));
  EXPECT_FALSE(ini.HasValue("item"));
}

TEST(IniDataObject, RewritingAnObjectLeavesNothingOfItsEarlierContent) {
  CIniDataObject ini("Root");
  const FnSerializable inner([](IWriteDataStream& s) { return s.WriteInt("deep", 1); });
  const FnSerializable full([&inner](IWriteDataStream& s) {
    return s.WriteInt("a", 1) && s.WriteObject("inner", inner);
  });
  const FnSerializable reduced([](IWriteDataStream& s) { return s.WriteInt("b", 2); });
  ASSERT_TRUE(ini.WriteObject("obj", full));
  // The second write has to drop key a and the nested section inner before it adds b, or a reader
  // would see a mixture of both versions.
  ASSERT_TRUE(ini.WriteObject("obj", reduced));

  EXPECT_FALSE(HasSection(ini, "Root/obj/inner"));
  int32_t value = 0;
  // Starts as true, so the test also fails if the read function is never called.
  bool innerFound = true;
  FnSerializable reader(nullptr, [&](const IReadDataStream& s) {
    FnSerializable any;
    innerFound = s.ReadObject("inner", any);
    // Succeeds only if a is gone and b is there. The failed read of a leaves value at 0, and b
    // then sets it to 2.
    return !s.ReadInt("a", value) && s.ReadInt("b", value);
  });
  EXPECT_TRUE(ini.ReadObject("obj", reader));
  EXPECT_FALSE(innerFound);
  EXPECT_EQ(value, 2);
}

TEST(IniDataObject, ClearRemovesTheObjectAndItsNestedSectionsOnly) {
  CIniDataObject ini("Root");
  const FnSerializable leaf([](IWriteDataStream& s) { return s.WriteInt("v", 1); });
  const FnSerializable branch([&leaf](IWriteDataStream& s) {
    return s.WriteInt("v", 1) && s.WriteObject("meter", leaf);
  });
  ini.WriteInt("kept", 1);
  ini.WriteObject("audio", branch);
  // The section name Root/audioX starts with Root/audio but is not nested in it. Clearing must
  // look for the slash after the name and not just for a common beginning.
  ini.WriteObject("audioX", leaf);
  ini.WriteObject("other", leaf);

  // A second stream on the document that ini holds, so its Clear shows up in ini. The names differ
  // in case from the written ones and must still match.
  CIniBaseDataObject audio("root", "AUDIO", &ini.GetHeld());
  audio.Clear();
  EXPECT_FALSE(HasSection(ini, "Root/audio"));
  EXPECT_FALSE(HasSection(ini, "Root/audio/meter"));
  EXPECT_TRUE(HasSection(ini, "Root/audioX"));
  EXPECT_TRUE(HasSection(ini, "Root/other"));
  EXPECT_TRUE(ini.HasValue("kept"));

  // Clearing the root object takes all sections below it as well, including the ones that survived
  // the clearing of audio.
  ini.Clear();
  EXPECT_FALSE(HasSection(ini, "Root"));
  EXPECT_FALSE(HasSection(ini, "Root/audioX"));
}

TEST(IniDataObject, ObjectsAreFoundThroughTheirOwnOrTheirNestedSections) {
  CIniDataObject ini("Root");
  const FnSerializable silent;
  // An object that writes nothing is stored successfully but leaves neither a section nor a key,
  // so it cannot be found afterwards.
  EXPECT_TRUE(ini.WriteObject("silent", silent));
  FnSerializable reader;
  EXPECT_FALSE(ini.ReadObject("silent", reader));
  EXPECT_FALSE(ini.HasValue("silent"));

  // A wrapper that writes only a nested object has no section of its own.
  const FnSerializable leaf([](IWriteDataStream& s) { return s.WriteInt("v", 5); });
  const FnSerializable wrapper([&leaf](IWriteDataStream& s) { return s.WriteObject("leaf", leaf); });
  ASSERT_TRUE(ini.WriteObject("wrapper", wrapper));
  // Another name with a common beginning: it must not be taken for a part of wrapper, neither in
  // the search nor in the removal below.
  ini.WriteObject("wrapperX", leaf);
  EXPECT_FALSE(HasSection(ini, "Root/wrapper"));
  EXPECT_TRUE(ini.HasValue("wrapper"));
  int32_t value = 0;
  FnSerializable leafReader(nullptr, [&value](const IReadDataStream& s) { return s.ReadInt("v", value); });
  FnSerializable wrapperReader(nullptr, [&leafReader](const IReadDataStream& s) {
    return s.ReadObject("leaf", leafReader);
  });
  // The read passes through the wrapper to its leaf although the document has no section
  // Root/wrapper.
  EXPECT_TRUE(ini.ReadObject("wrapper", wrapperReader));
  EXPECT_EQ(value, 5);
  // Removal must reach the nested section Root/wrapper/leaf, since that is all there is of the
  // wrapper.
  ini.RemoveValue("wrapper");
  EXPECT_FALSE(ini.HasValue("wrapper"));
  EXPECT_TRUE(ini.HasValue("wrapperX"));
}

TEST(IniDataObject, FilesThatCannotBeOpenedFailAndLoadingReplacesTheRoot) {
  TempFolder folder;
  CIniDataObject ini("Root");
  EXPECT_FALSE(ini.LoadFile((folder / "missing.ini").c_str()));
  // Saving does not create missing folders; it fails.
  EXPECT_FALSE(ini.SaveFile((folder / "no/such/folder.ini").c_str()));
  EXPECT_EQ(ini.GetContext(), nullptr);
  EXPECT_FALSE(ini.IsIncremental());

  const std::string path = folder.Write("hand.ini", "[Root]\nfromFile = 3\n");
  // Exists only in memory. Loading replaces what Root held and does not merge with it, so this
  // value must be gone afterwards.
  ini.WriteInt("stale", 1);
  ASSERT_TRUE(ini.LoadFile(path.c_str()));
  EXPECT_FALSE(ini.HasValue("stale"));
  int32_t value = 0;
  EXPECT_TRUE(ini.ReadInt("fromfile", value));
  EXPECT_EQ(value, 3);
}

}  // namespace
