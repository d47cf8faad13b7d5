/*
 * Pins down how the XML data objects store values, read them back and fail. Tests write through
 * the stream interface, compare the printed document as exact text, and often parse that text into
 * a second object to read the values again. FnSerializable stands in for nested objects, with one
 * function for writing and one for reading. Several tests run under a locale with a decimal comma,
 * since the stored text must not depend on it. The last group does the same through files on disk.
 */
#include "Vexlo/Serialization/XMLDataObject.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "TestSupport/FnSerializable.h"
#include "TestSupport/ScopedLocale.h"

namespace {

using Vexlo::Serialization::CXmlBaseDataObject;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::IWriteDataStream;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Print hands over an array that the caller frees with delete[]. The "<null>" marker keeps a null
// result apart from the empty text that a document prints after a failed parse.
std::string Printed(const CXmlDataObject& object) {
  char* text = nullptr;
  EXPECT_TRUE(object.Print(text));
  std::string result = text ? text : "<null>";
  delete[] text;
  return result;
}

std::string Body(const CXmlDataObject& object) {
  const std::string text = Printed(object);
  // rfind with position 0 looks at the start alone, so this is a prefix test. Text without the
  // declaration is returned whole, which makes the comparison in the test fail visibly.
  return text.rfind(kDeclaration, 0) == 0 ? text.substr(std::strlen(kDeclaration)) : text;
}

bool ParseText(CXmlDataObject& object, const std::string& text) {
  return object.Parse(text.c_str(), text.size());
}

// Returns "<absent>" when the read fails, so that a missing value and an empty text give different
// results. The array from ReadString belongs to the caller and is freed here.
std::string ReadText(const IReadDataStream& stream, const char* name) {
  char* text = nullptr;
  if (!stream.ReadString(name, text)) return "<absent>";
  std::string result(text);
  delete[] text;
  return result;
}

// The document of the example: int, text, bool on the root, then a nested
// object with one double.
void WriteExample(CXmlDataObject& object) {
  const FnSerializable child([](IWriteDataStream& s) { return s.WriteDouble("ratio", 0.5); });
  EXPECT_TRUE(object.WriteInt("count", 4));
  EXPECT_TRUE(object.WriteString("label", "Init"));
  EXPECT_TRUE(object.WriteBool("enabled", true));
  EXPECT_TRUE(object.WriteObject("child", child));
}

TEST(XMLDataObjectTest, NestedObjectExampleIsExactInEveryLocale) {
  // The German locale has a comma as decimal separator, so a ratio formatted through the current
  // locale would appear as "0,5" and break the comparison.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ScopedLocale scoped(locale);
    CXmlDataObject object("Root");
    WriteExample(object);
    EXPECT_EQ(Printed(object), std::string(kDeclaration) +
                                   "<Root count=\"4\" label=\"Init\" enabled=\"1\">"
                                   "<child ratio=\"0.5\"/></Root>")
        << locale;
  }
}

TEST(XMLDataObjectTest, FreshDocumentPrintsDeclarationAndEmptyRoot) {
  EXPECT_EQ(Printed(CXmlDataObject("Preset")), std::string(kDeclaration) + "<Preset/>");
}

TEST(XMLDataObjectTest, NumbersAreWrittenInTheCLocale) {
  ScopedLocale comma("de_DE.UTF-8");
  CXmlDataObject object("R");
  // Floats get up to 11 significant digits and doubles up to 20, with trailing zeros dropped. That
  // is more than the 9 and 17 digits needed to get the same value back, and it explains the odd
  // tails such as 0.10000000149 for 0.1f.
  const struct {
    std::function<void()> write;
    const char* text;
  } cases[] = {
      {[&] { object.WriteBool("v", true); }, "1"},
      {[&] { object.WriteBool("v", false); }, "0"},
      {[&] { object.WriteInt("v", -12); }, "-12"},
      {[&] { object.WriteInt64("v", int64_t{4294967296}); }, "4294967296"},
      {[&] { object.WriteFloat("v", 0.1f); }, "0.10000000149"},
      {[&] { object.WriteFloat("v", 1.0f); }, "1"},
      {[&] { object.WriteFloat("v", 1e-5f); }, "9.9999997474e-06"},
      {[&] { object.WriteDouble("v", 0.1); }, "0.10000000000000000555"},
      {[&] { object.WriteDouble("v", 1.0 / 3.0); }, "0.33333333333333331483"},
      {[&] { object.WriteDouble("v", 0.5); }, "0.5"},
      {[&] { object.WriteDouble("v", 1e20); }, "1e+20"},
  };
  // All cases write the same name, so each write also replaces the one before it, and the read
  // must return the newest text.
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(ReadText(object, "v"), c.text);
  }
}

TEST(XMLDataObjectTest, RewritingMovesTheValueToItsLastWrite) {
  CXmlDataObject object("R");
  object.WriteInt("a", 1);
  object.WriteInt("b", 2);
  // Rewriting removes the old attribute and appends a new one, so "a" ends up behind "b" instead
  // of keeping its first place.
  object.WriteInt("a", 3);
  EXPECT_EQ(Body(object), "<R b=\"2\" a=\"3\"/>");

  const FnSerializable empty;
  object.WriteString("x", "text");
  // A name moves between the two kinds of storage: the object removes the attribute "x" and
  // becomes a child element, and the later text removes that child and becomes an attribute again.
  object.WriteObject("x", empty);
  EXPECT_EQ(Body(object), "<R b=\"2\" a=\"3\"><x/></R>");
  object.WriteString("x", "again");
  EXPECT_EQ(Body(object), "<R b=\"2\" a=\"3\" x=\"again\"/>");
}

// Reads of number text in a comma-decimal locale: the "C" locale applies,
// the longest valid prefix counts, and text that holds no number at its
// start (or one out of range) fails and leaves the variable alone.
TEST(XMLDataObjectTest, ReadsNumberTextAndRejectsWhatDoesNotParse) {
  ScopedLocale comma("de_DE.UTF-8");
  CXmlDataObject object("R");
  // Stores the number as a plain string, so that the typed readers meet text that the typed
  // writers would not produce.
  const auto withText = [&](const char* text) { object.WriteString("v", text); };

  const struct {
    const char* text;
    bool ok;
    bool value;
  } bools[] = {{"1", true, true}, {"0", true, false}, {" 1", true, true},
               {"true", false, false}, {"2", false, false}, {"", false, false}};
  for (const auto& c : bools) {
    withText(c.text);
    // Starts from the opposite of the expected value, so a read that reports success without
    // storing anything is noticed. For the failing rows the start value is true and has to stay
    // true.
    bool value = !c.value;
    const bool expected = c.ok ? c.value : !c.value;
    EXPECT_EQ(object.ReadBool("v", value), c.ok) << c.text;
    EXPECT_EQ(value, expected) << c.text;
  }

  // 99 marks an untouched variable. "3000000000" is above the 32-bit limit of 2147483647 and must
  // fail instead of wrapping round, while "  12abc" gives 12 from its leading part.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } ints[] = {{"-12", true, -12}, {"  12abc", true, 12}, {"abc", false, 99},
              {"3000000000", false, 99}, {"", false, 99}, {"2147483647", true, 2147483647}};
  for (const auto& c : ints) {
    withText(c.text);
    int32_t value = 99;
    EXPECT_EQ(object.ReadInt("v", value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }

  // The lowest 64-bit value must be accepted in full, so the reader cannot parse the digits as a
  // positive number and negate it afterwards: 9223372036854775808 does not fit.
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } int64s[] = {{"4294967296", true, 4294967296}, {"-9223372036854775808", true, INT64_MIN},
                {"99999999999999999999", false, 99}, {"x1", false, 99}};
  for (const auto& c : int64s) {
    withText(c.text);
    int64_t value = 99;
    EXPECT_EQ(object.ReadInt64("v", value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }

  // Both ends of the range are covered. "1e999" overflows and fails, but the smallest denormal
  // must be read, although strtod may report ERANGE for such a value; a range check on errno alone
  // would reject it.
  const struct {
    const char* text;
    bool ok;
    double value;
  } doubles[] = {{"0.5", true, 0.5}, {"0.10000000000000000555", true, 0.1},
                 {"1e+20", true, 1e20}, {"2.5xyz", true, 2.5},
                 {"4.9406564584124654418e-324", true, std::numeric_limits<double>::denorm_min()},
                 {"abc", false, 99.0}, {"1e999", false, 99.0}, {"", false, 99.0}};
  for (const auto& c : doubles) {
    withText(c.text);
    double value = 99.0;
    EXPECT_EQ(object.ReadDouble("v", value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }

  // "1e50" is a valid double but too large for a float, so the reader has to check the range of
  // the float itself.
  const struct {
    const char* text;
    bool ok;
    float value;
  } floats[] = {{"0.10000000149", true, 0.1f}, {"9.9999997474e-06", true, 1e-5f},
                {"1e50", false, 99.0f}, {"-", false, 99.0f}};
  for (const auto& c : floats) {
    withText(c.text);
    float value = 99.0f;
    EXPECT_EQ(object.ReadFloat("v", value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(XMLDataObjectTest, EveryKindRoundTripsThroughPrintedText) {
  ScopedLocale comma("de_DE.UTF-8");
  std::string bytes;
  // Holds each byte value once, including zero and control characters that XML text cannot carry
  // directly. The block survives because it is stored as base64.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // Contains all five characters that XML escapes, plus a two-byte UTF-8 letter that has to come
  // through unchanged.
  const char* awkward = "<a & \"b\" 'c'> caf\xc3\xa9";
  const double third = 1.0 / 3.0;
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double huge = std::numeric_limits<double>::max();
  const float floatMax = std::numeric_limits<float>::max();

  CXmlDataObject written("Preset");
  const FnSerializable inner([&](IWriteDataStream& s) {
    return s.WriteDouble("third", third) && s.WriteData("bytes", bytes.data(), bytes.size());
  });
  // The chain stops at the first write that fails, and ASSERT_TRUE then ends the test, because the
  // reads below would have nothing to compare with.
  ASSERT_TRUE(written.WriteBool("b", true) && written.WriteInt("i", INT32_MIN) &&
              written.WriteInt64("l", INT64_MAX) && written.WriteFloat("f", floatMax) &&
              written.WriteDouble("tiny", tiny) && written.WriteDouble("huge", huge) &&
              written.WriteDouble("negzero", -0.0) && written.WriteString("s", awkward) &&
              written.WriteObject("inner", inner));

  // The root name given here differs from the written one on purpose of the check: parsing
  // replaces the whole document, root included.
  CXmlDataObject read("Other");
  ASSERT_TRUE(ParseText(read, Printed(written)));
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  float f = 0;
  double dTiny = 0, dHuge = 0, dNegZero = 1;
  EXPECT_TRUE(read.ReadBool("b", b) && b);
  EXPECT_TRUE(read.ReadInt("i", i));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_TRUE(read.ReadInt64("l", l));
  EXPECT_EQ(l, INT64_MAX);
  EXPECT_TRUE(read.ReadFloat("f", f));
  EXPECT_EQ(f, floatMax);
  EXPECT_TRUE(read.ReadDouble("tiny", dTiny) && read.ReadDouble("huge", dHuge) &&
              read.ReadDouble("negzero", dNegZero));
  EXPECT_EQ(dTiny, tiny);
  EXPECT_EQ(dHuge, huge);
  // -0.0 compares equal to 0.0, so signbit is needed to see that the sign was kept. The variable
  // starts at 1, which rules out a zero left over from its initialisation.
  EXPECT_TRUE(dNegZero == 0.0 && std::signbit(dNegZero));
  EXPECT_EQ(ReadText(read, "s"), awkward);

  double readThird = 0;
  std::string readBytes;
  FnSerializable innerReader(nullptr, [&](const IReadDataStream& s) {
    void* data = nullptr;
    size_t size = 0;
    const bool ok = s.ReadDouble("third", readThird) && s.ReadData("bytes", data, size);
    // The bytes are copied with their size because the block contains zeros; treating it as a C
    // string would end it at the first byte.
    if (data) readBytes.assign(static_cast<char*>(data), size);
    // The block is an array of unsigned char behind a void pointer, and it must be cast back
    // before delete[]. Deleting null after a failed read does nothing.
    delete[] static_cast<unsigned char*>(data);
    return ok;
  });
  EXPECT_TRUE(read.ReadObject("inner", innerReader));
  EXPECT_EQ(readThird, third);
  EXPECT_EQ(readBytes, bytes);
}

TEST(XMLDataObjectTest, MissingValuesFailAndLeaveVariablesAlone) {
  CXmlDataObject object("R");
  bool b = true;
  int32_t i = 7;
  int64_t l = 7;
  float f = 7;
  double d = 7;
  char* text = nullptr;
  void* data = nullptr;
  int intSize = 7;
  size_t size = 7;
  // The reading function reports a failure if it runs at all, since ReadObject has to notice the
  // missing name before it calls the nested object.
  FnSerializable child(nullptr, [](const IReadDataStream&) {
    ADD_FAILURE() << "a missing object is not read";
    return true;
  });
  // The reads are joined with ||, so the first one that wrongly succeeds fails the test and skips
  // the others. All of them run just when each returns false.
  EXPECT_FALSE(object.ReadBool("x", b) || object.ReadInt("x", i) || object.ReadInt64("x", l) ||
               object.ReadFloat("x", f) || object.ReadDouble("x", d) ||
               object.ReadString("x", text) || object.ReadData("x", data, intSize) ||
               object.ReadData("x", data, size) || object.ReadDataInto("x", nullptr, size) ||
               object.ReadObject("x", child) || object.HasValue("x"));
  // The variables began as 7, true or null, and a failed read must leave them so. This lets
  // callers preset a default and ignore the result of the read.
  EXPECT_TRUE(b && i == 7 && l == 7 && f == 7 && d == 7 && !text && !data && intSize == 7 &&
              size == 7);
}

TEST(XMLDataObjectTest, TextsInAttributeMode) {
  CXmlDataObject object("R");
  const FnSerializable empty;
  object.WriteString("e", "");
  object.WriteObject("o", empty);
  // An empty text is still a present attribute and an empty object a present child, so neither
  // counts as missing.
  EXPECT_EQ(Body(object), "<R e=\"\"><o/></R>");
  EXPECT_EQ(ReadText(object, "e"), "");
  // A name that holds only a nested object still reads as a text.
  EXPECT_EQ(ReadText(object, "o"), "");
  EXPECT_TRUE(object.HasValue("o"));
  int32_t number = 5;
  EXPECT_FALSE(object.ReadInt("o", number)) << "a nested object is no number";
  EXPECT_EQ(number, 5);
}

TEST(XMLDataObjectTest, ByteBlocksAreBase64Attributes) {
  CXmlDataObject object("R");
  object.WriteData("d", "foobar", 6);
  // A null pointer with size 0 is a valid block. It is written as an empty attribute and not
  // skipped, so it can be read back as present.
  object.WriteData("empty", nullptr, 0);
  EXPECT_EQ(Body(object), "<R d=\"Zm9vYmFy\" empty=\"\"/>");

  void* data = nullptr;
  int intSize = -1;
  ASSERT_TRUE(object.ReadData("empty", data, intSize));
  // Even an empty block comes back as a non-null array that the caller has to free, which sets it
  // apart from a missing value.
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(intSize, 0);
  delete[] static_cast<unsigned char*>(data);

  unsigned char buffer[8] = {};
  size_t size = 0;
  // A null target asks for the size alone: the call succeeds and sets size to 6, so a caller can
  // allocate before a second call.
  EXPECT_TRUE(object.ReadDataInto("d", nullptr, size));
  EXPECT_EQ(size, 6u);
  // On entry size is the capacity of the buffer, on return the length of the block. With room for
  // 5 bytes the call fails but still reports the 6 that are needed.
  size = 5;
  EXPECT_FALSE(object.ReadDataInto("d", buffer, size));
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buffer[0], 0) << "a too small buffer is not written";
  size = sizeof buffer;
  EXPECT_TRUE(object.ReadDataInto("d", buffer, size));
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::memcmp(buffer, "foobar", 6), 0);
}

TEST(XMLDataObjectTest, BlockOfBadLengthFailsAndLeavesTargetsAlone) {
  CXmlDataObject object("R");
  // Base64 works in groups of four characters. "Zm9v" is a full group, but the single "Y" after it
  // carries just 6 bits, less than one byte, so the whole block is refused.
  object.WriteString("d", "Zm9vY");
  // The address of the object serves as a recognisable non-null value. It is never freed, and a
  // failed read must not replace it.
  void* data = &object;
  size_t size = 42;
  int intSize = 42;
  EXPECT_FALSE(object.ReadData("d", data, size));
  EXPECT_FALSE(object.ReadData("d", data, intSize));
  EXPECT_EQ(data, &object);
  EXPECT_EQ(size, 42u);
  EXPECT_EQ(intSize, 42);

  unsigned char buffer[8] = {};
  size = sizeof buffer;
  EXPECT_FALSE(object.ReadDataInto("d", buffer, size));
  EXPECT_FALSE(object.ReadDataInto("d", nullptr, size));
  // Unlike a buffer that is too small, a block that cannot be decoded has no length to report, so
  // size keeps the capacity that was passed in.
  EXPECT_EQ(size, sizeof buffer);
}

TEST(XMLDataObjectTest, ObjectResultIsTheNestedResultAndPartialContentStays) {
  CXmlDataObject object("R");
  // Writes one value and then reports failure. WriteObject passes the false on but does not roll
  // back, so a caller who wants a clean document must remove the partial element itself.
  const FnSerializable failing([](IWriteDataStream& s) {
    s.WriteInt("a", 1);
    return false;
  });
  EXPECT_FALSE(object.WriteObject("o", failing));
  EXPECT_EQ(Body(object), "<R><o a=\"1\"/></R>");

  FnSerializable reader(nullptr, [](const IReadDataStream& s) {
    int32_t a = 0;
    return s.ReadInt("a", a) && a == 1 && !s.IsIncremental();
  });
  EXPECT_TRUE(object.ReadObject("o", reader));
  // The element exists here, so the false can come from the nested reader alone, not from a failed
  // lookup.
  FnSerializable refusing(nullptr, [](const IReadDataStream&) { return false; });
  EXPECT_FALSE(object.ReadObject("o", refusing));
}

TEST(XMLDataObjectTest, SubStreamsCarryTheContext) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* root = document.NewElement("R");
  // The document owns the element and the stream is given a raw pointer to it. Declaring the
  // document first keeps it alive until the stream is gone.
  document.InsertEndChild(root);
  int marker = 0;
  // The context is only compared as a pointer in this test. The address of an int is enough for
  // that, but reading through it would be invalid.
  const auto* context = reinterpret_cast<const Vexlo::Containers::IConstNamedAttributes*>(&marker);
  CXmlBaseDataObject stream(root, CXmlBaseDataObject::kAttributeMode, context);

  const FnSerializable writer([&](IWriteDataStream& s) { return s.GetContext() == context; });
  FnSerializable reader(nullptr, [&](const IReadDataStream& s) { return s.GetContext() == context; });
  EXPECT_EQ(stream.GetContext(), context);
  EXPECT_TRUE(stream.WriteObject("o", writer));
  EXPECT_TRUE(stream.ReadObject("o", reader));
}

TEST(XMLDataObjectTest, ElementModes) {
  // "n" is written first and again last, so in both modes the expected text has a single n, with
  // the value 5, behind all the others.
  const auto writeAll = [](CXmlDataObject& object) {
    const FnSerializable child([](IWriteDataStream& s) { return s.WriteBool("b", true); });
    object.WriteInt("n", 4);
    object.WriteString("s", "");
    object.WriteData("d", "f", 1);
    object.WriteObject("o", child);
    object.WriteInt("n", 5);
  };
  // Plain element mode uses the name as the tag. Typed mode uses the tag for the kind of value and
  // moves the name into a "name" attribute. The one byte "f" becomes "Zg==", padded to a full
  // base64 group.
  const struct {
    int mode;
    const char* body;
  } cases[] = {
      {CXmlBaseDataObject::kElementMode,
       "<R><s></s><d>Zg==</d><o><b>1</b></o><n>5</n></R>"},
      {CXmlBaseDataObject::kTypedElementMode,
       "<R><STRING name=\"s\"></STRING><DATA name=\"d\">Zg==</DATA>"
       "<OBJECT name=\"o\"><BOOL name=\"b\">1</BOOL></OBJECT><INTEGER name=\"n\">5</INTEGER></R>"},
  };
  for (const auto& c : cases) {
    CXmlDataObject written("R", c.mode);
    writeAll(written);
    EXPECT_EQ(Body(written), c.body);

    // The printed text does not say which mode wrote it, so the reader is created with the same
    // mode as the writer.
    CXmlDataObject read("R", c.mode);
    ASSERT_TRUE(ParseText(read, Printed(written)));
    int32_t n = 0;
    EXPECT_TRUE(read.ReadInt("n", n));
    EXPECT_EQ(n, 5);
    // The empty text element comes back from text without a text child.
    EXPECT_EQ(ReadText(read, "s"), "");
    void* data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(read.ReadData("d", data, size));
    EXPECT_EQ(size, 1u);
    delete[] static_cast<unsigned char*>(data);
    bool b = false;
    FnSerializable child(nullptr, [&](const IReadDataStream& s) { return s.ReadBool("b", b); });
    EXPECT_TRUE(read.ReadObject("o", child));
    EXPECT_TRUE(b);
  }
}

TEST(XMLDataObjectTest, TypedModeFindsValuesByNameUnderAnyTag) {
  CXmlDataObject object("R", CXmlBaseDataObject::kTypedElementMode);
  // In typed mode the "name" attribute alone identifies a value. The tag is ignored when reading,
  // so "v" is found under an unknown tag, while asking for the tag name finds nothing.
  ASSERT_TRUE(ParseText(object, "<R><WHATEVER name=\"v\">12</WHATEVER><x name=\"w\"/></R>"));
  int32_t v = 0;
  EXPECT_TRUE(object.ReadInt("v", v));
  EXPECT_EQ(v, 12);
  EXPECT_EQ(ReadText(object, "w"), "");
  EXPECT_FALSE(object.HasValue("WHATEVER"));
  EXPECT_TRUE(object.RemoveValue("v"));
  EXPECT_EQ(Body(object), "<R><x name=\"w\"/></R>");
}

TEST(XMLDataObjectTest, ClearAndRemoveValue) {
  CXmlDataObject object("R");
  WriteExample(object);
  // Removing a name that is not there counts as success, since the result is the same: the name is
  // absent afterwards.
  EXPECT_TRUE(object.RemoveValue("missing"));
  EXPECT_TRUE(object.RemoveValue("label"));
  EXPECT_TRUE(object.RemoveValue("child"));
  EXPECT_EQ(Body(object), "<R count=\"4\" enabled=\"1\"/>");
  WriteExample(object);
  object.Clear();
  // Clear empties the root but keeps the element itself, so the object can be written again at
  // once.
  EXPECT_EQ(Body(object), "<R/>");

  // Outside mode 0 the element's own attributes (such as its "name") stay.
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* element = document.NewElement("OBJECT");
  document.InsertEndChild(element);
  element->SetAttribute("name", "o");
  CXmlBaseDataObject typed(element, CXmlBaseDataObject::kTypedElementMode, nullptr);
  typed.WriteInt("n", 1);
  typed.Clear();
  // Without a file the printer collects the text in memory, and the second argument selects
  // compact output without line breaks.
  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Print(&printer);
  EXPECT_STREQ(printer.CStr(), "<OBJECT name=\"o\"/>");
}

// The stream learns the names an element holds once and then writes new
// names without searching: every write over content it did not write itself,
// over a name it removed, or after a clear must still replace what it holds.
TEST(XMLDataObjectTest, WritesReplaceHeldValuesOfAnyOrigin) {
  const auto writeOne = [](CXmlDataObject& object, const char* name, int value) {
    object.WriteInt(name, value);
  };
  const FnSerializable empty;
  // Each row gives a mode, a document to parse, the writes to make and the exact result. In the
  // typed row, writing "ANY" leaves the element with the tag ANY alone, because that one is named
  // "v"; the next write replaces it.
  const struct {
    int mode;
    const char* parsed;
    std::function<void(CXmlDataObject&)> writes;
    const char* body;
  } cases[] = {
      // An attribute and the first child of the name go.
      {CXmlBaseDataObject::kAttributeMode, "<R a=\"1\" b=\"2\"><c/><a x=\"1\"/></R>",
       [&](CXmlDataObject& o) { writeOne(o, "a", 3); },
       "<R b=\"2\" a=\"3\"><c/></R>"},
      {CXmlBaseDataObject::kAttributeMode, "<R a=\"1\" b=\"2\"/>",
       [&](CXmlDataObject& o) { o.WriteObject("b", empty); },
       "<R a=\"1\"><b/></R>"},
      // A name held twice is removed once per write, each time it is written.
      {CXmlBaseDataObject::kAttributeMode, "<R><o/><o/></R>",
       [&](CXmlDataObject& o) { writeOne(o, "o", 1); },
       "<R o=\"1\"><o/></R>"},
      {CXmlBaseDataObject::kAttributeMode, "<R><o/><o/></R>",
       [&](CXmlDataObject& o) { writeOne(o, "o", 1); writeOne(o, "o", 2); },
       "<R o=\"2\"/>"},
      // A name removed and written again, a name written after a clear.
      {CXmlBaseDataObject::kAttributeMode, "<R a=\"1\"/>",
       [&](CXmlDataObject& o) { o.RemoveValue("a"); writeOne(o, "b", 2); writeOne(o, "a", 3); },
       "<R b=\"2\" a=\"3\"/>"},
      {CXmlBaseDataObject::kAttributeMode, "<R a=\"1\"><b/></R>",
       [&](CXmlDataObject& o) { o.Clear(); writeOne(o, "b", 2); writeOne(o, "b", 3); },
       "<R b=\"3\"/>"},
      {CXmlBaseDataObject::kElementMode, "<R><n>1</n><m>2</m></R>",
       [&](CXmlDataObject& o) { writeOne(o, "n", 5); },
       "<R><m>2</m><n>5</n></R>"},
      {CXmlBaseDataObject::kTypedElementMode, "<R><ANY name=\"v\">1</ANY><x name=\"w\"/></R>",
       [&](CXmlDataObject& o) { writeOne(o, "ANY", 8); writeOne(o, "v", 7); },
       "<R><x name=\"w\"/><INTEGER name=\"ANY\">8</INTEGER><INTEGER name=\"v\">7</INTEGER></R>"},
  };
  for (const auto& c : cases) {
    CXmlDataObject object("R", c.mode);
    // A write before the parse: what the stream learned of the old document
    // must not outlive it.
    writeOne(object, "a", 0);
    ASSERT_TRUE(ParseText(object, c.parsed)) << c.parsed;
    c.writes(object);
    EXPECT_EQ(Body(object), c.body) << c.parsed;
  }
}

TEST(XMLDataObjectTest, ManyValuesRewrittenMoveToTheirLastWrite) {
  CXmlDataObject object("R");
  std::string expected = "<R";
  for (int i = 0; i < 300; ++i) {
    const std::string name = "v" + std::to_string(i);
    object.WriteInt(name.c_str(), i);
    // Leaves out v17, v117 and v217, the names written a second time below. They belong at the end
    // of the expected text, in the order of their second write.
    if (i % 100 != 17) expected += " " + name + "=\"" + std::to_string(i) + "\"";
  }
  // The negative values show that the moved attributes carry the new number and not the old one.
  for (int i : {17, 117, 217}) object.WriteInt(("v" + std::to_string(i)).c_str(), -i);
  expected += " v17=\"-17\" v117=\"-117\" v217=\"-217\"/>";
  EXPECT_EQ(Body(object), expected);
}

TEST(XMLDataObjectTest, MalformedTextFailsCleanly) {
  // In order: empty text, a child that is never closed, a repeated attribute, text without an
  // element, a declaration with no root after it, and an attribute value without quotes.
  for (const char* bad : {"", "<R a=\"1\"><x></R>", "<R a=\"1\" a=\"2\"/>", "no xml",
                          "<?xml version=\"1.0\"?>", "<R a=1/>"}) {
    CXmlDataObject object("R");
    // Fills the object first, so that the checks below prove that a failed parse also drops the
    // earlier content.
    WriteExample(object);
    EXPECT_FALSE(ParseText(object, bad)) << bad;
    int32_t count = -1;
    EXPECT_FALSE(object.ReadInt("count", count)) << bad;
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(object.HasValue("count"));
    EXPECT_FALSE(object.WriteInt("count", 1)) << "a failed parse leaves no element to write";
    EXPECT_FALSE(object.RemoveValue("count"));
    // Printed also expects Print to succeed, so after a failed parse the document prints as empty
    // text and not as null.
    EXPECT_EQ(Printed(object), "") << bad;
  }
  CXmlDataObject object("R");
  // A length of 0 fails even though the text behind it is well formed, and a null text fails
  // whatever length is claimed.
  EXPECT_FALSE(object.Parse("<R/>", 0));
  EXPECT_FALSE(object.Parse(nullptr, 4));
}

TEST(XMLDataObjectTest, ParseTakesTheGivenLengthAndAnyRootName) {
  CXmlDataObject object("Preset");
  const std::string text = "<Other a=\"7\"/>trailing garbage";
  // The length ends right after the root element, 14 characters here, so the parser must not look
  // at the rest of the string.
  ASSERT_TRUE(object.Parse(text.c_str(), text.find('>') + 1));
  int32_t a = 0;
  EXPECT_TRUE(object.ReadInt("a", a));
  EXPECT_EQ(a, 7);
}

// Gives each test a file of its own in the temporary folder, named after the test so that two
// tests do not overwrite each other. TearDown deletes it, which does no harm if the test never
// created one.
class XMLDataObjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "xml_data_object_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string FileText() const {
    // Binary mode keeps line ends as they are on disk, so the comparison sees the exact bytes that
    // SaveFile wrote.
    std::ifstream file(path_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void SetFileText(const std::string& text) const {
    // The temporary stream is closed at the end of the statement, so the full text is on disk
    // before a test loads it.
    std::ofstream(path_, std::ios::binary) << text;
  }

  std::string path_;
};

TEST_F(XMLDataObjectFileTest, SavesIndentedAndLoadsAnyRoot) {
  CXmlDataObject written("Root");
  WriteExample(written);
  ASSERT_TRUE(written.SaveFile(path_.c_str()));
  // Files are indented by four spaces and end with a line break, whereas Print gives the same
  // document on one line.
  EXPECT_EQ(FileText(), std::string(kDeclaration) +
                            "\n<Root count=\"4\" label=\"Init\" enabled=\"1\">\n"
                            "    <child ratio=\"0.5\"/>\n</Root>\n");

  CXmlDataObject read("Preset");
  ASSERT_TRUE(read.LoadFile(path_.c_str()));
  EXPECT_EQ(ReadText(read, "label"), "Init");
  // The indentation does not come back as content, and the root takes its name from the file, not
  // from the constructor.
  EXPECT_EQ(Body(read), "<Root count=\"4\" label=\"Init\" enabled=\"1\"><child ratio=\"0.5\"/></Root>");
}

TEST_F(XMLDataObjectFileTest, AcceptsByteOrderMark) {
  // The first three bytes are the UTF-8 byte order mark. The last hex escape ends at "<", which is
  // not a hex digit.
  SetFileText("\xEF\xBB\xBF<Global v=\"3\"/>");
  CXmlDataObject object("Global");
  ASSERT_TRUE(object.LoadFile(path_.c_str()));
  int32_t v = 0;
  EXPECT_TRUE(object.ReadInt("v", v));
  EXPECT_EQ(v, 3);
}

TEST_F(XMLDataObjectFileTest, FailedLoadLeavesNothingToRead) {
  CXmlDataObject object("R");
  WriteExample(object);
  // A file that cannot be opened also discards what the object held, just like one that does not
  // parse.
  EXPECT_FALSE(object.LoadFile((path_ + ".missing").c_str()));
  EXPECT_FALSE(object.HasValue("count"));

  SetFileText("<R count=\"4\"><unclosed></R>");
  EXPECT_FALSE(object.LoadFile(path_.c_str()));
  int32_t count = -1;
  EXPECT_FALSE(object.ReadInt("count", count));
  // Saving does not create missing folders; it reports the failure through its result.
  EXPECT_FALSE(object.SaveFile("/nonexistent-folder/x.xml"));
}

}  // namespace
